tarvex_bench(bench_network network_bench.cpp)
target_link_libraries(bench_network PRIVATE network data Qt6::Network Qt6::Widgets)
