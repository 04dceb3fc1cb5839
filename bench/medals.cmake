tarvex_bench(bench_medals medals_bench.cpp)
target_link_libraries(bench_medals PRIVATE tests_support results Qt6::Widgets)
