#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures:
#   bench/run.sh            every benchmark
#   bench/run.sh NAME       one group: shell, startup, icmp, ping-cpu, dns, dns_page, portscan,
#                           portscan-parallel, ipscan
#   bench/run.sh startup    start-up of the program beside a Qt hello-world built the same way
#   bench/run.sh icmp       exact echo times of the engine beside ping on the same path (root)
#   bench/run.sh dns        time per query of DnsResolver, dig -f and a res_nquery loop against
#                           nsd on loopback; DnsResolver over IPv6 beside dig -6 in a namespace
#                           (root)
#   bench/run.sh dns_page   time the DNS page takes to list 50 records against its 50 ms per row pacing
#   bench/run.sh ping-cpu   CPU per echo of the Ping page beside the system ping at the same time
#   bench/run.sh portscan   time and CPU of scanning 1,000 closed loopback ports against the page's pacing
#   bench/run.sh ipscan     the IP scanner's parallel mode beside nmap -sL and nmap -sn on the same
#                           /24 and nsd, and its CPU and memory per address over growing ranges (root)
#   bench/run.sh portscan-parallel   the port scanner's parallel mode beside nmap -sT on 1,024
#                           refusing ports, its bound on a dropping host, CPU and memory per port (root)
#   bench/run.sh portscan-memory   resident memory and descriptors over two scans of 20,000 closed
#                           ports in one process (about 35 minutes: the page's pacing is 50 ms a port)
# Every figure is a median over rounds or runs with its spread; failed rounds are left out of it.
# Benchmarks that need a DNS server or network namespaces start their own (as root) on loopback
# or inside namespaces they create.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/setup.sh" test
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
want=${1:-all}
failed=()

# A group that fails is named at the end; the later groups still run.
run() {  # run NAME TARGET [ARGS...]
    local name=$1 target=$2; shift 2
    [[ $want == all || $want == "$name" ]] || return 0
    cmake --build "$build" --target "$target" >/dev/null
    echo "== $name"
    local status=0
    "$(find "$build/bench" -type f -name "$target" -perm -u+x | head -n1)" "$@" || status=$?
    if ((status != 0)); then
        echo "== $name failed (exit $status)"
        failed+=("$name")
    fi
}

run shell shell_bench
run startup startup_bench
run icmp icmp_rtt_bench
run dns dns_bench
run dns_page dns_page_bench
run ping-cpu ping_cpu_bench
run portscan portscan_bench
run portscan-parallel portscan_parallel_bench
run portscan-memory portscan_memory_bench
run ipscan ip_scan_bench
if ((${#failed[@]})); then
    echo "failed groups: ${failed[*]}" >&2
    exit 1
fi
