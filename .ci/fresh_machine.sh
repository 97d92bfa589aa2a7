#!/usr/bin/env bash
# CI's fresh-machine step: makes a fresh Debian 12 root file system (the base
# system only), copies a clone of this repository's HEAD into it, runs the
# README's main-job command (scripts/main_job.sh) there as root and checks
# that it ends with exit status 0 and writes the results file.
#
# The root lives in a new folder under /var/tmp (KEL_FRESH_ROOT_PARENT names
# another), which must have 1.5 GB free. debootstrap (installed when missing)
# takes the Debian archive named by this machine's apt sources and keeps the
# packages it fetches in /var/cache/keldrovan-ci/debootstrap
# (KEL_DEBOOTSTRAP_CACHE), so that later runs fetch only what changed.
# debootstrap and the run in the root each have their own mount namespace
# (the run its own process namespace too): their mounts go when they end,
# even when CI is killed. The root is deleted on every exit, once no mount is
# left inside it; a root that a killed run left behind is deleted by the next
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

if [ "$(id -u)" -ne 0 ]; then
  echo "$0: making a root file system needs root." >&2
  exit 1
fi
command -v debootstrap >/dev/null || install_packages debootstrap

parent=${KEL_FRESH_ROOT_PARENT:-/var/tmp}
cache=${KEL_DEBOOTSTRAP_CACHE:-/var/cache/keldrovan-ci/debootstrap}
need_kb=$((1536 * 1024))
prefix=keldrovan-fresh.

# The archive of the first Debian source of this machine's apt sources (deb822
# .sources files, then the one-line form) that serves a release itself rather
# than its -updates, -security or -backports.
archive_address() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function take() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && (" " suites " ") ~ / [^ -]+ /) {
          split(uris, u, " "); print u[1]; found = 1; exit
        }
        types = ""; uris = ""; suites = ""; enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { take(); next }
      { key = tolower($1); $1 = ""; sub(/^ +/, "") }
      key == "types:" { types = $0 } key == "uris:" { uris = $0 }
      key == "suites:" { suites = $0 } key == "enabled:" { enabled = tolower($0) }
      END { if (!found) take() }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" | awk '$1 == "deb" && $3 !~ /-/ { print $2 }'
  done
}
mirror=$(archive_address | grep -E -m1 '^(https?|ftp|file):' || true)
if [ -z "$mirror" ]; then
  echo "$0: no Debian archive is named in this machine's apt sources" \
    "(/etc/apt/sources.list, /etc/apt/sources.list.d/)." >&2
  exit 1
fi

# The mounts at or below a folder, one a line (findmnt -R lists those below a
# folder only when the folder is a mount point itself).
mounts_under() {
  findmnt -rn -o TARGET | awk -v d="$1" '$0 == d || index($0, d "/") == 1'
}

# Deletes a work folder with no mount left inside it; else names the mounts.
remove_work() {
  local left
  left=$(mounts_under "$1")
  if [ -n "$left" ]; then
    echo "$0: $1 is kept: it still has mounts: $left" >&2
    return 1
  fi
  rm -rf --one-file-system "$1"
}

# Work folders of runs that ended without their clean-up (killed): a run holds
# a lock on its folder's lock file until it ends.
for old in "$parent/$prefix"*; do
  [ -d "$old" ] && [ -f "$old/lock" ] || continue
  if flock -n "$old/lock" true; then remove_work "$old" || true; fi
done

free_kb=$(df -Pk "$parent" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt "$need_kb" ]; then
  echo "$0: a fresh root needs 1.5 GB free in $parent, which has $((free_kb / 1024)) MB" \
    "(KEL_FRESH_ROOT_PARENT names another folder)." >&2
  exit 1
fi

start=$(date +%s)
work=$(mktemp -d "$parent/${prefix}XXXXXX")
trap 'remove_work "$work" || exit 1' EXIT
# The lock file takes its name once it is locked, so no other run sees it free.
exec 9>"$work/lock.new"
flock -n 9
mv "$work/lock.new" "$work/lock"
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
root=$work/root
mkdir -p "$cache"

echo "Fresh machine: a Debian 12 root from $mirror in $root"
for attempt in 1 2 3; do
  if unshare --mount --propagation private \
       debootstrap --variant=minbase --cache-dir="$cache" bookworm "$root" "$mirror" >"$work/debootstrap.out" 2>&1; then
    break
  fi
  tail -n 20 "$work/debootstrap.out" >&2
  [ -f "$root/debootstrap/debootstrap.log" ] && tail -n 20 "$root/debootstrap/debootstrap.log" >&2
  if [ "$attempt" -eq 3 ]; then
    echo "$0: debootstrap failed three times." >&2
    exit 1
  fi
  remove_work "$root"
done

repo=$(pwd)
git clone --quiet --no-hardlinks --no-checkout "$repo" "$root/root/keldrovan"
git -C "$root/root/keldrovan" checkout --quiet --detach "$(git rev-parse HEAD)"

echo "Fresh machine: scripts/main_job.sh in the root"
status=0
unshare --fork --kill-child --pid --mount --propagation private --mount-proc="$root/proc" \
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 /bin/bash -c 'cd /root/keldrovan && scripts/main_job.sh' || status=$?

results=$root/root/keldrovan/build/main_job/outdata.har
if [ "$status" -ne 0 ]; then
  echo "$0: scripts/main_job.sh ended with status $status in the fresh root." >&2
  exit 1
fi
if [ ! -s "$results" ]; then
  echo "$0: scripts/main_job.sh wrote no build/main_job/outdata.har in the fresh root." >&2
  exit 1
fi
echo "Fresh machine: the main job ran and wrote build/main_job/outdata.har ($(( $(date +%s) - start )) s)."
