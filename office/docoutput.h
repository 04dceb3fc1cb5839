#pragma once

#include <QString>

#include "office/document.h"
#include "office/pdfconvert.h"
#include "office/workbook.h"

// The ways a finished workbook or text document reaches the user: saved where the user chose
// and opened; converted to PDF and the PDF opened; or written into a fresh
// temporary folder and opened, for the user to save or not. Opening goes
// through platform::openDocument (switched off by TARVEX_NO_OPEN=1).
namespace office {

struct OutputResult {
  enum Status {
    Ok,
    InvalidPath,    // no such folder, or no usable file name
    FileBusy,       // open in another program
    NoAccess,       // the folder or the file may not be written
    NoSpace,        // the disk is full
    SaveFailed,     // the .xlsx (.docx) could not be written otherwise
    NoConverter,    // PDF asked for, no converter installed
    ConvertFailed,  // the converter gave no PDF (or ran out of time)
  };
  Status status = Ok;
  QString path;      // the file written and opened (or meant to be)
  QString keptXlsx;  // PDF failures: where the workbook was saved instead
  QString keptDocx;  // PDF failures: where the text document was saved instead
  QString detail;
  // False when the desktop could not open the file that was written.
  bool opened = true;
  explicit operator bool() const { return status == Ok; }
};

// Saves as .xlsx (the name gets ".xlsx" when it has not got it, ".xls"
// becomes ".xlsx") and opens the file.
OutputResult saveAndOpen(const Workbook& wb, const QString& path);

// Converts sheet `sheet` of the workbook to `pdfPath` (".pdf" added when
// missing) and opens the PDF. When there is no converter or the conversion
// fails, the workbook is saved beside the PDF's name as .xlsx instead
// (keptXlsx) and nothing is opened.
OutputResult exportPdf(const Workbook& wb, const QString& pdfPath, int sheet = 1,
                       int timeoutMs = 120000);

// Writes the workbook as `fileName` (.xlsx added) into a fresh temporary
// folder and opens it, unsaved as far as the user is concerned.
OutputResult openUnsaved(const Workbook& wb, const QString& fileName);

// The same for a text document, as .docx (".doc" becomes ".docx"); a
// failed PDF keeps the document beside the PDF's name as .docx (keptDocx).
OutputResult saveAndOpen(const Document& doc, const QString& path);
OutputResult exportPdf(const Document& doc, const QString& pdfPath, int timeoutMs = 120000);
OutputResult openUnsaved(const Document& doc, const QString& fileName);

}  // namespace office
