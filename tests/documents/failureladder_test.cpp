// Every writer answers a failure the same way: the progress window closed,
// one message, and the run Failed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "core/app.h"
#include "documents/cards/cardframe.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writererror.h"
#include "documents/judges/artistic.h"
#include "documents/judges/certificate.h"
#include "documents/judges/judgeslist.h"
#include "documents/lists/artistic.h"
#include "documents/lists/entrylist.h"
#include "documents/lists/startprot.h"
#include "documents/programme/artistic.h"
#include "documents/programme/eventinfo.h"
#include "documents/programme/eventprog.h"
#include "documents/programme/teampresentation.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "documents/scoresheets/aerobics.h"
#include "documents/scoresheets/aesthetic.h"
#include "documents/scoresheets/artistic.h"
#include "documents/scoresheets/fitness.h"
#include "documents/scoresheets/kata.h"
#include "documents/scoresheets/rhythmic.h"
#include "everydocument.h"
#include "office/document.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fulldisk.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Holds two sets of data in one database: a tiny event with a single entry, and the full
// competition for the writers that need judges, a certain discipline or an artistic day.
struct FailureLadder : ::testing::Test {
  support::Builder b;
  // The order of declaration matters: members are initialised in it, and each node is made from
  // the one before, starting from the builder above.
  support::Node ev, day, group, flow;
  // Beside it, a group of every discipline and an artistic day.
  look::Competition comp;
  QTemporaryDir dir;

