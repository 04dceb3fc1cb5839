tarvex_bench(bench_startlist startlist_bench.cpp)
target_link_libraries(bench_startlist PRIVATE tests_support documents Qt6::Gui)
