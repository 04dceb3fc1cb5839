# Spreadsheet reader tests. Fixtures are made at run time with libxlsxwriter
# and, for .xls and .ods, converted by the office suite when it is installed.
pkg_check_modules(READER_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(READER_LIBZIP REQUIRED IMPORTED_TARGET libzip)
tarvex_test(tests_office_reader
  SOURCES sheetread_test.cpp sheetread_numfmt_test.cpp sheetread_fixture.cpp sheetread_fixture.h
  LIBS office PkgConfig::READER_XLSXWRITER PkgConfig::READER_LIBZIP)
