# Spreadsheet reader tests. The .xlsx fixtures are made at run time with
# libxlsxwriter; fixtures/list.xls, list.ods and rows300.xls are the office
# suite's conversions of the list workbook and of a 300-row list, made once
# and kept; fixtures/readers/ holds files other tools wrote, hostile/ damaged
# ones (their READMEs say what each must give), its .xls ones made by the
# recipes of xls_fixture.cpp, as the fuzzer's .xls seeds of seeds/ are; the
# fuzzer's kept finds are opened from the file its target makes of each
# (../fuzz/fuzz_input.cpp).
pkg_check_modules(READER_XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(READER_LIBZIP REQUIRED IMPORTED_TARGET libzip)
tarvex_test(tests_office_reader
  SOURCES sheetread_test.cpp sheetread_files_test.cpp sheetread_hostile_test.cpp sheetread_numfmt_test.cpp sheetread_fixture.cpp sheetread_fixture.h xls_fixture.cpp xls_fixture.h
    ../fuzz/fuzz_input.cpp ../fuzz/fuzz_input.h
  LIBS office PkgConfig::READER_XLSXWRITER PkgConfig::READER_LIBZIP)
