# Sourced by the set-up scripts: finds and installs the Debian packages a
# step needs. As root, apt-get installs them without the packages they only
# recommend (each download tried up to three times); its output and dpkg's
# go to apt-install.log in the build folder (KEL_BUILD_DIR, build/ by
# default), which a failed install names. Run by another user, or on a
# machine without apt-get, the script names the packages and ends with
# status 1 before it does anything else.

# The packages of the program's build (cmake, g++, make) that this machine
# lacks, added to the array need.
need_build_packages() {
  command -v cmake >/dev/null || need+=(cmake)
  command -v g++ >/dev/null || need+=(g++)
  command -v make >/dev/null || need+=(make)
}

# Installs the packages named, if any.
install_packages() {
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "$0: this machine lacks $*. Install them first (on Debian, as root: apt-get install $*)." >&2
    exit 1
  fi
  local dir=${KEL_BUILD_DIR:-build}
  local log=$dir/apt-install.log
  mkdir -p "$dir"
  echo "== apt-get install $* ($(date '+%Y-%m-%d %H:%M:%S'))" >>"$log"
  export DEBIAN_FRONTEND=noninteractive
  # dpkg's output is not run through a terminal of its own: a fresh root has
  # no /dev/pts to make one.
  local options=(-o Acquire::Retries=3 -o Dpkg::Use-Pty=0)
  if ! { apt-get "${options[@]}" update -q && apt-get "${options[@]}" install -y -q --no-install-recommends "$@"; } \
       >>"$log" 2>&1; then
    tail -n 5 "$log" >&2
    echo "$0: installing $* failed; apt-get's output is in $log." >&2
    exit 1
  fi
  echo "Installed $* (apt-get's output: $log)."
}
