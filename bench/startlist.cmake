tarvex_bench(bench_startlist startlist_bench.cpp)
target_link_libraries(bench_startlist PRIVATE documents Qt6::Gui)
