# Text-document model, its .docx writer, and the checks every saved file
# shares.
list(APPEND OFFICE_SOURCES
  document.h document.cpp
  docxsave.cpp
  savefile.h savefile.cpp
)
