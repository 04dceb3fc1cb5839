tarvex_bench(bench_medals medals_bench.cpp)
target_link_libraries(bench_medals PRIVATE results Qt6::Widgets)
