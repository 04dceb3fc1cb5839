tarvex_bench(bench_kata kata_bench.cpp)
target_link_libraries(bench_kata PRIVATE scoring Qt6::Widgets)
