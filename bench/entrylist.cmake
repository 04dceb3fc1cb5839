tarvex_bench(bench_entrylist entrylist_bench.cpp)
target_link_libraries(bench_entrylist PRIVATE tests_support documents Qt6::Widgets)
