// PDF export through the office suite's converter: one real conversion, and
// the way a missing converter is reported with the workbook kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "office/docoutput.h"
#include "office/pdfconvert.h"
#include "platform/shell.h"
#include "support/printers.h"

using namespace office;

namespace {

struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;  // of the first page's media box, points
};

// Works on the raw bytes: Latin-1 maps each byte to one character, so binary streams can't upset
// the search. Only page objects and boxes stored uncompressed are found. A file that can't be
// opened gives all zeros, which fails the caller's page check.
PdfInfo readPdf(const QString& path) {
  QFile f(path);
  PdfInfo info;
  if (!f.open(QIODevice::ReadOnly)) return info;
  const QString text = QString::fromLatin1(f.readAll());
  // The [^s] keeps the page tree's own /Type /Pages node out of the count.
  info.pages = static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
  const auto m =
      QRegularExpression("/MediaBox\\s*\\[\\s*([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)\\s+([\\d.]+)")
          .match(text);
  if (m.hasMatch()) {
    // The box holds two opposite corners, so [0 0 842 595] gives a width of 842 - 0 and a height
    // of 595 - 0.
    info.width = m.captured(3).toDouble() - m.captured(1).toDouble();
    info.height = m.captured(4).toDouble() - m.captured(2).toDouble();
  }
  return info;
}

// Scoped value of an environment variable.
struct EnvGuard {
  QByteArray name, old;
  // qgetenv gives an empty array both for an unset variable and for one set to nothing; this flag
  // lets the destructor tell them apart.
  bool had;
  EnvGuard(const char* n, const QByteArray& v)
      : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
    qputenv(n, v);
  }
  ~EnvGuard() {
    if (had)
      qputenv(name.constData(), old);
    else
      qunsetenv(name.constData());
  }
};

}  // namespace

TEST(PdfExport, LandscapeFittedToOnePageAndOpened) {
  if (findConverter().isEmpty())
    GTEST_SKIP() << "no office converter (soffice) installed: scripts/deps installs it";
  QTemporaryDir dir;
  Workbook wb;
  Sheet& s = wb.sheet(1);
  s.setText(1, 1, "Стартовый протокол");
  s.range("A1:H1").merge().setBold().setFontSize(14).setHAlign(HAlign::Center);
  for (int r = 2; r <= 150; ++r) {
    s.setNumber(r, 1, r - 1);
    s.setText(r, 2, QStringLiteral("Участница %1").arg(r - 1));
    s.setNumber(r, 3, 8.5 + r / 100.0);
  }
  s.range("A2:H150").setGrid(thinLine());
  s.setFormula(151, 3, "SUM(C2:C150)");
  s.pageSetup().orientation = Orientation::Landscape;
  s.pageSetup().fitToPages(1, 1);
  wb.addSheet("Второй").setText(1, 1, "не в PDF");

  // The record of opened documents outlasts a single export, so it is emptied first for the exact
  // comparison below.
  platform::clearOpenedDocuments();
  // The path has no suffix here; the result is expected to carry an added .pdf.
  const OutputResult r = exportPdf(wb, dir.filePath("Протокол"), 1, 180000);
  ASSERT_TRUE(r) << r.detail.toStdString();
  EXPECT_EQ(r.path, dir.filePath("Протокол.pdf"));
  const PdfInfo info = readPdf(r.path);
  EXPECT_EQ(info.pages, 1);  // 150 rows would take several pages unfitted; sheet 2 is left out
  EXPECT_GT(info.width, info.height);  // landscape
  // 297 mm / 25.4 * 72 is about 841.9 points.
  EXPECT_NEAR(info.width, 842, 2);     // A4
  EXPECT_EQ(platform::openedDocuments(), QStringList{r.path});
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("Протокол.xlsx")));
}

TEST(PdfExport, NoConverterKeepsTheWorkbookAndOpensNothing) {
  EnvGuard env("TARVEX_SOFFICE", "/nonexistent/soffice");
  EXPECT_TRUE(findConverter().isEmpty());
  QTemporaryDir dir;
  Workbook wb;
  wb.sheet(1).setText(1, 1, "Список");
  platform::clearOpenedDocuments();
  // The kept workbook takes the PDF's base name: Список.pdf leaves Список.xlsx.
  const OutputResult r = exportPdf(wb, dir.filePath("Список.pdf"));
  EXPECT_EQ(r.status, OutputResult::NoConverter);
  EXPECT_EQ(r.keptXlsx, dir.filePath("Список.xlsx"));
  EXPECT_TRUE(QFileInfo(r.keptXlsx).isFile());
  EXPECT_TRUE(platform::openedDocuments().isEmpty());

  // The input exists this time, so the status can only come from the converter.
  const ConvertResult direct = convertToPdf(r.keptXlsx, dir.filePath("x.pdf"));
  EXPECT_EQ(direct.status, ConvertResult::NoConverter);
}

TEST(PdfExport, AFailingConverterIsAFailureNotASuccess) {
  QTemporaryDir dir;
  // A converter that runs and writes nothing.
  const QString fake = dir.filePath("soffice");
  {
    // The inner scope closes the script before it is run: this flushes its text, and Linux refuses
    // to execute a file still open for writing.
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Exit code 0 looks like success, so the failure must be recognised without it.
    f.write("#!/bin/sh\necho 'Error: source file could not be loaded'\nexit 0\n");
  }
  QFile::setPermissions(fake,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EnvGuard env("TARVEX_SOFFICE", fake.toUtf8());
  Workbook wb;
  const OutputResult r = exportPdf(wb, dir.filePath("a.pdf"));
  EXPECT_EQ(r.status, OutputResult::ConvertFailed);
  EXPECT_TRUE(r.detail.contains("could not be loaded")) << r.detail.toStdString();
  EXPECT_TRUE(QFileInfo(dir.filePath("a.xlsx")).isFile());
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.pdf")));
}
