tarvex_bench(bench_kataprotocol kataprotocol_bench.cpp)
target_link_libraries(bench_kataprotocol PRIVATE documents Qt6::Gui)
