# Sourced by the set-up scripts: finds and installs the Debian packages a
# step needs. As root, apt-get installs them without the packages they only
# recommend (each download tried up to three times); run by another user, or
# on a machine without apt-get, the script names them and ends with status 1
# before it does anything else.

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
  export DEBIAN_FRONTEND=noninteractive
  # dpkg's output is not run through a terminal of its own: a fresh root has
  # no /dev/pts to make one.
  local options=(-o Acquire::Retries=3 -o Dpkg::Use-Pty=0)
  apt-get "${options[@]}" update -qq
  apt-get "${options[@]}" install -y -qq --no-install-recommends "$@"
}
