// Writes every document of a small competition into a folder, for a look
// by eye (scripts/look-documents): look-documents <folder> [entries] [short];
// look-documents --measure <pdf>... tells, page by page, the share of type
// under 7 points.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>

#include "everydocument.h"
#include "pdfwords.h"

namespace {

int measure(const QStringList& pdfs) {
  for (const QString& pdf : pdfs) {
    const auto pages = documents::look::pdfPages(pdf);
    QStringList shares;
    for (const auto& p : pages)
      shares << QStringLiteral("%1%").arg(p.shareBelow(7.0) * 100.0, 0, 'f', 0);
    std::printf("%3d pages  %-36s under 7 pt: %s\n", int(pages.size()),
                qPrintable(QFileInfo(pdf).completeBaseName()), qPrintable(shares.join(u' ')));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TARVEX_NO_OPEN", "1");
  QApplication a(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() > 1 && args[1] == QLatin1String("--measure")) return measure(args.mid(2));
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: look-documents <folder> [entries] [short]\n");
    return 2;
  }
  const int entries = args.size() > 2 ? args[2].toInt() : 3;
  const bool longNames = !(args.size() > 3 && args[3] == QLatin1String("short"));
  QStringList failed;
  for (const auto& w : documents::look::writeEveryDocument(args[1], entries, longNames, &failed))
    std::printf("%s\t%s\n", qPrintable(w.file), qPrintable(w.what));
  for (const QString& f : failed) std::fprintf(stderr, "no document: %s\n", qPrintable(f));
  return failed.isEmpty() ? 0 : 1;
}
