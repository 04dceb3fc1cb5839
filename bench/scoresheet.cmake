tarvex_bench(bench_scoresheet scoresheet_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_scoresheet PRIVATE scoring results app Qt6::Widgets)
