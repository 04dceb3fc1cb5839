// The report program in-process: its command line checks, its dispatch to
// the main program's writers, cancels and refusals, and its exit codes.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "office/sheetreader.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "reportprog/reportprog.h"
#include "support/builder.h"
#include "support/zipfile.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Every filled cell of a saved workbook as "sheet!row,col=text" lines.
QString cellsOf(const QString& path) {
  office::SheetReader r;
  if (!r.open(path).message.isEmpty()) return QStringLiteral("unreadable ") + path;
  QString out;
  for (int s = 1; s <= r.sheetCount(); ++s) {
    out += r.sheetName(s) + u'\n';
    for (int row = 1; row <= r.lastRow(s); ++row)
      for (int col = 1; col <= r.lastColumn(s); ++col)
        if (!r.isEmpty(s, row, col))
          out += QStringLiteral("%1,%2=%3\n").arg(row).arg(col).arg(r.displayText(s, row, col));
  }
  return out;
}

// Whether sheet XML hides column `col` (1-based).
bool columnHidden(const QByteArray& sheetXml, int col) {
  static const QRegularExpression re(
      QStringLiteral(R"re(<col min="(\d+)" max="(\d+)"([^>]*)/>)re"));
  for (const auto& m : re.globalMatch(QString::fromUtf8(sheetXml)))
    if (m.captured(1).toInt() <= col && col <= m.captured(2).toInt())
      return m.captured(3).contains(QLatin1String(R"(hidden="1")"));
  return false;
}

struct ReportProgram : ::testing::Test {
  QTemporaryDir dir;
  QByteArray oldDataDir = qgetenv("TARVEX_DATA_DIR");
  std::unique_ptr<support::Builder> b = builderIn(dir);
  support::Node ev, other, day;
  support::Node rhythmic, fitness, aesthetic, aerobics, kata, artistic, mixed, foreign;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  // The database file where the program looks for it.
  static std::unique_ptr<support::Builder> builderIn(const QTemporaryDir& dir) {
    qputenv("TARVEX_DATA_DIR", dir.filePath(QStringLiteral("data")).toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    return std::make_unique<support::Builder>(core::defaultDbPath());
  }
  static data::FieldValues artFields() {
    return {{"FLOW_ART_MAN", false},
            {"FLOW_ART_GRADE_NUMBER", 4},
            {"FLOW_ART_GRADE_NAME", S("1 разряд")},
            {"FLOW_ART_AGE_NAME", S("Юниорки (13-15 лет)")},
            {"FLOW_ART_AGE_NUMBER", 3},
            {"FLOW_ART_TYPE", true},
            {"FLOW_AGE_FROM", S("2009")},
            {"FLOW_AGE_TO", S("2011")}};
  }

  ReportProgram()
      : ev(b->event(S("Кубок города"), {{"EVENT_START", S("12.03.2021")},
                                        {"EVENT_END", S("14.03.2021")},
                                        {"EVENT_CITY", S("Тверь")},
                                        {"EVENT_LOGO_PRINT", 0}})),
        other(b->event(S("Другой турнир"))),
        day(ev.day(S("1-й день"))),
        rhythmic(day.group(S("09:00-10:00 Группа: Юниорки"), Sport::Rhythmic)),
        fitness(day.group(S("10:00-11:00 Группа: ОФП"), Sport::Fitness,
                          {{"FLOW_OFP_N", 1}, {"FLOW_OFP_EX1", S("Прыжок")}})),
        aesthetic(day.group(S("11:00-12:00 Группа: Эстетика"), Sport::Aesthetic)),
        aerobics(day.group(S("12:00-13:00 Группа: Аэробика"), Sport::Aerobics,
                           {{"FLOW_AER_CAT", 0},
                            {"FLOW_AER_SEX", 1},
                            {"FLOW_AER_AGE", 0},
                            {"FLOW_AER_YEAR", S("2012-2013")}})),
        kata(day.group(S("13:00-14:00 Группа: Ката"), Sport::Kata,
                       {{"FLOW_KAT_EX", 2}, {"FLOW_KAT_NAME", S("ЮНОШИ 12-13 лет")}})),
        artistic(day.group(S("14:00-15:00 Группа: Юниорки"), Sport::Artistic, artFields())),
        mixed(day.group(S("15:00-16:00 Группа: Смешанная"), Sport::Artistic,
                        support::overlay(artFields(), {{"FLOW_ART_AGE_NUMBER", 11}}))),
        foreign(other.day(S("1-й день")).group(S("09:00-10:00 Группа: Чужая"), Sport::Rhythmic)) {
    rhythmic.flow(S("Поток"))
        .girl(S("Анна"), 1, {{"GIRL_RESULT", 25.5}, {"GIRL_POS", 1}, {"GIRL_RESULT_V3", 12.75}});
    fitness.flow(S("Поток"))
        .girl(S("Борис"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}, {"GIRL_RESULT_OFP1", 9.5}});
    aesthetic.flow(S("Поток")).girl(S("Команда"), 1, {{"GIRL_RESULT", 17.2}, {"GIRL_POS", 1}});
    aerobics.flow(S("Поток"))
        .girl(S("Вера"), 1, {{"GIRL_RESULT", 10.0}, {"GIRL_POS", 1}, {"GIRL_RESULT_AER", 10.0}});
    kata.flow(S("Поток")).girl(S("Глеб"), 1, {{"GIRL_KAT_1_2_RES", 48.7}, {"GIRL_POS", 1}});
    artistic.flow(S("Поток"))
        .girl(S("Дарья"), 1,
              {{"GIRL_RESULT", 50.5},
               {"GIRL_POS", 1},
               {"GIRL_RESULT_V1", 13.466},
               {"GIRL_POS_V1", 1}});
    mixed.flow(S("Поток")).girl(S("Елена"), 1, {{"GIRL_RESULT", 40.0}, {"GIRL_POS", 1}});
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~ReportProgram() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
    qputenv("TARVEX_DATA_DIR", oldDataDir);
  }

