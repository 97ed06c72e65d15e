#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures:
#   bench/run.sh            every benchmark
#   bench/run.sh NAME       one group: shell, icmp, ping-cpu, dns, dns_page, portscan
#   bench/run.sh dns        one query through DnsResolver against nsd on loopback, beside dig (root)
#   bench/run.sh dns_page   time the DNS page takes to list 50 records beyond its 50 ms per row pacing
#   bench/run.sh portscan   time and CPU of scanning 1,000 closed loopback ports beyond the page's pacing
# Benchmarks that need a DNS server or network namespaces start their own (as root) on loopback
# or inside namespaces they create.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
want=${1:-all}

run() {  # run NAME TARGET [ARGS...]
    local name=$1 target=$2; shift 2
    [[ $want == all || $want == "$name" ]] || return 0
    cmake --build "$build" --target "$target" >/dev/null
    echo "== $name"
    "$(find "$build/bench" -type f -name "$target" -perm -u+x | head -n1)" "$@"
}

run shell shell_bench
run icmp icmp_rtt_bench
run dns dns_bench
run dns_page dns_page_bench
run ping-cpu ping_cpu_bench
run portscan portscan_bench
