tarvex_bench(bench_data data_bench.cpp)
target_link_libraries(bench_data PRIVATE tests_support data)
