# Participant list import: a 2,000-row list previewed and loaded into the
# builder's list, from .xlsx, .xls and .ods; the lists real tools write;
# long lists loaded into the builder.
pkg_check_modules(BENCH_IMPORT_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(BENCH_IMPORT_LIBZIP REQUIRED IMPORTED_TARGET libzip)
tarvex_bench(bench_groups_import groups_import_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/office/sheetread_fixture.cpp)
target_include_directories(bench_groups_import PRIVATE ${PROJECT_SOURCE_DIR}/tests/office)
target_link_libraries(bench_groups_import PRIVATE groups tests_support Qt6::Widgets
  PkgConfig::BENCH_IMPORT_XLSXWRITER PkgConfig::BENCH_IMPORT_LIBZIP)
