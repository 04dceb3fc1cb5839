tarvex_bench(bench_finals finals_bench.cpp)
target_link_libraries(bench_finals PRIVATE tests_support finals Qt6::Widgets)
