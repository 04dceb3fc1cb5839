tarvex_bench(bench_search search_bench.cpp)
target_link_libraries(bench_search PRIVATE results Qt6::Widgets)
