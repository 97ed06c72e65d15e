#!/usr/bin/env bash
# Installs the missing Debian 12 packages of the lists in scripts/packages/, as root or through
# sudo, and does nothing when none is missing:
#   setup.sh run     what building and running the program needs (run.txt): start.sh's step
#   setup.sh test    that, the test tools (test.txt) and the test peers (peers.txt): test.sh's
#                    step; also what it does without an argument (bench/run.sh calls it so)
# The peers include servers (nsd, Samba, inetd with fingerd) that the tests start themselves in
# network namespaces. "test" installs them without starting them, then keeps their services
# disabled and stopped, on every run, so none of them answers on the machine's network.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case ${1:-test} in
    run) lists=(run) ;;
    test) lists=(run test peers) ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
if ((EUID == 0)); then sudo=(); else sudo=(sudo); fi

# The packages of one list: the first word of each line, comments and blank lines left out.
list() { awk '{ sub(/#.*/, "") } NF { print $1 }' "$here/packages/$1.txt"; }
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }
with_peers() { [[ " ${lists[*]} " == *" peers "* ]]; }

missing=()
for name in "${lists[@]}"; do
    while read -r package; do
        installed "$package" || missing+=("$package")
    done < <(list "$name")
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    # Debian's policy-rc.d hook answers 101 ("not allowed"), so the maintainer scripts start no
    # service during this install. It is only put in place where the system has none, and it is
    # removed when this script ends, also when the install fails or is interrupted.
    if with_peers && [[ ! -e /usr/sbin/policy-rc.d ]]; then
        trap '"${sudo[@]}" rm -f /usr/sbin/policy-rc.d' EXIT
        trap 'exit 1' INT TERM HUP
        "${sudo[@]}" install -m 755 /dev/stdin /usr/sbin/policy-rc.d <<'POLICY'
#!/bin/sh
# Put here by scripts/setup.sh while it installs packages: start no service.
exit 101
POLICY
    fi
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
with_peers || exit 0

# Stops a systemd unit that runs and disables one that is enabled. Without a running systemd it
# removes the links that would start the unit at boot, with Debian's helper for maintainer scripts,
# which is told the package as dpkg would tell it.
keep_unit_off() {
    local package=$1 unit=$2
    if [[ -d /run/systemd/system ]]; then
        if [[ $(systemctl is-enabled "$unit" 2>/dev/null) == enabled* ]] ||
            systemctl --quiet is-active "$unit"; then
            "${sudo[@]}" systemctl --quiet disable --now "$unit"
        fi
    elif compgen -G "/etc/systemd/system/*.wants/$unit" >/dev/null; then
        "${sudo[@]}" env DPKG_MAINTSCRIPT_PACKAGE="$package" deb-systemd-helper disable "$unit"
    fi
}

# Stops a SysV service that runs (an earlier install may have started it), through its own
# script, and turns its start links into stop links. A script's status counts as running only
# when it says so: one with nothing to run exits 0 from every action without a word (samba-ad-dc
# does where Samba is no domain controller).
keep_sysv_off() {
    local package=$1 name=$2 status
    if [[ -d /run/systemd/system ]]; then
        keep_unit_off "$package" "$name.service"
    elif status=$("/etc/init.d/$name" status 2>&1) && [[ -n $status ]]; then
        "${sudo[@]}" "/etc/init.d/$name" stop
    fi
    if compgen -G "/etc/rc[2-5].d/S[0-9][0-9]$name" >/dev/null; then
        "${sudo[@]}" update-rc.d "$name" disable
    fi
}

# Every service that an installed peer package ships: its init scripts and systemd units.
while read -r package; do
    installed "$package" || continue
    while read -r file; do
        case $file in
            /etc/init.d/?*) keep_sysv_off "$package" "${file#/etc/init.d/}" ;;
            */systemd/system/*@.service) ;;  # a template: only its instances can be enabled
            */systemd/system/?*.service) [[ -L $file ]] || keep_unit_off "$package" "${file##*/}" ;;
        esac
    done < <(dpkg-query -L "$package")
done < <(list peers)
