#!/usr/bin/env bash
# Makes the README's pictures of the main window: at 1x, at 2x and in a dark desktop palette,
# each shown on a virtual X server of its own and cut out of a capture of that screen.
#
#   sudo scripts/screenshots.sh [BUILD_DIR]      (BUILD_DIR defaults to ./build-test)
#
# Run by hand as root from a built tree: it installs the X server, the capture tools and the Qt
# palette configuration tool with apt-get when they are missing. It writes
# docs/screenshots/window-1x.png, window-2x.png and window-dark.png, and, from inside network
# namespaces it builds (a client, a router and a target, 198.18.90.0/24 and 198.18.91.0/24),
# ping-graph.png (a ping of the target with its graph and statistics) and trace-repeat.png (a
# repeated trace of the two-hop path). Not part of the test run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-./build-test}" && pwd)"
program="$build/src/app/dod-uvazeza-vuvor"
out="$root/docs/screenshots"
# The page shown: Localhost information, which needs no network to show something.
page=9
# The dark palette: the darker of the colour schemes qt6ct ships.
dark_scheme=/usr/share/qt6ct/colors/darker.conf

if [[ ! -x "$program" ]]; then
    echo "no program at $program: build first, or give the build folder" >&2
    exit 1
fi

# Installs the Debian packages whose files are missing.
need() {
    local missing=() file pkg
    while (($#)); do
        file=$1 pkg=$2
        shift 2
        if [[ "$file" == /* ]]; then
            compgen -G "$file" >/dev/null || missing+=("$pkg")
        else
            command -v "$file" >/dev/null || missing+=("$pkg")
        fi
    done
    if ((${#missing[@]})); then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}
need Xvfb xvfb xwd x11-apps convert imagemagick xdotool xdotool \
    '/usr/lib/*/qt6/plugins/platformthemes/libqt6ct.so' qt6ct \
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf fonts-dejavu-core
[[ -f "$dark_scheme" ]] || { echo "qt6ct ships no $dark_scheme" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
# The namespaces of the network pictures, named after this run so that no other is touched.
ns_client="uvvshot-c$$" ns_router="uvvshot-r$$" ns_target="uvvshot-t$$"
netns_made=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    if [[ -n "$netns_made" ]]; then
        ip netns del "$ns_client" 2>/dev/null || true
        ip netns del "$ns_router" 2>/dev/null || true
        ip netns del "$ns_target" 2>/dev/null || true
        rm -rf "/etc/netns/$ns_client"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A display number no X server uses.
free_display() {
    local n
    for ((n = 90; n < 200; n++)); do
        if [[ ! -e "/tmp/.X$n-lock" && ! -e "/tmp/.X11-unix/X$n" ]]; then
            echo "$n"
            return
        fi
    done
    echo "no free X display number" >&2
    return 1
}

# Waits up to 15 s for a command to succeed.
wait_for() {
    local i
    for ((i = 0; i < 150; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*" >&2
    return 1
}

# A client, a router and a target: the client reaches 198.18.91.2 through 198.18.90.2.
make_path() {
    netns_made=1
    local ns
    for ns in "$ns_client" "$ns_router" "$ns_target"; do
        ip netns add "$ns"
        ip -n "$ns" link set lo up
    done
    ip link add c0 netns "$ns_client" type veth peer name r0 netns "$ns_router"
    ip link add r1 netns "$ns_router" type veth peer name t0 netns "$ns_target"
    ip -n "$ns_client" addr add 198.18.90.1/24 dev c0
    ip -n "$ns_router" addr add 198.18.90.2/24 dev r0
    ip -n "$ns_router" addr add 198.18.91.1/24 dev r1
    ip -n "$ns_target" addr add 198.18.91.2/24 dev t0
    ip -n "$ns_client" link set c0 up
    ip -n "$ns_router" link set r0 up
    ip -n "$ns_router" link set r1 up
    ip -n "$ns_target" link set t0 up
    ip -n "$ns_client" route add default via 198.18.90.2
    ip -n "$ns_target" route add default via 198.18.91.1
    ip netns exec "$ns_router" sysctl -q -w net.ipv4.ip_forward=1
    ip netns exec "$ns_client" sysctl -q -w net.ipv4.ping_group_range="0 2147483647"
    # The program's look-ups stay inside: no name server, and the hosts file names the path.
    mkdir -p "/etc/netns/$ns_client"
    printf 'nameserver 127.0.0.1\n' >"/etc/netns/$ns_client/resolv.conf"
    printf '127.0.0.1 localhost\n198.18.90.2 router.example.test\n198.18.91.2 target.example.test\n' \
        >"/etc/netns/$ns_client/hosts"
}

# shot NAME SCALE dark|light [PAGE SETTINGS SECONDS]: starts an X server and the program with a
# fresh home folder, captures the program's window into $out/NAME.png, and stops both. With a
# page, the program starts on it with the extra settings lines, inside the client namespace;
# Enter then starts the page's tool, and the capture follows SECONDS later.
shot() {
    local name=$1 scale=$2 palette=$3 shown=${4:-$page} extra=${5:-} seconds=${6:-}
    local home="$work/$name"
    local config="$home/.config"
    mkdir -p "$config/DOD Uvazeza Vuvor" "$home/run"
    chmod 700 "$home/run"
    printf '[Settings]\nLastButton=%s\n%b' "$shown" "$extra" >"$config/DOD Uvazeza Vuvor/DOD Uvazeza Vuvor.ini"
    local inside=()
    [[ -n "$seconds" ]] && inside=(ip netns exec "$ns_client")

    local theme=()
    if [[ "$palette" == dark ]]; then
        mkdir -p "$config/qt6ct"
        # Only the palette changes: the style and fonts stay those of the other pictures.
        cat >"$config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=$dark_scheme
custom_palette=true
style=Fusion

[Fonts]
general="Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="Monospace,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
EOF
        theme=(QT_QPA_PLATFORMTHEME=qt6ct)
    fi

    local display
    display=$(free_display)
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb-$name.log" 2>&1 &
    xvfb_pid=$!
    # Ready once a client can connect and read the screen's size.
    wait_for env DISPLAY=":$display" xdotool getdisplaygeometry

    "${inside[@]}" env -u SESSION_MANAGER HOME="$home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$home/run" \
        DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "${theme[@]}" \
        "$program" >"$work/program-$name.log" 2>&1 &
    program_pid=$!

    local window=""
    wait_for env DISPLAY=":$display" xdotool search --onlyvisible --name '^DOD Uvazeza Vuvor' || {
        cat "$work/program-$name.log" >&2
        return 1
    }
    window=$(DISPLAY=":$display" xdotool search --onlyvisible --name '^DOD Uvazeza Vuvor' | head -n1)
    # Let the page finish filling in and the clock tick once.
    sleep 2
    if [[ -n "$seconds" ]]; then
        DISPLAY=":$display" xdotool windowfocus --sync "$window" key Return
        sleep "$seconds"
    fi
    local X Y WIDTH HEIGHT
    eval "$(DISPLAY=":$display" xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    xwd -root -silent -display ":$display" |
        convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "png:$out/$name.png"
    echo "wrote $out/$name.png (${WIDTH}x${HEIGHT})"

    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}

mkdir -p "$out"
shot window-1x 1 light
shot window-2x 2 light
shot window-dark 1 dark
make_path
place='WindowWidth=620\nWindowHeight=600\n'
shot ping-graph 1 light 4 "PingTimes=40\nPingDelay=0.2\n${place}[HostServers]\nHostServer00=198.18.91.2\nLastHostServer=198.18.91.2\n" 9
shot trace-repeat 1 light 3 "TRRepeat=1\nResolveHosts=1\n${place}[HostServers]\nHostServer00=target.example.test\nLastHostServer=target.example.test\n" 8
