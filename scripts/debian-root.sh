# shellcheck shell=bash
# Fresh Debian 12 (bookworm) roots for the checks run by hand as root (package-check.sh,
# setup-check.sh). Source it, then:
#   trap debian_root_remove EXIT
#   debian_root_make NAME   makes a minbase root in a new /var/tmp/NAME.XXXXXX with debootstrap,
#                           points its apt at the mirror and mounts /proc there; sets debian_root
#   debian_root_remove      ends whatever still runs inside the root, unmounts its /proc and
#                           removes it (KEEP_ROOT=1 leaves its files for a look inside)
# MIRROR and SECURITY_MIRROR choose the mirrors, DEBOOTSTRAP_CACHE a folder that keeps the
# downloaded packages between runs.
mirror=${MIRROR:-http://deb.debian.org/debian}
security_mirror=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
debian_root=

debian_root_make() {
    command -v debootstrap >/dev/null || apt-get install -y debootstrap
    debian_root=$(mktemp -d "/var/tmp/$1.XXXXXX")
    chmod 755 "$debian_root"  # the root directory of the new system; mktemp makes it private
    echo "== making a clean Debian 12 root in $debian_root"
    debootstrap --variant=minbase ${DEBOOTSTRAP_CACHE:+--cache-dir="$DEBOOTSTRAP_CACHE"} \
        bookworm "$debian_root" "$mirror" >"$debian_root.debootstrap.log" 2>&1 ||
        { tail -n 20 "$debian_root.debootstrap.log" >&2; return 1; }
    rm -f "$debian_root.debootstrap.log"
    cat >"$debian_root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
SOURCES
    cp /etc/resolv.conf "$debian_root/etc/resolv.conf"
    mount -t proc proc "$debian_root/proc"
}

# The processes whose root directory is the Debian root: what was started inside it.
debian_root_processes() {
    local link
    for link in /proc/[0-9]*/root; do
        [[ $(readlink "$link" 2>/dev/null) == "$debian_root" ]] && echo "${link//[^0-9]/}"
    done
    return 0
}

debian_root_remove() {
    [[ -n $debian_root && -d $debian_root ]] || return 0
    local pids
    mapfile -t pids < <(debian_root_processes)
    if ((${#pids[@]})); then
        echo "ending what still runs in the Debian root: ${pids[*]}"
        kill -TERM "${pids[@]}" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            [[ -z $(debian_root_processes) ]] && break
            sleep 0.5
        done
        mapfile -t pids < <(debian_root_processes)
        ((${#pids[@]} == 0)) || kill -KILL "${pids[@]}" 2>/dev/null || true
    fi
    if mountpoint -q "$debian_root/proc"; then
        umount "$debian_root/proc" || umount -l "$debian_root/proc"
    fi
    if [[ ${KEEP_ROOT:-} == 1 ]]; then
        echo "Debian root left in $debian_root"
    else
        rm -rf --one-file-system "$debian_root"
    fi
}
