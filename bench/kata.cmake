tarvex_bench(bench_kata kata_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_kata PRIVATE tests_support scoring Qt6::Widgets)
