tarvex_bench(bench_smallpanels smallpanels_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_smallpanels PRIVATE tests_support scoring Qt6::Widgets)
