# Spreadsheet model, .xlsx writer, PDF conversion and document output.
list(APPEND OFFICE_SOURCES
  workbook.h workbook.cpp
  textmetrics.h textmetrics.cpp
  pagelayout.h pagelayout.cpp
  xlsxsave.cpp
  formulaeval.h formulaeval.cpp
  pdfconvert.h pdfconvert.cpp
  docoutput.h docoutput.cpp
  cellvalue.h cellvalue.cpp
)
