tarvex_bench(bench_smallpanels smallpanels_bench.cpp)
target_link_libraries(bench_smallpanels PRIVATE scoring Qt6::Widgets)
