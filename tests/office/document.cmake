# Text-document model and its .docx writer.
tarvex_test(tests_office_document SOURCES document_test.cpp docxsave_test.cpp LIBS office)
