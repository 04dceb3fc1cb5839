tarvex_bench(bench_groups groups_bench.cpp)
target_link_libraries(bench_groups PRIVATE tests_support groups Qt6::Widgets)
tarvex_bench(bench_building building_bench.cpp)
target_link_libraries(bench_building PRIVATE groups Qt6::Widgets)
