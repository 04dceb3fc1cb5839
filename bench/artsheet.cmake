tarvex_bench(bench_artsheet artsheet_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_artsheet PRIVATE scoring results app Qt6::Widgets)
