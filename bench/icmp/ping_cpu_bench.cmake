# CPU used by the Ping page over a long run with a delay between attempts.
add_executable(ping_cpu_bench ${CMAKE_CURRENT_LIST_DIR}/ping_cpu_bench.cpp)
target_link_libraries(ping_cpu_bench PRIVATE uvv_icmp_ui uvv_platform Qt6::Widgets uvv_bench_support)