  static QStringList line(const support::Node& g, const support::Node& e) {
    return {g.key + u'|' + e.key + u'|'};
  }
  QString file(const QString& name) const { return dir.filePath(name + S(".xlsx")); }
};

}  // namespace

// Each discipline's protocol, made by the report program, holds the same
// cells as the one the main program's writer makes for that group.
TEST_F(ReportProgram, EachDisciplineWritesWhatTheMainProgramWrites) {
  struct Case {
    const char* name;
    const support::Node* group;
    std::function<RunResult(const SummaryJob&)> writer;
    QString entry;
  };
  const Case cases[] = {
      {"rhythmic", &rhythmic, rhythmicSummary, S("Анна")},
      {"fitness", &fitness, fitnessSummary, S("Борис")},
      {"aesthetic", &aesthetic, aestheticSummary, S("Команда")},
      {"aerobics", &aerobics, aerobicsSummary, S("Вера")},
      {"kata", &kata, kataSummary, S("Глеб")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString mine = file(S("report-") + S(c.name)), main = file(S("main-") + S(c.name));
    docDlg.ok();
    dlg.answerFile(mine);
    EXPECT_EQ(reportprog::run(line(*c.group, ev)), 0) << dlg.messages().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(mine));
    if (c.group == &rhythmic) {
      // The apparatus pictures of the header row come along.
      QFile f(mine);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(f.readAll().contains("xl/media/"));
    }
    docDlg.ok();
    dlg.answerFile(main);
    SummaryJob job;
    job.groupKey = c.group->key;
    job.eventKey = ev.key;
    EXPECT_EQ(c.writer(job), RunResult::Done);
    EXPECT_EQ(cellsOf(mine), cellsOf(main));
    EXPECT_TRUE(cellsOf(mine).contains(c.entry)) << cellsOf(mine).toStdString();
    core::closeDb();
  }

  // Artistic: one writer, three decimals in both programs.
  const QString mine = file(S("report-art")), main = file(S("main-art"));
  docDlg.ok();
  dlg.answerFile(mine);
  EXPECT_EQ(reportprog::run(line(artistic, ev)), 0) << dlg.messages().join(u'\n').toStdString();
  ArtSummaryJob job;
  job.groupKey = artistic.key;
  job.eventKey = ev.key;
  job.kind = kArtBoth;
  job.docFileName = main;
  EXPECT_EQ(artSummary(job), RunResult::Done);
  EXPECT_EQ(cellsOf(mine), cellsOf(main));
  EXPECT_TRUE(cellsOf(mine).contains(S("=13.466\n"))) << cellsOf(mine).toStdString();
  // Only read: the file is untouched by the run's connection.
  EXPECT_TRUE(core::db().readOnly());
}

