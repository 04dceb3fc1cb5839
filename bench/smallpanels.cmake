tarvex_bench(bench_smallpanels smallpanels_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_smallpanels PRIVATE scoring Qt6::Widgets)
