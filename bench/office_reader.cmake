# Spreadsheet reader: a 5,000-row, 20-column list read whole, a 30,000-row
# office-suite list, and bombs and hostile files refused.
pkg_check_modules(BENCH_READER_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(BENCH_READER_LIBZIP REQUIRED IMPORTED_TARGET libzip)
tarvex_bench(bench_office_reader office_reader_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/office/sheetread_fixture.cpp)
target_include_directories(bench_office_reader PRIVATE ${PROJECT_SOURCE_DIR}/tests/office)
target_link_libraries(bench_office_reader PRIVATE office exchange tests_support Qt6::Gui
  PkgConfig::BENCH_READER_XLSXWRITER PkgConfig::BENCH_READER_LIBZIP)
target_compile_definitions(bench_office_reader PRIVATE TARVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
