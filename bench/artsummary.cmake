tarvex_bench(bench_artsummary artsummary_bench.cpp)
target_link_libraries(bench_artsummary PRIVATE documents Qt6::Gui)
