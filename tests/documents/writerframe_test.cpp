// The writers' frame: save dialog, error messages and the output stage.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>

#include "core/app.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "office/document.h"
#include "office/savefile.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/fulldisk.h"
#include "support/printers.h"

using namespace documents;
using platform::Icon;
using platform::ScriptedDialogs;

// TARVEX_DATA_DIR moves the data folder into a temporary one. One answer is scripted, so the first
// call returns a file and the two later ones end as cancelled with an empty name; shown() still
// records them, which is why indexes 1 and 2 can be read.
TEST(WriterFrame, SaveDialogProposesTheDocumentsFolderAndTheFilters) {
  QTemporaryDir data;
  qputenv("TARVEX_DATA_DIR", data.path().toUtf8());
  ScriptedDialogs dlg;
  dlg.answerFile(data.filePath("Стартовый протокол.pdf"));
  EXPECT_EQ(askDocFileName("Стартовый протокол на 05 марта 2021", true),
            data.filePath("Стартовый протокол.pdf"));
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(dlg.shown()[0].text, "Save as");
  EXPECT_EQ(dlg.shown()[0].path, core::documentsDir() + "/Стартовый протокол на 05 марта 2021");
  EXPECT_EQ(saveFilter(true), "Файлы PDF (*.pdf)");
  EXPECT_EQ(saveFilter(false), "XLSX (*.xlsx);;XLS (*.xls)");
  // The entry list's name already holds the folder.
  EXPECT_EQ(askDocFileName("\\Документы\\Список спортсменов 05.03.2021", false),
            QString());  // cancelled
  // The leading folder part is dropped before the name is joined to the documents folder;
  // otherwise the folder would stand twice in the path.
  EXPECT_EQ(dlg.shown()[1].path, core::documentsDir() + "/Список спортсменов 05.03.2021");
  // A long title leaves room for ".xlsx" in 255 bytes: "Протокол " takes
  // 17, 116 letters of two bytes the rest.
  EXPECT_EQ(askDocFileName("Протокол " + QString(300, u'Я'), false), QString());
  // Worked out: 255 less 5 for ".xlsx" leaves 250 bytes, less 17 leaves 233, which holds 116 whole
  // letters (232 bytes). The file name comes to 254 bytes; a 117th letter would make 256.
  EXPECT_EQ(QFileInfo(dlg.shown()[2].path).fileName(), "Протокол " + QString(116, u'Я'));
  qunsetenv("TARVEX_DATA_DIR");
}

// The number picks both the wording and the icon. The usual form is "Ошибка", the number and the
// description passed in; 20477 adds the path, 438 and 462 add advice, and 50290 replaces the whole
// text by kFileOpenMessage, without a number.
TEST(WriterFrame, ErrorMessagesByNumber) {
  struct Case {
    int n;
    const char* text;
    Icon icon;
  };
  const Case cases[] = {
      {20477, "Ошибка 20477.Папка не найдена. Некорректный путь или имя файла: /x/y.xlsx !",
       Icon::Exclamation},
      {50290, kFileOpenMessage, Icon::Information},
      {438,
       "Ошибка 438.Ошибка. Ваша версия MS Office не поддерживает формирование PDF файлов, "
       "попробуйте "
       "сохранить документ в MS Excel",
       Icon::Exclamation},
      {462,
       "Ошибка 462.Ошибка. Попробуйте перезапустить программу и сформировать заново. В крайнем "
       "случае "
       "перезагрузите компьютер.",
       Icon::Critical},
      {9, "Ошибка 9.Ошибка", Icon::Critical},
  };
  for (const Case& c : cases) {
    const ErrorReport r =
        writerErrorReport(c.n, c.n == 20477 ? "Папка не найдена" : "Ошибка", "/x/y.xlsx");
    EXPECT_TRUE(r.show);
    EXPECT_EQ(r.text, QString(c.text));
    EXPECT_EQ(r.icon, c.icon) << c.n;
  }
  // 32755 stands for a cancelled dialog, the user's own choice, so the report is marked as not to
  // be shown.
  EXPECT_FALSE(writerErrorReport(32755, "Cancel").show);
  EXPECT_TRUE(writerErrorReport(429, "x").text.contains(kProgramSite));
}

// googletest builds a new fixture for each test, so the folder starts empty and dlg starts with no
// messages. The list of opened documents belongs to the process and is not renewed with the
// fixture, so SetUp empties it.
class DocOutput : public ::testing::Test {
 protected:
  void SetUp() override { platform::clearOpenedDocuments(); }
  QTemporaryDir dir;
  ScriptedDialogs dlg;
};

