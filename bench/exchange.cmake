tarvex_bench(bench_exchange exchange_bench.cpp)
target_link_libraries(bench_exchange PRIVATE exchange Qt6::Widgets)
