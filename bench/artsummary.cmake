tarvex_bench(bench_artsummary artsummary_bench.cpp)
target_link_libraries(bench_artsummary PRIVATE tests_support documents Qt6::Gui)
