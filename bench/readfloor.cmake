# The spreadsheet reader against inflating and tokenising the same parts.
pkg_check_modules(BENCH_FLOOR_EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(BENCH_FLOOR_LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(BENCH_FLOOR_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
tarvex_bench(bench_readfloor readfloor_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/office/sheetread_fixture.cpp)
target_include_directories(bench_readfloor PRIVATE ${PROJECT_SOURCE_DIR}/tests/office)
target_link_libraries(bench_readfloor PRIVATE exchange tests_support Qt6::Gui
  PkgConfig::BENCH_FLOOR_EXPAT PkgConfig::BENCH_FLOOR_LIBZIP PkgConfig::BENCH_FLOOR_XLSXWRITER)
