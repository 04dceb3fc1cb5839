tarvex_bench(bench_sheets sheets_bench.cpp support/scoringevent.cpp)
target_link_libraries(bench_sheets PRIVATE tests_support scoring results app Qt6::Widgets)
