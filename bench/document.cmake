tarvex_bench(bench_document document_bench.cpp)
target_link_libraries(bench_document PRIVATE office Qt6::Gui)
