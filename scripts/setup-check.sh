#!/usr/bin/env bash
# Proves on a clean system that the set-up scripts install only what they should and start no
# server. It makes a fresh Debian 12 root with debootstrap and, inside a network namespace of its
# own (so that what listens there is not on this machine's network), runs start.sh's install step
# (setup.sh run), then test.sh's (setup.sh test) twice. After each run it checks that no new
# socket listens and nothing was left running in the root; after "run" that it asked for no test
# tool or peer and that no peer is installed; after "test" that every listed package is, that no
# peer's service is enabled and that the second run had nothing to do. Last it starts the peers'
# daemons through their own scripts and checks that one more run stops them. Prints PASS or FAIL
# for each check and exits non-zero on a failure. Run by hand, as root; it downloads from the
# mirror and takes several minutes.
#   scripts/setup-check.sh
#   KEEP_ROOT=1 scripts/setup-check.sh                     leave the Debian root for a look inside
#   DEBOOTSTRAP_CACHE=/var/cache/uvv-bootstrap scripts/setup-check.sh   keep debootstrap's downloads
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if ((EUID != 0)); then
    echo "setup-check.sh needs root (debootstrap, chroot and a network namespace)" >&2
    exit 1
fi
source "$root/scripts/debian-root.sh"
command -v socat >/dev/null || apt-get install -y -q socat

netns=uvv-setup-check-$$
work=$(mktemp -d /var/tmp/uvv-setup-check.XXXXXX)  # step logs and the forwarders' sockets
forwarders=()
failures=0

