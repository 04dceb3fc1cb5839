tarvex_bench(bench_search search_bench.cpp)
target_link_libraries(bench_search PRIVATE tests_support results Qt6::Widgets)
