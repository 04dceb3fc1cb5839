#pragma once

#include <QString>

// PDF files made by the office suite's converter (soffice --headless
// --convert-to pdf), run with an argument list, a private profile and a
// time limit. The profile is this program's own (in the user's cache
// folder, reused because a first start takes seconds); a conversion running
// alongside, or a retry after a failure, gets a fresh temporary one. The
// source document is never changed or removed.
namespace office {

struct ConvertResult {
  enum Status {
    Ok,
    NoConverter,  // the office suite is not installed
    Failed,       // the converter ran but gave no PDF
    TimedOut,     // stopped after the time limit
    TargetBusy,   // the PDF could not be put where it was asked for
  };
  Status status = Ok;
  QString pdfPath;
  QString detail;  // the converter's own words, when it said anything
  explicit operator bool() const { return status == Ok; }
};

// The converter program: $TARVEX_SOFFICE when set (an empty or missing
// file there means "no converter"), else soffice or libreoffice on PATH.
// Empty when there is none.
QString findConverter();

// Converts `sourcePath` (.xlsx, .docx ...) to the PDF file `pdfPath`,
// replacing it. Window events other than user input are processed while
// the converter runs, so progress windows keep painting.
ConvertResult convertToPdf(const QString& sourcePath, const QString& pdfPath,
                           int timeoutMs = 120000);

}  // namespace office
