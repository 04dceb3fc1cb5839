tarvex_bench(bench_scoresheet scoresheet_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_scoresheet PRIVATE tests_support scoring results app Qt6::Widgets)
