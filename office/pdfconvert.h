#pragma once

#include <QString>

// PDF files (or other formats) made by the office suite's converter
// (soffice --headless --convert-to pdf), run with an argument list, a private profile and a
// time limit. The profile is this program's own (in the user's cache
// folder, reused because a first start takes seconds); a conversion running
// alongside, or a retry after a failure, gets a fresh temporary one. The
// source document is never changed or removed.
namespace office {

struct ConvertResult {
  enum Status {
    Ok,
    NoConverter,  // the office suite is not installed
    Failed,       // the converter ran but gave no output
    TimedOut,     // stopped after the time limit
    TargetBusy,   // the output could not be put where it was asked for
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

// Converts `sourcePath` (.xlsx, .docx ...) to the file `targetPath`,
// replacing it, with the converter's output filter `filter` ("pdf",
// "txt:Text (encoded):UTF8", "csv" ...; the part before the first colon is
// the extension the converter gives its output). Window events other than
// user input are processed while the converter runs, so progress windows
// keep painting. The result's pdfPath is the target written.
ConvertResult convertTo(const QString& sourcePath, const QString& targetPath, const QString& filter,
                        int timeoutMs = 120000);

// convertTo with the "pdf" filter.
ConvertResult convertToPdf(const QString& sourcePath, const QString& pdfPath,
                           int timeoutMs = 120000);

}  // namespace office
