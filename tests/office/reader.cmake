# Spreadsheet reader tests. The .xlsx fixtures are made at run time with
# libxlsxwriter; fixtures/list.xls and list.ods are the office suite's
# conversions of the list workbook, made once and kept.
pkg_check_modules(READER_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(READER_LIBZIP REQUIRED IMPORTED_TARGET libzip)
tarvex_test(tests_office_reader
  SOURCES sheetread_test.cpp sheetread_files_test.cpp sheetread_hostile_test.cpp sheetread_numfmt_test.cpp sheetread_fixture.cpp sheetread_fixture.h
  LIBS office PkgConfig::READER_XLSXWRITER PkgConfig::READER_LIBZIP)
