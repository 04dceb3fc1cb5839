tarvex_bench(bench_aesthetic aesthetic_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_aesthetic PRIVATE tests_support scoring Qt6::Widgets)
