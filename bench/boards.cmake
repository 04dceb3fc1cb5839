tarvex_bench(bench_boards boards_bench.cpp)
target_link_libraries(bench_boards PRIVATE boards Qt6::Widgets)
