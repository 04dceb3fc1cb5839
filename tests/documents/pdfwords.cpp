#include "pdfwords.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace documents::look {

// pdftotext gives every word the box of its font's ascent and descent as
// poppler takes them for these fonts: 1.3 times the type size (measured on
// the suite's serif, sans and Carlito faces alike).
double PdfWord::size() const { return (yMax - yMin) / 1.3; }

double PdfPage::shareBelow(double points) const {
  qsizetype all = 0, small = 0;
  for (const PdfWord& w : words) {
    all += w.text.size();
    if (w.size() < points - 0.05) small += w.text.size();
  }
  return all > 0 ? double(small) / double(all) : 0.0;
}

std::vector<PdfPage> pdfPages(const QString& pdf) {
  std::vector<PdfPage> pages;
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return pages;
  QXmlStreamReader xml(p.readAllStandardOutput());
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto a = xml.attributes();
    if (xml.name() == u"page") {
      pages.push_back({a.value(QLatin1String("width")).toDouble(),
                       a.value(QLatin1String("height")).toDouble(),
                       {}});
    } else if (xml.name() == u"word" && !pages.empty()) {
      PdfWord w;
      w.xMin = a.value(QLatin1String("xMin")).toDouble();
      w.yMin = a.value(QLatin1String("yMin")).toDouble();
      w.xMax = a.value(QLatin1String("xMax")).toDouble();
      w.yMax = a.value(QLatin1String("yMax")).toDouble();
      w.text = xml.readElementText();
      pages.back().words.push_back(std::move(w));
    }
  }
  return pages;
}

QStringList wholeWords(const QString& text) {
  // A line may break after a hyphen that a letter follows, as the suite's
  // line breaking does; "2008-2010" stays one word.
  static const QRegularExpression piece(QStringLiteral("\\S+?(?:-(?=[^\\d\\s-])|$|(?=\\s))"));
  QStringList out;
  for (const QString& word :
       text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    for (auto it = piece.globalMatch(word); it.hasNext();) out << it.next().captured();
  return out;
}

QStringList missingWords(const std::vector<PdfPage>& pages, const QStringList& expected) {
  QHash<QString, int> have;
  for (const PdfPage& p : pages)
    for (const PdfWord& w : p.words)
      for (const QString& piece : wholeWords(w.text)) ++have[piece];
  QStringList missing;
  for (const QString& word : expected)
    if (--have[word] < 0) missing << word;
  return missing;
}

}  // namespace documents::look
