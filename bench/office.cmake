tarvex_bench(bench_office office_bench.cpp)
# libxlsxwriter directly too, the floor the model's save is held against.
pkg_check_modules(BENCH_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
target_link_libraries(bench_office PRIVATE office Qt6::Gui PkgConfig::BENCH_XLSXWRITER)
