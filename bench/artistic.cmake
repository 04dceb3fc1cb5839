tarvex_bench(bench_artistic artistic_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_artistic PRIVATE tests_support scoring Qt6::Widgets)
