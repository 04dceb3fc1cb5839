tarvex_bench(bench_scoring scoring_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_scoring PRIVATE tests_support scoring Qt6::Widgets)
