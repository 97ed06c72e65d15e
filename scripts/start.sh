#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUVV_BUILD_TESTS=OFF
cmake --build "$root/build" --target dod-uvazeza-vuvor
exec "$root/build/src/app/dod-uvazeza-vuvor" "$@"
