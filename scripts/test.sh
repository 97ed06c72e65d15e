#!/usr/bin/env bash
# Installs what is missing (scripts/setup.sh test: the build packages, the test tools and the test
# peers, whose services it leaves disabled and stopped), builds everything and runs every test:
# once in a normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets of the decoders of outside input briefly on their seed corpora (they need clang's
# libFuzzer). Integration tests need root (network namespaces); without it they report themselves
# skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" test
jobs=$(nproc)

run_suite() {
    local dir=$1; shift
    cmake -S "$root" -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 900)
}

run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DUVV_SANITIZE=ON

cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++
fuzzers=$(cd "$root/build-fuzz" && ctest -N -R '_fuzzer$' | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build "$root/build-fuzz" -j "$jobs" --target $fuzzers
(cd "$root/build-fuzz" && ctest --output-on-failure -R '_fuzzer$')
