tarvex_test(tests_office_writer SOURCES workbook_test.cpp xlsxsave_test.cpp pdfconvert_test.cpp
            pagelayout_test.cpp
            LIBS office)
