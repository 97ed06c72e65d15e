#!/usr/bin/env bash
# Installs the build and run-time packages that are missing (scripts/setup.sh run: never a test
# tool or test peer), builds the program and starts it. Run it as yourself; run through sudo, it
# installs packages as root and then builds and starts the program as the user who ran sudo,
# never as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" run

as_user=()
if [[ $EUID -eq 0 ]]; then
    user=${SUDO_USER:-}
    if [[ -z $user || $user == root ]]; then
        echo "The program does not run as root. Start it as yourself: $root/scripts/start.sh" >&2
        exit 1
    fi
    as_user=(runuser -u "$user" --)
    uid=$(id -u "$user")
    # The desktop session's runtime folder (sudo does not pass it on).
    if [[ -d /run/user/$uid ]]; then export XDG_RUNTIME_DIR=/run/user/$uid; else unset XDG_RUNTIME_DIR; fi
fi

"${as_user[@]}" cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUVV_BUILD_TESTS=OFF
"${as_user[@]}" cmake --build "$root/build" --target dod-uvazeza-vuvor
exec "${as_user[@]}" "$root/build/src/app/dod-uvazeza-vuvor" "$@"
