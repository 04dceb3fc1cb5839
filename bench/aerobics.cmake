tarvex_bench(bench_aerobics aerobics_bench.cpp)
target_link_libraries(bench_aerobics PRIVATE documents Qt6::Gui)
