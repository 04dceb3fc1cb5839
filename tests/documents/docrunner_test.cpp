// The one path of every document: options, save path or temporary file,
// progress, fill, output, error report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include "documents/dialogs/frmwait.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writererror.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

using namespace documents;
using platform::Icon;

namespace {

struct RunTest : ::testing::Test {
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  int fills = 0;
  QString titleWhileFilling;
  DocumentRun run;
  RunTest() {
    platform::clearOpenedDocuments();
    run.fileName = QStringLiteral("Протокол");
    run.progressTitle = QStringLiteral("Стартовый протокол");
    run.fill = [this](office::Workbook& wb, Progress& p) {
      ++fills;
      if (frmWait* w = frmWait::loaded()) titleWhileFilling = w->Label3->text();
      p.setRange(4);
      p.setStep(2);
      wb.sheet(1).setText(1, 1, QStringLiteral("Заголовок"));
    };
  }
};

}  // namespace

TEST_F(RunTest, OptionsOrSaveDialogCancelledMakeNothing) {
  run.options = [] { return false; };
  EXPECT_EQ(runDocument(run), RunResult::Cancelled);
  EXPECT_TRUE(dlg.shown().empty());  // not even the save dialog
  run.options = [] { return true; };
  EXPECT_EQ(runDocument(run), RunResult::Cancelled);  // the save dialog gets no answer: cancelled
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(dlg.shown()[0].text, "Save as");
  EXPECT_EQ(fills, 0);
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(RunTest, SavedWayFillsUnderTheProgressWindowThenSavesAndOpens) {
  dlg.answerFile(dir.filePath("Протокол.xlsx"));
  EXPECT_EQ(runDocument(run), RunResult::Done);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(titleWhileFilling, "Стартовый протокол");
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(dlg.messages().isEmpty());
  ASSERT_EQ(platform::openedDocuments(), QStringList{dir.filePath("Протокол.xlsx")});
  office::SheetReader r;
  ASSERT_EQ(r.open(dir.filePath("Протокол.xlsx")).message, QString());
  EXPECT_EQ(r.text(1, 1, 1), "Заголовок");
}

TEST_F(RunTest, FailuresGoToTheReportOfTheirWay) {
  // Saved documents: the writers' report by number.
  run.fill = [](office::Workbook&, Progress&) {
    throw WriterError(9, QString::fromUtf8(kErrSubscriptText));
  };
  dlg.answerFile(dir.filePath("Протокол.xlsx"));
  EXPECT_EQ(runDocument(run), RunResult::Failed);
  // A folder that is not there: the output's own report.
  run.fill = {};
  dlg.answerFile(dir.filePath("нет/Протокол.xlsx"));
  EXPECT_EQ(runDocument(run), RunResult::Failed);
  // Exports: a failing fill is error 5.
  run.output = DocumentRun::Output::Unsaved;
  run.fill = [](office::Workbook&, Progress&) { throw std::runtime_error("сбой"); };
  EXPECT_EQ(runDocument(run), RunResult::Failed);
  const QStringList m = dlg.messages();
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(m[0], "Ошибка 9.Индекс выходит за пределы допустимого диапазона");
  EXPECT_TRUE(m[1].startsWith("Ошибка 20477.")) << m[1].toStdString();
  EXPECT_EQ(m[2], "Ошибка 5, сбой");
  std::vector<Icon> icons;
  for (const auto& s : dlg.shown())
    if (s.kind == platform::ScriptedDialogs::Shown::Message) icons.push_back(s.icon);
  EXPECT_EQ(icons, (std::vector<Icon>{Icon::Critical, Icon::Exclamation, Icon::Critical}));
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(RunTest, UnsavedWayOpensATemporaryFileWithoutAsking) {
  run.output = DocumentRun::Output::Unsaved;
  EXPECT_EQ(runDocument(run), RunResult::Done);
  EXPECT_TRUE(dlg.shown().empty());
  EXPECT_EQ(titleWhileFilling, "Стартовый протокол");
  ASSERT_EQ(platform::openedDocuments().size(), 1);
  const QFileInfo f(platform::openedDocuments()[0]);
  EXPECT_EQ(f.fileName(), "Протокол.xlsx");
  EXPECT_TRUE(f.isFile());
  EXPECT_FALSE(f.absolutePath().startsWith(dir.path()));
}

// A typed name that ends in an extension the document can be saved as
// chooses that format, whatever filter the dialog had; another document's
// extension gives way to the filter's; a name without one gets the filter's.
TEST_F(RunTest, TheTypedExtensionChoosesTheFormat) {
  struct Case {
    const char* typed;
    bool pdfFilter;
    const char* file;  // what the run writes
  };
  const Case cases[] = {
      {"a.xlsx", true, "a.xlsx"},
      {"b.xls", true, "b.xlsx"},
      {"c.pdf", false, "c.pdf"},
      {"d.docx", false, "d.xlsx"},  // a workbook is never a text document
      {"e.docx", true, "e.pdf"},
      {"f 05.03.2021", false, "f 05.03.2021.xlsx"},
      {"g 05.03.2021", true, "g 05.03.2021.pdf"},
  };
  qputenv("TARVEX_SOFFICE", "");  // no converter: a PDF shows as its kept workbook
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::clearOpenedDocuments();
    dlg.clear();
    run.toPDF = c.pdfFilter;
    dlg.answerFile(dir.filePath(QString::fromUtf8(c.typed)));
    runDocument(run);
    EXPECT_EQ(dlg.shown().at(0).kind, platform::ScriptedDialogs::Shown::File);
    const QString file = QString::fromUtf8(c.file);
    if (file.endsWith(".pdf")) {
      // The converter's failure names the PDF's workbook beside it.
      ASSERT_EQ(dlg.messages().size(), 1);
      EXPECT_TRUE(dlg.messages()[0].endsWith(dir.filePath(file.chopped(4) + ".xlsx")))
          << dlg.messages()[0].toStdString();
    } else {
      EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath(file)});
    }
  }
  qunsetenv("TARVEX_SOFFICE");
  // Exactly one file per case, never a second extension.
  for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
    EXPECT_EQ(f.count(u'.') - (f.contains("05.03.2021") ? 2 : 0), 1) << f.toStdString();
}
