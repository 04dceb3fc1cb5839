tarvex_bench(bench_exchange exchange_bench.cpp)
target_link_libraries(bench_exchange PRIVATE exchange tests_support Qt6::Widgets)
