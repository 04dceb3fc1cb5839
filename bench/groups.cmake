tarvex_bench(bench_groups groups_bench.cpp)
target_link_libraries(bench_groups PRIVATE groups Qt6::Widgets)
