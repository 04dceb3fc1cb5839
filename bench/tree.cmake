tarvex_bench(bench_tree tree_bench.cpp)
target_link_libraries(bench_tree PRIVATE tests_support tree)
