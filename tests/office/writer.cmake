tarvex_test(tests_office_writer SOURCES workbook_test.cpp xlsxsave_test.cpp pdfconvert_test.cpp
            LIBS office)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TEST_LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(tests_office_writer PRIVATE PkgConfig::TEST_LIBZIP)
