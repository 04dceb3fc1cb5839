tarvex_bench(bench_protocols protocols_bench.cpp)
target_link_libraries(bench_protocols PRIVATE tests_support documents Qt6::Gui)
