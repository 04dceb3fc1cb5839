# Spreadsheet reader: .xlsx/.xlsm and .ods by stream readers of their own
# over libzip, .xls BIFF5/8 from its records (FreeXL for the older kinds),
# .csv by its own parser.
list(APPEND OFFICE_SOURCES
  sheetreader.h sheetreader.cpp
  sheetread_p.h
  sheetread_numfmt.h sheetread_numfmt.cpp
  sheetread_xml.h sheetread_xml.cpp
  sheetread_zip.cpp
  sheetread_xlsx.cpp
  sheetread_ods.cpp
  sheetread_xls.cpp
  sheetread_compound.cpp
  sheetread_biffrecords.cpp
  sheetread_csv.cpp
)
