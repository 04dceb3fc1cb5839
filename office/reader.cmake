# Spreadsheet reader: .xlsx/.xlsm through liborcus, .ods by its own stream
# reader, .xls through FreeXL (formula results and number formats from its
# records), .csv through liborcus's parser; zip parts checked with libzip.
list(APPEND OFFICE_SOURCES
  sheetreader.h sheetreader.cpp
  sheetread_p.h
  sheetread_numfmt.h sheetread_numfmt.cpp
  sheetread_zip.cpp
  sheetread_orcus.cpp
  sheetread_ods.cpp
  sheetread_xls.cpp
  sheetread_biff.cpp
  sheetread_csv.cpp
)
