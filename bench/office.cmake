tarvex_bench(bench_office office_bench.cpp)
target_link_libraries(bench_office PRIVATE office Qt6::Gui)