TEST_F(DocOutput, WorkbookWaySavesAndOpensAndClosesNothingElse) {
  office::Workbook wb;
  wb.sheet(1).setText(1, 1, "Список спортсменов");
  frmWait::get().start("Список спортсменов");
  // The name is given without an extension, and the output adds it: "Список" becomes
  // "Список.xlsx".
  EXPECT_TRUE(outputWorkbook(wb, dir.filePath("Список"), false));
  EXPECT_TRUE(dlg.messages().isEmpty());
  EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath("Список.xlsx")});
  frmWait::unload();
}

TEST_F(DocOutput, FileOpenElsewhereAndBadPathAreReported) {
  office::Workbook wb;
  // LibreOffice marks an open document with a file beside it, named ".~lock.", the document's name
  // and "#". An empty file, already closed again, is enough for the target to count as open
  // elsewhere.
  QFile lock(dir.filePath(".~lock.Протокол.xlsx#"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  frmWait::get().start("Стартовый протокол");
  EXPECT_FALSE(outputWorkbook(wb, dir.filePath("Протокол.xlsx"), false));
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_FALSE(outputWorkbook(wb, dir.filePath("нет/Протокол.xlsx"), false));
  ASSERT_EQ(dlg.shown().size(), 2u);
  EXPECT_EQ(dlg.shown()[0].text, kFileOpenMessage);
  EXPECT_EQ(dlg.shown()[0].icon, Icon::Information);
  EXPECT_EQ(dlg.shown()[1].text,
            "Ошибка 20477.Папка не найдена. Некорректный путь или имя файла: " +
                dir.filePath("нет/Протокол.xlsx") + " !");
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(DocOutput, PdfWithoutConverterKeepsAndOpensTheWorkbook) {
  // This setting makes the converter count as not found, whatever the machine has installed. It is
  // removed straight after the call, before an ASSERT could leave the test early.
  qputenv("TARVEX_SOFFICE", "");
  office::Workbook wb;
  wb.sheet(1).setText(1, 1, "Стартовый протокол");
  // The result is false though a file was saved and opened, because the PDF asked for was not
  // made; the workbook is kept under the same name with .xlsx in place of .pdf.
  EXPECT_FALSE(outputWorkbook(wb, dir.filePath("Протокол.pdf"), true));
  qunsetenv("TARVEX_SOFFICE");
  const QString kept = dir.filePath("Протокол.xlsx");
  ASSERT_EQ(dlg.messages().size(), 1);
  EXPECT_EQ(dlg.messages()[0],
            "Не найдена программа для формирования PDF файлов (LibreOffice). Документ "
            "сохранён в формате Excel: " +
                kept);
  EXPECT_TRUE(QFileInfo(kept).isFile());
  EXPECT_EQ(platform::openedDocuments(), QStringList{kept});
}

// A save the system refuses says why in the user's words, by its error
// number; the old file stays as it was and nothing half written is left.
TEST_F(DocOutput, SaveFailuresSayTheirCauseAndKeepTheOldFile) {
  office::Workbook wb;
  wb.sheet(1).setText(1, 1, "новое");
  office::Document doc;
  office::TypingPoint(doc).typeText("новое");
  const QString folder = QDir::toNativeSeparators(dir.path());
  struct Case {
    const char* name;
    int err;
    QString text;  // %1: the target
  };
  // Errors that mean the same to the user share a number: EACCES and EROFS give 70, ENOSPC and
  // EDQUOT give 61. The texts with the folder have no %1, and arg() then returns them unchanged.
  const Case cases[] = {
      {"read-only folder", EACCES, "Ошибка 70.Нет доступа к папке " + folder},
      {"read-only file system", EROFS, "Ошибка 70.Нет доступа к папке " + folder},
      {"disk full", ENOSPC, "Ошибка 61.Недостаточно места на диске. Документ не сохранён: %1"},
      {"quota", EDQUOT, "Ошибка 61.Недостаточно места на диске. Документ не сохранён: %1"},
      {"held by another program", ETXTBSY, kFileOpenMessage},
      {"anything else", EIO, "Ошибка 75.Ошибка записи файла %1"},
  };
  for (const Case& c : cases) {
    for (const bool text : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (text ? " (document)" : " (workbook)"));
      const QString target = dir.filePath(text ? "Справка.docx" : "Протокол.xlsx");
      {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
      }
      dlg.clear();
      // The forced error stays in force until failSavesWith(0), which comes before the checks so
      // that a failed ASSERT cannot carry it into another test.
      office::savefile::failSavesWith(c.err);
      frmWait::get().start("Протокол");
      EXPECT_FALSE(text ? outputDocument(doc, target, false) : outputWorkbook(wb, target, false));
      office::savefile::failSavesWith(0);
      EXPECT_EQ(dlg.messages(), QStringList{c.text.arg(QDir::toNativeSeparators(target))});
      EXPECT_EQ(frmWait::loaded(), nullptr);
      QFile old(target);
      ASSERT_TRUE(old.open(QIODevice::ReadOnly));
      EXPECT_EQ(old.readAll(), "old");
      // QDir::Hidden also lists names starting with a dot, so a temporary file left behind would
      // show up here even if hidden.
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                QStringList{QFileInfo(target).fileName()});
      // The workbook and the document have different names; without this removal the next run
      // would find two files in the folder.
      QFile::remove(target);
    }
  }
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

// The same through the real writers on a disk that fills up, and on a file
// the user may not write.
TEST_F(DocOutput, AFullDiskAndAReadOnlyFileThroughTheWriters) {
  office::Workbook wb;
  for (int r = 1; r <= 2000; ++r) wb.sheet(1).setText(r, 1, "строка " + QString::number(r));
  office::Document doc;
  office::TypingPoint at(doc);
  for (int r = 1; r <= 2000; ++r) at.typeText("строка " + QString::number(r) + " ");
  const QString book = dir.filePath("Протокол.xlsx"), text = dir.filePath("Справка.docx");
  {
    // The limit holds for this block only; the save in the second half of the test needs the space
    // back.
    const support::FullDisk full(2000);
    EXPECT_FALSE(outputWorkbook(wb, book, false));
    EXPECT_FALSE(outputDocument(doc, text, false));
  }
  const QString noSpace = "Ошибка 61.Недостаточно места на диске. Документ не сохранён: ";
  EXPECT_EQ(dlg.messages(), (QStringList{noSpace + QDir::toNativeSeparators(book),
                                         noSpace + QDir::toNativeSeparators(text)}));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  if (geteuid() != 0) {  // root may write anywhere
    dlg.clear();
    // The first save creates the file that is then made read-only. The folder stays writable, so
    // the message names the file, where the EACCES case above names the folder.
    ASSERT_TRUE(outputWorkbook(wb, book, false));
    QFile::setPermissions(book, QFileDevice::ReadOwner);
    EXPECT_FALSE(outputWorkbook(wb, book, false));
    QFile::setPermissions(book, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(dlg.messages(),
              QStringList{"Ошибка 70.Нет доступа к файлу " + QDir::toNativeSeparators(book)});
  }
}

// A document the desktop cannot open says so and where it is.
TEST_F(DocOutput, ADocumentTheDesktopCannotOpenSaysWhereItIs) {
  platform::setDesktopOpener([](const QString&) { return false; });
  office::Workbook wb;
  wb.sheet(1).setText(1, 1, "Список");
  const QString saved = dir.filePath("Список.xlsx");
  // Saving counts as success even when the opener refuses; the user learns the path from the
  // message.
  EXPECT_TRUE(outputWorkbook(wb, saved, false));
  platform::setDesktopOpener(nullptr);
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_EQ(dlg.messages(),
            QStringList{QString::fromUtf8(kNotOpenedMessage) + QDir::toNativeSeparators(saved)});
}

// runWriter turns an exception into a message and a false result. A WriterError keeps its own
// number, 9 here, and the std::runtime_error is reported as 5 with its what() text. The run
// without an exception adds no message, so four runs leave three.
TEST(WriterFrame, RunWriterReportsEveryKindOfFailure) {
  ScriptedDialogs dlg;
  EXPECT_TRUE(runWriter([] {}));
  EXPECT_FALSE(
      runWriter([] { throw WriterError(9, "Индекс выходит за пределы допустимого диапазона"); }));
  EXPECT_FALSE(runWriter([] {
    office::Workbook wb;
    // Rows count from 1, so the workbook refuses row 0 with an exception, which is reported as
    // 1004 with the cell's position.
    wb.sheet(1).setText(0, 1, "строка 0");
  }));
  frmWait::get().start("Стартовый протокол");
  EXPECT_FALSE(runWriter([] { throw std::runtime_error("boom"); }));
  EXPECT_EQ(frmWait::loaded(), nullptr);  // the clean-up closed it
  const QStringList m = dlg.messages();
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(m[0], "Ошибка 9.Индекс выходит за пределы допустимого диапазона");
  EXPECT_TRUE(m[1].startsWith("Ошибка 1004.cell (0, 1)"));
  EXPECT_EQ(m[2], "Ошибка 5.boom");
}
