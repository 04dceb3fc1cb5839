tarvex_bench(bench_results results_bench.cpp)
target_link_libraries(bench_results PRIVATE tests_support results Qt6::Widgets)
