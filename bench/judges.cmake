tarvex_bench(bench_judges judges_bench.cpp)
target_link_libraries(bench_judges PRIVATE tests_support documents Qt6::Widgets)