// The aerobics protocol's columns "Город, клуб" (C) and "Тренер" (D) follow
// the options dialog in both programs: the report program has no selected
// aerobics group, the main program has. The whole sheet is compared, so
// hidden columns, widths and merges count as much as the texts.
TEST_F(ReportProgram, AerobicsColumnsFollowTheDialogInBothPrograms) {
  aerobics.flow(S("Поток 2"))
      .girl(S("Галина"), 2,
            {{"GIRL_RESULT", 9.0},
             {"GIRL_POS", 2},
             {"GIRL_RESULT_AER", 9.0},
             {"GIRL_CITY", S("Тверь")},
             {"GIRL_TEAM", S("Олимп")},
             {"GIRL_COACH", S("Петрова")}});
  struct Case {
    const char* name;
    bool ticked;  // false: both boxes cleared by the user
  };
  for (const Case& c : {Case{"defaults", true}, Case{"cleared", false}, Case{"again", true}}) {
    SCOPED_TRACE(c.name);
    auto answer = [&] {
      ScriptedDocDialogs::Answer a;
      a.set = [&](QDialog& d) {
        auto& f = static_cast<frmDocFormat&>(d);
        // "again": the user ticks the boxes the last run cleared.
        for (QCheckBox* box : f.Check3)
          if (!c.ticked || QLatin1String(c.name) == QLatin1String("again"))
            box->setChecked(c.ticked);
      };
      docDlg.answer(a);
    };
    const QString mine = file(S("report-aer-") + S(c.name));
    const QString main = file(S("main-aer-") + S(c.name));
    core::state().AER = false;  // nothing selected in the report program
    answer();
    dlg.answerFile(mine);
    ASSERT_EQ(reportprog::run(line(aerobics, ev)), 0) << dlg.messages().join(u'\n').toStdString();
    core::state().AER = true;  // the group selected in the main program
    answer();
    dlg.answerFile(main);
    SummaryJob job;
    job.groupKey = aerobics.key;
    job.eventKey = ev.key;
    ASSERT_EQ(aerobicsSummary(job), RunResult::Done);
    core::state().AER = false;
    core::closeDb();

    const QString member = S("xl/worksheets/sheet1.xml");
    const QByteArray sheet = support::zipEntry(mine, member);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet, support::zipEntry(main, member));
    // Columns C and D: shown unless cleared; their cells keep the texts.
    EXPECT_EQ(columnHidden(sheet, 3), !c.ticked);
    EXPECT_EQ(columnHidden(sheet, 4), !c.ticked);
    EXPECT_TRUE(cellsOf(mine).contains(S("Петрова"))) << cellsOf(mine).toStdString();
  }
}