  FailureLadder()
      : ev(b.event(S("Кубок"), {{"EVENT_START", S("12.03.2021")},
                                {"EVENT_END", S("12.03.2021")},
                                {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"))),
        group(day.group(S("10:00-11:00 Группа: Юниорки"))),
        flow(group.flow(S("Поток 1"))) {
    flow.girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}});
    // Has to come before the release on the next line, as it adds to the same builder. Two entries
    // per group are enough, since no document is meant to be finished.
    comp = look::buildCompetition(b, 2, false);
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    // The options and the list of opened documents are global, so what an earlier test left there
    // is cleared.
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  // Unloads a progress window that a failed case may have left, so that it doesn't reach the next
  // test.
  ~FailureLadder() override {
    frmWait::unload();
    core::closeDb();
  }
  // A file in a folder that is not there: every save fails.
  QString missing(const char* name) const { return dir.filePath(S("нет/") + S(name)); }
  // Points at the flow of the tiny event, not at a day; a writer that needs more than that event
  // has gets another key from its case.
  WriterJob eventJob(const char* name) const {
    WriterJob j;
    j.nodeKey = flow.key;
    j.toPDF = false;
    j.language = 0;
    j.docFileName = missing(name);
    return j;
  }
  // The summary protocol of the competition's group of `what`, its
  // options given.
  SummaryJob summaryJob(const char* what) const {
    // Looks the name up in both lists. The names are those buildCompetition gives its groups; an
    // unknown one leaves both keys empty, and the writer would then fail for another reason than
    // the missing folder.
    SummaryJob j;
    for (const look::Competition::Group& g : comp.groups)
      if (g.what == S(what)) {
        j.groupKey = g.key;
        j.eventKey = comp.event;
      }
    for (const look::Competition::Group& g : comp.artGroups)
      if (g.what == S(what)) {
        j.groupKey = g.key;
        j.eventKey = comp.artEvent;
      }
    j.options = DocOptions{};
    j.language = 0;
    j.docFileName = missing("Протокол.xlsx");
    return j;
  }
  ArtDayJob artDayJob(const char* name) const {
    ArtDayJob j;
    j.dayKey = comp.artDay;
    j.docFileName = missing(name);
    return j;
  }
};

}  // namespace

// Goes through a table of writers, each with a failure arranged for it, and makes the same four
// checks after each. The failure is a target folder that doesn't exist, a fill that throws, an
// entry key that isn't there or a full disk.
TEST_F(FailureLadder, EveryWriterClosesItsProgressShowsOneMessageAndFails) {
  // The first parameter is generic so that the same helper fits a workbook's fill and a
  // document's.
  const auto failing = [](const char* what) {
    return [what](auto&, Progress&) { throw WriterError(9, S(what)); };
  };
  // The card writers of the card button, on the competition's event.
  const auto card = [&](bool (*writer)(data::Database&, const QString&, const cards::CardSheet&,
                                       QWidget*)) {
    // `writer` is captured by value because the returned function outlives this call. The card
    // writers return a bool, turned here into the result the table compares.
    return [this, writer] {
      cards::CardSheet sheet;
      sheet.name = S("Анна");
      return writer(core::db(), comp.event, sheet, nullptr) ? RunResult::Done : RunResult::Failed;
    };
  };
  // One row of the table. The two defaults suit the writers that ask nothing and fail without help
  // from the disk.
  struct Case {
    const char* writer;
    std::function<RunResult()> run;
    // Questions the writer asks first, each answered Yes.
    int questions = 0;
    // The injected failure is a full disk: no file grows past 512 bytes.
    bool fullDisk = false;
  };
  const Case cases[] = {
      {"EventInfo", [&] { return EventInfo(eventJob("Инфо.docx")); }},
      {"EventProg", [&] { return EventProg(eventJob("Программа.xlsx")); }},
      {"ListOfGirls", [&] { return ListOfGirls(eventJob("Список.xlsx")); }},
      {"JudgesTeam_", [&] { return JudgesTeam_(eventJob("Судьи.xlsx")); }},
      {"rhythmicSummary",
       [&] {
         // Built by hand, since summaryJob searches only the competition's groups and this one
         // belongs to the tiny event.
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
         // The folder exists here, unlike in the cases above, so the throwing fill is the only
         // cause of failure.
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
         // An unsaved document has a plain file name and no path, so a missing folder couldn't
         // make it fail.
         return runDocument({.output = DocumentRun::Output::Unsaved,
                             .fileName = S("Выгрузка.xlsx"),
                             .progressTitle = S("Выгрузка"),
                             .fill = failing("в выгрузке")});
       }},
      {"a card whose layout fails",
       [&] {
         // The layout callback throws, so the failure comes from inside the card's own frame and
         // not from saving.
         const bool opened = cards::writeCard(core::db(), ev.key, S("Анна"),
                                              [](office::Document&, const EventTexts&, Progress&) {
                                                throw WriterError(9, S("в карточке"));
                                              });
         return opened ? RunResult::Done : RunResult::Failed;
       }},
      {"StartProt", [&] { return StartProt(eventJob("Старт.xlsx"), false); }},
      {"JudgesTeam",
       [&] {
         WriterJob j = eventJob("Бригада.docx");
         j.nodeKey = comp.day;  // the event with judges
         return JudgesTeam(j);
       }},
      {"ART_StartProt", [&] { return ART_StartProt(artDayJob("Старт.xlsx")); }},
      {"ART_JudgesProt", [&] { return ART_JudgesProt(artDayJob("Судьи.xlsx")); }},
      {"ART_EventProg", [&] { return ART_EventProg(artDayJob("Программа.xlsx")); }},
      {"fitnessSummary", [&] { return fitnessSummary(summaryJob("fitness")); }},
      {"aestheticSummary", [&] { return aestheticSummary(summaryJob("aesthetic")); }},
      {"aerobicsSummary", [&] { return aerobicsSummary(summaryJob("aerobics")); }},
      {"kataSummary", [&] { return kataSummary(summaryJob("kata")); }},
      {"artisticSummary", [&] { return artisticSummary(summaryJob("artistic-women")); }},
      {"GroupPredst, an entry that is not there",
       [&] {
         // The group is real and only the entry key is wrong. summaryJob serves here just to find
         // the group's key.
         PresentationJob j;
         j.girlKeys = {S("999G")};
         j.groupKey = summaryJob("rhythmic-teams").groupKey;
         j.language = 0;
         return GroupPredst(j);
       },
       1},
      {"CardToWord", card(&cards::CardToWord), 0, true},
      {"OFP_CardToWord", card(&cards::OFP_CardToWord), 0, true},
      {"EST_CardToWord", card(&cards::EST_CardToWord), 0, true},
      {"AER_CardToWord", card(&cards::AER_CardToWord), 0, true},
      {"KAT_CardToWord", card(&cards::KAT_CardToWord), 0, true},
      {"writeRhythmicSheet", [] { return scoresheets::writeRhythmicSheet({}, S("Анна"), nullptr); },
       1, true},
      {"writeFitnessPanelSheet",
       [] { return scoresheets::writeFitnessPanelSheet({}, S("Анна"), nullptr); }, 1, true},
      {"writeAestheticPanelSheet",
       [] { return scoresheets::writeAestheticPanelSheet({}, S("Анна"), nullptr); }, 1, true},
      {"writeAerobicsPanelSheet",
       [] { return scoresheets::writeAerobicsPanelSheet({}, S("Анна"), nullptr); }, 1, true},
      {"writeKataPanelSheet",
       [] { return scoresheets::writeKataPanelSheet({}, S("Анна"), nullptr); }, 1, true},
      {"writeArtisticPanelSheet",
       [] { return scoresheets::writeArtisticPanelSheet({}, S("Анна"), nullptr); }, 1, true},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so the count of messages starts from zero.
    platform::ScriptedDialogs dlg;
    ScriptedDocDialogs docDialogs;  // the start list's day dialog, confirmed as loaded
    // The answers are queued before the run. A question left without its Yes could end the writer
    // before it reaches the failure under test.
    for (int q = 0; q < c.questions; ++q) dlg.answer(platform::Answer::Yes);
    RunResult result;
    {
      // The inner block ends the disk limit before the checks, so that their output isn't held to
      // 512 bytes as well.
      std::optional<support::FullDisk> full;
      if (c.fullDisk) full.emplace(512);
      result = c.run();
    }
    EXPECT_EQ(result, RunResult::Failed) << c.writer;
    // No progress window may be left loaded, even though the writer broke off halfway.
    EXPECT_EQ(frmWait::loaded(), nullptr) << c.writer;
    // Questions count as messages too: a score sheet asks one and reports one failure, which makes
    // two.
    EXPECT_EQ(dlg.messages().size(), 1 + c.questions)
        << c.writer << ": " << dlg.messages().join(u'\n').toStdString();
    // The list isn't cleared between cases, so a document opened by one case shows up in the later
    // ones as well; the first writer named is the one to look at.
    EXPECT_TRUE(platform::openedDocuments().isEmpty()) << c.writer;
  }
}
