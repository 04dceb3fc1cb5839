#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The words of a PDF as the reader lays them out (poppler's pdftotext
// -bbox-layout), with their boxes in points, page by page: what the tests
// of printed documents check, and what scripts/look-documents reports.
namespace documents::look {

struct PdfWord {
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // The type size the box stands for, in points (see pdfPages).
  double size() const;
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
  // The share of characters set smaller than `points`.
  double shareBelow(double points) const;
};

// The pages of `pdf`; empty when the file cannot be read or pdftotext is
// missing.
std::vector<PdfPage> pdfPages(const QString& pdf);

// Words of a cell's text as lines may break it: at blanks, and after a
// hyphen that a letter follows ("Анастасия-" "Александра", "2008-2010").
QStringList wholeWords(const QString& text);

// The words of `expected` (each counted as often as it occurs) that the
// PDF does not hold as often, whole: a word broken inside itself, cut off
// or left out.
QStringList missingWords(const std::vector<PdfPage>& pages, const QStringList& expected);

}  // namespace documents::look
