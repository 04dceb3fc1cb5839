// Every writer answers a failure the same way: the progress window closed,
// one message, and the run Failed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "core/app.h"
#include "documents/cards/cardframe.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writererror.h"
#include "documents/judges/judgeslist.h"
#include "documents/lists/entrylist.h"
#include "documents/programme/eventinfo.h"
#include "documents/programme/eventprog.h"
#include "documents/protocols/rhythmic.h"
#include "office/document.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct FailureLadder : ::testing::Test {
  support::Builder b;
  support::Node ev, day, group, flow;
  QTemporaryDir dir;

  FailureLadder()
      : ev(b.event(S("Кубок"), {{"EVENT_START", S("12.03.2021")},
                                {"EVENT_END", S("12.03.2021")},
                                {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"))),
        group(day.group(S("10:00-11:00 Группа: Юниорки"))),
        flow(group.flow(S("Поток 1"))) {
    flow.girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}});
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~FailureLadder() override {
    frmWait::unload();
    core::closeDb();
  }
  // A file in a folder that is not there: every save fails.
  QString missing(const char* name) const { return dir.filePath(S("нет/") + S(name)); }
  WriterJob eventJob(const char* name) const {
    WriterJob j;
    j.nodeKey = flow.key;
    j.toPDF = false;
    j.language = 0;
    j.docFileName = missing(name);
    return j;
  }
};

}  // namespace

TEST_F(FailureLadder, EveryWriterClosesItsProgressShowsOneMessageAndFails) {
  const auto failing = [](const char* what) {
    return [what](auto&, Progress&) { throw WriterError(9, S(what)); };
  };
  struct Case {
    const char* writer;
    std::function<RunResult()> run;
  };
  const Case cases[] = {
      {"EventInfo", [&] { return EventInfo(eventJob("Инфо.docx")); }},
      {"EventProg", [&] { return EventProg(eventJob("Программа.xlsx")); }},
      {"ListOfGirls", [&] { return ListOfGirls(eventJob("Список.xlsx")); }},
      {"JudgesTeam_", [&] { return JudgesTeam_(eventJob("Судьи.xlsx")); }},
      {"rhythmicSummary",
       [&] {
         SummaryJob j;
         j.groupKey = group.key;
         j.eventKey = ev.key;
         j.options = DocOptions{};
         j.language = 0;
         j.docFileName = missing("Протокол.xlsx");
         return rhythmicSummary(j);
       }},
      {"a workbook whose fill fails",
       [&] {
         return runDocument({.docFileName = dir.filePath(S("Книга.xlsx")),
                             .progressTitle = S("Книга"),
                             .fill = failing("в книге")});
       }},
      {"a document whose fill fails",
       [&] {
         return runDocument({.docFileName = dir.filePath(S("Текст.docx")),
                             .progressTitle = S("Текст"),
                             .fillDocument = failing("в тексте")});
       }},
      {"an export whose fill fails",
       [&] {
         return runDocument({.output = DocumentRun::Output::Unsaved,
                             .fileName = S("Выгрузка.xlsx"),
                             .progressTitle = S("Выгрузка"),
                             .fill = failing("в выгрузке")});
       }},
      {"a card whose layout fails",
       [&] {
         const bool opened = cards::writeCard(
             core::db(), ev.key, S("Анна"),
             [](const cards::EventTexts&, Progress&) -> office::Document {
               throw WriterError(9, S("в карточке"));
             });
         return opened ? RunResult::Done : RunResult::Failed;
       }},
  };
  for (const Case& c : cases) {
    platform::ScriptedDialogs dlg;
    EXPECT_EQ(c.run(), RunResult::Failed) << c.writer;
    EXPECT_EQ(frmWait::loaded(), nullptr) << c.writer;
    EXPECT_EQ(dlg.messages().size(), 1) << c.writer << ": " << dlg.messages().join(u'\n').toStdString();
    EXPECT_TRUE(platform::openedDocuments().isEmpty()) << c.writer;
  }
}
