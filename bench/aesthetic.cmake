tarvex_bench(bench_aesthetic aesthetic_bench.cpp)
target_link_libraries(bench_aesthetic PRIVATE scoring Qt6::Widgets)