cleanup() {
    debian_root_remove
    if ((${#forwarders[@]})); then
        kill "${forwarders[@]}" 2>/dev/null || true
        wait "${forwarders[@]}" 2>/dev/null || true
    fi
    ip netns del "$netns" 2>/dev/null || true
    rm -f "$work"/*.sock
    echo "step logs in $work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The packages of one of scripts/packages/*.txt, as setup.sh reads them.
list() { awk '{ sub(/#.*/, "") } NF { print $1 }' "$root/scripts/packages/$1.txt"; }

debian_root_make uvv-setup-root
mkdir -p "$debian_root/opt/uvv"
cp -r "$root/scripts" "$debian_root/opt/uvv/"

# A network namespace of its own for everything that runs in the root. Commands enter only that
# namespace (not "ip netns exec", which also makes a mount namespace for each command, so that
# the service scripts could not recognise the daemons they started in an earlier one).
ip netns add "$netns"
in_netns() { nsenter --net="/run/netns/$netns" "$@"; }
in_netns ip link set lo up

# The namespace's only way out is one forwarder pair per mirror: inside, a forwarder listens on a
# loopback address that the root's /etc/hosts gives the mirror's name; it passes each connection
# through a Unix socket to a forwarder outside, which connects to the mirror itself. Both are
# started directly (nsenter becomes socat), so that $! is the forwarder's own process id.
printf '127.0.0.1\tlocalhost\n::1\tlocalhost\n' >"$debian_root/etc/hosts"
declare -A address=()
for url in "$mirror" "$security_mirror"; do
    host_port=${url#*://}
    host_port=${host_port%%/*}
    host=${host_port%:*}
    if [[ $host_port == *:* ]]; then port=${host_port##*:}
    elif [[ $url == https:* ]]; then port=443
    else port=80; fi
    [[ -z ${address[$host:$port]:-} ]] || continue
    address[$host:$port]=127.0.1.$((${#address[@]} + 1))
    printf '%s\t%s\n' "${address[$host:$port]}" "$host" >>"$debian_root/etc/hosts"
    socket="$work/${#address[@]}.sock"
    socat "UNIX-LISTEN:$socket,fork" "TCP:$host:$port" &
    forwarders+=($!)
    nsenter --net="/run/netns/$netns" socat \
        "TCP-LISTEN:$port,bind=${address[$host:$port]},fork,reuseaddr" "UNIX-CONNECT:$socket" &
    forwarders+=($!)
done

# What listens in the namespace, one "protocol address:port" a line; then the full lines of ss
# for the ones not in an earlier list.
listening() { in_netns ss -Htlnup | awk '{ print $1, $5 }' | sort -u; }
new_listeners() {
    local line
    comm -13 <(echo "$1") <(listening) | while read -r line; do
        in_netns ss -Htlnup | awk -v want="$line" '$1 " " $5 == want' | sed 's/ *$//'
    done
}

# Runs a command in the root, in the namespace, with a plain environment; its output goes to a
# log named after the step.
in_root() {
    local step=$1
    shift
    in_netns chroot "$debian_root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 "$@" >"$work/$step.log" 2>&1
}
installed() {
    local status
    status=$(chroot "$debian_root" dpkg-query -W -f='${Status}' "$1" 2>/dev/null) || true
    [[ $status == "install ok installed" ]]
}

# The forwarders inside the namespace listen before apt runs there.
for _ in $(seq 50); do
    (($(listening | wc -l) >= ${#address[@]})) && break
    sleep 0.1
done

# The root is made to behave like a booted SysV machine in runlevel 2, so that invoke-rc.d starts
# a service there as it would on a real system rather than refusing for want of an init: it gets
# an init (sysvinit-core) and the runlevel record that init writes into utmp at boot (process
# field 50: runlevel "2", none before it).
echo "== installing an init in the root (log: $work/init.log)"
if ! in_root init sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends sysvinit-core'; then
    tail -n 20 "$work/init.log" >&2
    exit 1
fi
printf '[1] [00050] [~~  ] [runlevel] [~           ] [ ] [0.0.0.0        ] [%s]\n' \
    "$(date -u +%FT%T,000000+00:00)" | utmpdump -r >"$debian_root/run/utmp" 2>/dev/null
[[ $(chroot "$debian_root" runlevel) == "N 2" ]] ||
    { echo "the root does not report runlevel 2" >&2; exit 1; }
baseline=$(listening)

# Nothing new listens and nothing started in the root still runs.
check_quiet() {
    local step=$1 new running
    new=$(new_listeners "$baseline")
    if [[ -z $new ]]; then
        pass "$step: no new listening socket"
    else
        fail "$step: new listening sockets:"
        echo "$new" | sed 's/^/    /'
    fi
    running=$(debian_root_processes)
    if [[ -z $running ]]; then
        pass "$step: nothing left running in the root"
    else
        fail "$step: left running in the root:"
        ps -o pid,args -p "${running//$'\n'/,}" | sed 's/^/    /'
    fi
}

# The files of the installed peer packages in the root.
peer_files() {
    local package
    while read -r package; do
        installed "$package" && chroot "$debian_root" dpkg-query -L "$package"
    done < <(list peers)
    return 0
}

# No installed peer has a service enabled: no start link for its init scripts, no systemd
# wants-link for its units.
check_peers_disabled() {
    local step=$1 file name enabled=()
    local start_link="$debian_root/etc/rc[S0-6].d/S[0-9][0-9]"
    local wants_link="$debian_root/etc/systemd/system/*.wants/"
    while read -r file; do
        name=${file##*/}
        case $file in
            /etc/init.d/?*)
                compgen -G "$start_link$name" >/dev/null && enabled+=("$name (SysV)") ;;
            */systemd/system/?*.service)
                compgen -G "$wants_link$name" >/dev/null && enabled+=("$name (systemd)") ;;
        esac
    done < <(peer_files)
    if ((${#enabled[@]} == 0)); then pass "$step: no peer's service is enabled"
    else fail "$step: peers' services enabled: ${enabled[*]}"; fi
    if [[ -e $debian_root/usr/sbin/policy-rc.d ]]; then
        fail "$step: /usr/sbin/policy-rc.d left behind"
    else
        pass "$step: no policy-rc.d left behind"
    fi
}

# Runs one of setup.sh's steps; a step that fails ends the check.
run_step() {
    local step=$1
    echo "== scripts/setup.sh ${step%-*} (log: $work/$step.log)"
    if in_root "$step" /opt/uvv/scripts/setup.sh "${step%-*}"; then
        pass "$step: setup.sh ${step%-*} succeeded"
    else
        fail "$step: setup.sh ${step%-*} failed:"
        tail -n 20 "$work/$step.log" | sed 's/^/    /'
        exit 1
    fi
}

run_step run
check_quiet run
# It asked apt for no test package (some, such as procps, may come in as dependencies of the
# build packages), and no peer is installed at all.
read -ra asked < <(sed -n 's/^Installing: //p' "$work/run.log") || true
unwanted=()
while read -r package; do
    [[ " ${asked[*]} " == *" $package "* ]] && unwanted+=("$package")
done < <(list test; list peers)
if ((${#unwanted[@]} == 0)); then pass "run: asked for no test tool or test peer"
else fail "run: asked for test packages: ${unwanted[*]}"; fi
unwanted=()
while read -r package; do
    installed "$package" && unwanted+=("$package")
done < <(list peers)
if ((${#unwanted[@]} == 0)); then pass "run: no test peer installed"
else fail "run: test peers installed: ${unwanted[*]}"; fi

run_step test
check_quiet test
check_peers_disabled test
absent=()
while read -r package; do
    installed "$package" || absent+=("$package")
done < <(list run; list test; list peers)
if ((${#absent[@]} == 0)); then pass "test: every listed package installed"
else fail "test: not installed: ${absent[*]}"; fi

run_step test-again
if [[ -s $work/test-again.log ]]; then
    fail "test-again: a second run with everything installed printed:"
    sed 's/^/    /' "$work/test-again.log"
else
    pass "test-again: a second run with everything installed did nothing"
fi
check_quiet test-again
check_peers_disabled test-again

# As after an earlier install that left the peers running: their daemons, started through their
# own scripts, must be stopped by the next run.
mapfile -t init_scripts < <(peer_files | sed -n 's,^/etc/init.d/\(.\),\1,p')
in_root start-peers sh -c 'for name; do "/etc/init.d/$name" start; done' sh "${init_scripts[@]}" ||
    true
if [[ -n $(new_listeners "$baseline") ]]; then
    run_step test-stops
    check_quiet test-stops
    check_peers_disabled test-stops
else
    fail "test-stops: the peers' own scripts started nothing to stop (log: $work/start-peers.log)"
fi

if ((failures)); then
    echo "== setup-check: FAIL ($failures failed)"
    exit 1
fi
echo "== setup-check: PASS"
