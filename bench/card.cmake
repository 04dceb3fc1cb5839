tarvex_bench(bench_card card_bench.cpp)
target_link_libraries(bench_card PRIVATE participants)
