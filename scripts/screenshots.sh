#!/usr/bin/env bash
# Makes the README's pictures of the main window: at 1x, at 2x and in a dark desktop palette,
# each shown on a virtual X server of its own and cut out of a capture of that screen.
#
#   sudo scripts/screenshots.sh [BUILD_DIR]      (BUILD_DIR defaults to ./build-test)
#
# Run by hand as root from a built tree: it installs the X server, the capture tools and the Qt
# palette configuration tool with apt-get when they are missing. It writes
# docs/screenshots/window-1x.png, window-2x.png and window-dark.png. Not part of the test run.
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
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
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

# shot NAME SCALE dark|light: starts an X server and the program with a fresh home folder,
# captures the program's window into $out/NAME.png, and stops both.
shot() {
    local name=$1 scale=$2 palette=$3
    local home="$work/$name"
    local config="$home/.config"
    mkdir -p "$config/DOD Uvazeza Vuvor" "$home/run"
    chmod 700 "$home/run"
    printf '[Settings]\nLastButton=%s\n' "$page" >"$config/DOD Uvazeza Vuvor/DOD Uvazeza Vuvor.ini"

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

    env -u SESSION_MANAGER HOME="$home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$home/run" \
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
