tarvex_bench(bench_network network_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_network PRIVATE tests_support network scoring data Qt6::Network Qt6::Widgets)
