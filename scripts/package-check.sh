#!/usr/bin/env bash
# Builds the Debian package (Release, CPack) and proves it installs and starts on a clean system:
# makes a fresh Debian 12 root with debootstrap from the Debian mirror, installs the .deb there
# with apt (which fetches its dependencies), then starts the installed program offscreen as an
# unprivileged user for a few seconds and ends it by its process id. Run by hand, as root; it
# downloads from the mirror and takes several minutes.
#   scripts/package-check.sh                 build into build-package/ and check
#   MIRROR=http://... scripts/package-check.sh
#   KEEP_ROOT=1 scripts/package-check.sh     leave the Debian root behind for a look inside
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-package"
run_seconds=${RUN_SECONDS:-5}

if ((EUID != 0)); then
    echo "package-check.sh needs root (debootstrap and chroot)" >&2
    exit 1
fi
source "$root/scripts/debian-root.sh"

echo "== building the package"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DUVV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
deb=$(find "$build/package" -maxdepth 1 -name '*.deb' | head -n1)
[[ -n $deb ]] || { echo "cpack made no .deb" >&2; exit 1; }
dpkg-deb --field "$deb"

trap debian_root_remove EXIT
debian_root_make uvv-package-root
target=$debian_root

echo "== installing $(basename "$deb") with its dependencies"
cp "$deb" "$target/tmp/"
chroot "$target" apt-get update -q
chroot "$target" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")"
chroot "$target" dpkg -L dod-uvazeza-vuvor

echo "== starting the installed program offscreen for $run_seconds s"
log="$target/tmp/program.log"
chroot --userspec=65534:65534 "$target" env -i HOME=/tmp PATH=/usr/bin:/bin \
    QT_QPA_PLATFORM=offscreen dod-uvazeza-vuvor >"$log" 2>&1 &
pid=$!
sleep "$run_seconds"
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "the program ended by itself within $run_seconds s (exit $status):" >&2
    cat "$log" >&2
    exit 1
fi
kill -TERM "$pid"
wait "$pid" || true
echo "its output:"
cat "$log"
echo "== the package installs on a clean Debian 12 root and the program starts there"