TEST_F(ReportProgram, CancelAtEachDialogMakesNoFileAndEndsWithZero) {
  // Options dialog, then the save dialog of a rhythmic group.
  docDlg.cancel();
  EXPECT_EQ(reportprog::run(line(rhythmic, ev)), 0);
  core::closeDb();
  docDlg.ok();  // no file answered: the save dialog is cancelled
  EXPECT_EQ(reportprog::run(line(rhythmic, ev)), 0);
  core::closeDb();
  // Kind dialog, then the save dialog of an artistic group.
  docDlg.cancel();
  EXPECT_EQ(reportprog::run(line(artistic, ev)), 0);
  core::closeDb();
  docDlg.ok();
  EXPECT_EQ(reportprog::run(line(artistic, ev)), 0);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'\n').toStdString();
  const QStringList docs = QDir(dir.filePath(S("data"))).entryList({S("*.xlsx"), S("*.pdf")});
  EXPECT_TRUE(docs.isEmpty()) << docs.join(u' ').toStdString();
}

TEST_F(ReportProgram, MixedGroupIsRefusedBeforeAnyDialog) {
  EXPECT_EQ(reportprog::run(line(mixed, ev)), 1);
  EXPECT_EQ(dlg.messages(), QStringList{S(kArtMixedMessage)});
  EXPECT_TRUE(docDlg.shown().empty());
}

TEST_F(ReportProgram, CommandLines) {
  struct Case {
    QString line;
    int code;
    const char* inMessage;  // nullptr: no message
  };
  const Case cases[] = {
      {QString(), 0, nullptr},     {S("12F"), 1, "соревнования"},
      {S("12F|3R|"), 1, "12F"},    {S("*|3R|"), 1, "*"},
      {S("12S|3R|"), 1, "12S"},    {S("12F|3R*|"), 1, "3R*"},
      {S("12F|\"3R|"), 1, "\"3R"}, {foreign.key + u'|' + ev.key + u'|', 1, "не найдена"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    dlg.clear();
    EXPECT_EQ(reportprog::run(c.line.isEmpty() ? QStringList{} : QStringList{c.line}), c.code);
    if (!c.inMessage) {
      EXPECT_TRUE(dlg.messages().isEmpty());
    } else {
      ASSERT_EQ(dlg.messages().size(), 1);
      EXPECT_TRUE(dlg.messages()[0].contains(S(c.inMessage))) << dlg.messages()[0].toStdString();
    }
    EXPECT_TRUE(docDlg.shown().empty());
    core::closeDb();
  }

  // A key of 100,000 characters: the box shows its beginning, cut.
  dlg.clear();
  EXPECT_EQ(reportprog::run({QString(100000, u'7') + S("X|") + ev.key + u'|'}), 1);
  ASSERT_EQ(dlg.messages().size(), 1);
  EXPECT_EQ(dlg.messages()[0], S("Неверный ключ группы: \"") + QString(277, u'7') + QChar(0x2026));

  reportprog::Job job;
  EXPECT_TRUE(reportprog::parseCommandLine(S("12F|3R|"), job));
  EXPECT_EQ(job.groupKey, S("12F"));
  EXPECT_EQ(job.eventKey, S("3R"));
  EXPECT_FALSE(reportprog::parseCommandLine(S("12F"), job));
  EXPECT_FALSE(reportprog::parseCommandLine(QString(), job));
}

// The main program saves while the report program fills its workbook: the
// report program holds no read open, so the save goes through at once.
TEST_F(ReportProgram, MainProgramSavesWhileTheWorkbookIsFilled) {
  for (int k = 2; k <= 40; ++k)
    rhythmic.flow(S("Поток ") + QString::number(k))
        .girl(S("Участница ") + QString::number(k), k, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", k}});
  qint64 savedInMs = -1;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const frmWait* w = frmWait::loaded();
    if (!w || !w->isVisible() || savedInMs >= 0) return;
    QElapsedTimer t;
    t.start();
    b->judge(ev.key, S("Судья"), 1);
    savedInMs = t.elapsed();
  });
  poll.start();
  docDlg.ok();
  dlg.answerFile(file(S("busy")));
  EXPECT_EQ(reportprog::run(line(rhythmic, ev)), 0);
  poll.stop();
  ASSERT_GE(savedInMs, 0) << "no save while the progress window was shown";
  EXPECT_LT(savedInMs, 1000);
}
