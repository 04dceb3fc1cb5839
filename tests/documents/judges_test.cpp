// The judges' panel certificate read back from the saved .docx, its
// position repair, and the judges' list workbook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <utility>

#include "core/app.h"
#include "data/records.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/judges/certificate.h"
#include "documents/judges/judgeslist.h"
#include "office/document.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/docxread.h"
#include "support/references.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each test gets a fresh database with one event, day, group and flow, and an empty temporary
// directory. Judges are added per test with judge(), then a run is started through job() or
// certificate(), or a writer is called directly with the judges read from the database. The
// members initialise in declaration order, which matters because day is built from ev and flow
// from day.
struct Judges : ::testing::Test {
  support::Builder b;
  support::Node ev, day, flow;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  Judges()
      : ev(b.event(S("Кубок города"), {{"EVENT_CITY", S("Москва")},
                                       {"EVENT_START", S("12.03.2021")},
                                       {"EVENT_END", S("14.03.2021")},
                                       {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"))),
        flow(day.group(S("10:00-11:00 Группа: Юниорки")).flow(S("Поток 1"))) {
    // The database goes to the program here, yet b stays in use: judge() goes on adding rows
    // through it, and the runs find them in core::db(). Language, options and the list of opened
    // documents are shared by the whole process, so they are reset before each test.
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~Judges() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // The role sits in the base fields and more is laid over it. The returned id is the row's
  // JUDGE_ID, which the numbering test uses to read the position back.
  qint64 judge(const QString& name, const QVariant& pos, const QString& role,
               const data::FieldValues& more = {}) {
    return b.judge(ev.key, name, pos, support::overlay({{"JUDGE_CATEGORY", role}}, more));
  }
  void setEvent(const data::FieldValues& fields) {
    auto rs = data::rowByKey(core::db(), data::Table::EVENTS, ev.key);
    rs.edit();
    for (const auto& [f, v] : fields) rs.set(f, v);
    rs.update();
  }
  // With toPDF and docFileName both filled in, a run has nothing to ask. Tests that want a
  // question clear one of them: toPDF.reset() for the options, docFileName.clear() for the file
  // dialog.
  WriterJob job(int language) {
    WriterJob j;
    j.nodeKey = flow.key;
    j.toPDF = false;
    j.language = language;
    j.docFileName = dir.filePath(S("Бригада.doc"));
    return j;
  }
  // The job names a .doc, but the run saves a .docx beside it, so that is the name read back. The
  // check is an EXPECT because a function that returns a value can't use ASSERT; a failed run
  // therefore still reaches readDocx, and callers look at d.ok where it matters.
  support::Docx certificate(int language = 0) {
    EXPECT_EQ(JudgesTeam(job(language)), RunResult::Done);
    return support::readDocx(dir.filePath(S("Бригада.docx")));
  }
};

// The body as one line a block: a paragraph's text, or a table's rows with
// their cells joined by "|".
QStringList outline(const support::Docx& d) {
  QStringList out;
  // Empty paragraphs and empty cells are kept, so block indexes in the outline match those of
  // d.body. A judge with a grade and a city but no region reads "Иванов И.|ССВК||Тула".
  for (const support::DocxBlock& blk : d.body) {
    if (!blk.isTable()) {
      out << blk.paragraph.text();
      continue;
    }
    QStringList rows;
    for (const auto& row : blk.table->rows) {
      QStringList cells;
      for (const support::DocxCell& c : row) cells << c.text();
      rows << cells.join(u'|');
    }
    out << S("T[") + rows.join(S(" / ")) + u']';
  }
  return out;
}

// Судья holds numbers 1 and 3 and Главный секретарь holds 2, so the lowest number of each role
// puts Судья first, and Сидоров with 3 still stands in that first table. Only Петров has
// JUDGE_SIGN, so he alone appears again in the table of signatures.
TEST_F(Judges, RolesByLowestNumberEachWithItsTableThenTheSignatures) {
  judge(S("Иванов И."), 1, S("Судья"), {{"JUDGE_GRADE", S("ССВК")}, {"JUDGE_CITY", S("Тула")}});
  judge(S("Петров П."), 2, S("Главный секретарь"),
        {{"JUDGE_GRADE", S("СС 1 кат.")}, {"JUDGE_REGION", S("Тульская")}, {"JUDGE_SIGN", true}});
  judge(S("Сидоров С."), 3, S("Судья"), {{"JUDGE_REGION", S("Орловская")}});
  const support::Docx d = certificate();
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  const QString title = S("Справка о составе и квалификации главной судейской коллегии");
  EXPECT_EQ(
      outline(d),
      (QStringList{
          S("Кубок города"), S("T[12.03.2021 - 14.03.2021|Москва]"), QString(), title, S("Судья"),
          S("T[Иванов И.|ССВК||Тула / Сидоров С.||Орловская|]"), QString(), S("Главный секретарь"),
          S("T[Петров П.|СС 1 кат.|Тульская|]"), QString(), QString(), QString(),
          S("T[\nГлавный секретарь|______________|Петров П.|СС 1 кат.|Тульская|]"), QString()}));
  EXPECT_EQ(d.marginLeft, 567);  // 1 cm
  const auto tables = d.tables();
  ASSERT_EQ(tables.size(), 4u);
  EXPECT_EQ(tables[0]->grid, (std::vector<int>{5000, 5000}));
  // The judges' tables fill the text width (1 cm and 1.5 cm margins), no
  // column narrower than its longest word.
  for (int t : {1, 3}) {
    // Column widths are in twentieths of a point: 595.3 - 28.35 - 42.52 = 524.43 points, or
    // 10488.6 units. The tolerance of 8 leaves room for rounding each column to a whole number.
    // Table 1 is the first role's, table 3 the signatures'.
    int total = 0;
    for (int w : tables[size_t(t)]->grid) total += w;
    EXPECT_NEAR(total, (595.3 - 28.35 - 42.52) * 20, 8) << t;
  }
  for (const auto* t : tables) EXPECT_EQ(t->borders.value(S("insideH")), S("nil"));
  EXPECT_EQ(tables[0]->rows[0][1].paragraphs[0].align, S("right"));
  // Filled cells sit at the bottom; an empty field leaves its cell as made.
  EXPECT_EQ(tables[1]->rows[0][0].vAlign, S("bottom"));
  // Column 2 is the region, which Иванов lacks.
  EXPECT_EQ(tables[1]->rows[0][2].vAlign, QString());
  for (const auto& c : tables[3]->rows[0]) EXPECT_EQ(c.vAlign, S("bottom"));

  const auto run = [&](size_t block) { return d.body[block].paragraph.runs.at(0); };
  EXPECT_EQ(run(0).font, S("Times New Roman"));
  EXPECT_EQ(run(0).size, 16);
  EXPECT_FALSE(run(0).bold);
  EXPECT_EQ(d.body[0].paragraph.align, S("center"));
  EXPECT_EQ(run(3).size, 14);
  EXPECT_TRUE(run(3).bold);
  EXPECT_EQ(run(4).size, 12);
  EXPECT_TRUE(run(4).bold);
  EXPECT_EQ(d.body[4].paragraph.align, S("center"));
  const support::DocxRun cellRun = tables[1]->rows[0][0].paragraphs[0].runs.at(0);
  EXPECT_EQ(cellRun.font, S("Times New Roman"));
  EXPECT_EQ(cellRun.size, 12);
  EXPECT_FALSE(cellRun.bold);
  EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath(S("Бригада.docx"))});
}

TEST_F(Judges, RolesAreValuesLetterCaseCountsAndAnyNumberOfThem) {
  // Equal numbers of one role share a heading; texts that would be
  // patterns are roles like any other; a judge imported without role or
  // name is listed with empty texts.
  judge(S("А"), 1, S("#1"));
  judge(S("Б"), 1, S("#1"));
  judge(S("В"), 2, S("[A]"));
  judge(S("Г"), 3, S("судья"));
  judge(S("Д"), 4, S("Судья"));
  judge(S("Е"), 5, S("100%_"));
  b.judge(ev.key, QString(), 6, {{"JUDGE_CATEGORY", QVariant()}});
  QStringList headings;
  const QStringList o = outline(certificate());
  // From block 4 on, each role takes three blocks: heading, table, empty paragraph. Role r
  // therefore has its heading at 4 + 3r and its table at 5 + 3r, so the sixth role (r = 5) is at
  // 19 and 20. value() gives an empty string past the end, so a short document fails the
  // comparison instead of crashing.
  for (int r = 0; r < 6; ++r) headings << o.value(4 + 3 * r) << o.value(5 + 3 * r);
  EXPECT_EQ(headings, (QStringList{S("#1"), S("T[А||| / Б|||]"), S("[A]"), S("T[В|||]"), S("судья"),
                                   S("T[Г|||]"), S("Судья"), S("T[Д|||]"), S("100%_"), S("T[Е|||]"),
                                   QString(), S("T[|||]")}));

  // More than a hundred roles.
  for (int i = 0; i < 110; ++i) judge(S("Судья ") + QString::number(i), 10 + i, QString::number(i));
  // The six roles above, counting the empty one, and 110 new ones named "0" to "109" make 116.
  EXPECT_EQ(panelRoles(panelJudges(core::db(), ev.key)).size(), 116);
}

// A missing number and a 0 both count as unnumbered. The highest number is 5, so Б and В get 6 and
// 7 in the order they were entered.
TEST_F(Judges, UnnumberedJudgesGetTheNumbersAfterTheHighest) {
  const qint64 a = judge(S("А"), 2, S("Судья"));
  const qint64 nul = judge(S("Б"), QVariant(), S("Судья"));
  const qint64 zero = judge(S("В"), 0, S("Секретарь"));
  const qint64 five = judge(S("Г"), 5, S("Судья"));
  const auto posOf = [](qint64 id) {
    return core::db()
        .first(data::Table::JUDGES, data::Where(S("JUDGE_ID = ?"), {id}))
        ->integer("JUDGE_POS");
  };
  // The run itself writes the new numbers to the database, so the positions are read only after
  // it. The panel is then sorted by them: Судья lists 2, 5, 6, and Секретарь with 7 comes second.
  const QStringList o = outline(certificate());
  EXPECT_EQ(posOf(a), 2);
  EXPECT_EQ(posOf(nul), 6);
  EXPECT_EQ(posOf(zero), 7);
  EXPECT_EQ(posOf(five), 5);
  EXPECT_EQ(o[4], S("Судья"));
  EXPECT_EQ(o[5], S("T[А||| / Г||| / Б|||]"));
  EXPECT_EQ(o[7], S("Секретарь"));
  // Numbered judges stay as they are; another event is untouched.
  const auto other = b.event(S("Другое"));
  b.judge(other.key, S("Ж"), QVariant());
  EXPECT_EQ(repairJudgePositions(core::db(), ev.key), 0);
  EXPECT_EQ(core::db().count(data::Table::JUDGES, data::Where::isNull("JUDGE_POS")), 1);
}

// A language without a title, such as 7, still leaves an empty paragraph in its place, so the
// first role stays at block 4 in each case.
TEST_F(Judges, TitleByLanguageDatesAndTheProposedName) {
  judge(S("А"), 1, S("Судья"));
  const struct {
    int language;
    const char* title;
  } titles[] = {
      {1, "Довідка про склад та кваліфікацію головної суддівської колегії"},
      {2, "Certificate of the composition and qualifications of the main panel of judges"},
      {7, ""}};
  for (const auto& c : titles) {
    const support::Docx d = certificate(c.language);
    EXPECT_EQ(d.body[3].paragraph.text(), S(c.title)) << c.language;
    EXPECT_EQ(d.body[4].paragraph.text(), S("Судья"));
  }

  QTemporaryDir data;
  // This variable belongs to the process and points into a directory that is deleted when the test
  // ends, so it is unset again below.
  qputenv("TARVEX_DATA_DIR", data.path().toUtf8());
  const struct {
    QVariant start, end;
    const char* dates;
  } cases[] = {{S("12.03.2021"), S("12.03.2021"), "12.03.2021"},
               {QVariant(), S("14.03.2021"), " - 14.03.2021"},
               {S("12.03.2021"), QVariant(), "12.03.2021 - "},
               {QVariant(), QVariant(), ""}};
  for (const auto& c : cases) {
    setEvent({{"EVENT_START", c.start}, {"EVENT_END", c.end}});
    WriterJob j = job(0);
    j.docFileName.clear();
    dlg.answerFile(dir.filePath(S("Бригада.docx")));
    EXPECT_EQ(JudgesTeam(j), RunResult::Done);
    // Equal dates collapse into one, while a missing date keeps the dash: with no start the range
    // is " - 14.03.2021", which leaves two spaces after "бригада" in the proposed name. With
    // neither date the name ends in a space.
    EXPECT_EQ(dlg.shown().back().path,
              core::documentsDir() + S("/Судейская бригада ") + S(c.dates));
    const support::Docx d = support::readDocx(dir.filePath(S("Бригада.docx")));
    EXPECT_EQ(d.tables()[0]->rows[0][0].text(), S(c.dates));
  }
  qunsetenv("TARVEX_DATA_DIR");
}

// An unset toPDF would leave the options to be asked for, so the empty list of shown option
// dialogs proves that the judges are checked first.
TEST_F(Judges, NoJudgesIsRefusedBeforeAnyDialogAndNoSignerMakesNoTable) {
  WriterJob j = job(0);
  j.toPDF.reset();
  EXPECT_EQ(JudgesTeam(j), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), QStringList{S("Заполните список судей в настройках соревнования!")});
  EXPECT_TRUE(docDlg.shown().empty());
  // A judge of another event does not count.
  b.judge(b.event(S("Другое")).key, S("Ж"), 1, {{"JUDGE_CATEGORY", S("Судья")}});
  EXPECT_EQ(JudgesTeam(j), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages().size(), 2);
  // A job without a node is cancelled silently: the count of messages stays at 2.
  EXPECT_EQ(JudgesTeam(WriterJob{}), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages().size(), 2);

  judge(S("А"), 1, S("Судья"));
  const support::Docx d = certificate();
  EXPECT_EQ(d.tables().size(), 2u);
  // These are the same empty paragraphs that surround the table of signatures when there is a
  // signer, three before it and one after; only the table itself is left out.
  EXPECT_EQ(outline(d).mid(6), (QStringList{QString(), QString(), QString(), QString()}));
}

TEST_F(Judges, ProgressByRoleIndexOnlyWithTwoRolesOrMore) {
  const auto run = [](const std::vector<PanelJudge>& judges) {
    frmWait::unload();
    // The range of 9 is a marker: if it survives, the writer never set a range of its own. Three
    // roles have the indexes 0 to 2, so the maximum becomes 2 and the last step shows 100%. Two
    // judges of one role leave 9 and 0% as they were.
    frmWait::get().setRange(9);
    office::Document doc;
    Progress p;
    writeJudgesTeam(doc, EventTexts{}, 0, judges, p);
    return std::make_pair(frmWait::get().maximum(), frmWait::get().Label2->text());
  };
  PanelJudge a, b, c;
  a.role = S("Главный судья");
  b.role = S("Судья");
  c.role = S("Секретарь");
  EXPECT_EQ(run({a, b, c}), std::make_pair(2, S("100%")));
  EXPECT_EQ(run({a, a}), std::make_pair(9, S("0%")));
}

// ---- the judges' list

TEST_F(Judges, ListInEntryOrderAgainstTheReference) {
  // The numbers 1, 9, 3 are deliberately out of order: sorting by them would put Сидоров before
  // Иванов.
  judge(S("Петров П."), 1, S("Главный судья"),
        {{"JUDGE_CITY", S("Тула")}, {"JUDGE_GRADE", S("ССВК")}});
  judge(S("Иванов И."), 9, S("Судья"), {{"JUDGE_GRADE", S("СС 1 кат.")}});
  judge(S("Сидоров С."), 3, QString(), {{"JUDGE_CITY", S("Орёл")}});
  EventTexts t;
  t.name = S("Кубок города");
  t.range = S("12 марта 2021 - 14 марта 2021");
  office::Workbook wb;
  if (wb.sheetCount() == 0) wb.addSheet();
  Progress p;
  writeJudgesList(wb, t, 0, listedJudges(core::db(), ev.key), p);
  EXPECT_TRUE(
      support::matchesReference(support::dumpWorkbook(wb), "documents/references/judgeslist.txt"));
  // The list counts progress by judge, here three, unlike the certificate, which counts by role.
  EXPECT_EQ(frmWait::get().maximum(), 3);
}

// Notes whether the progress window was ever shown.
struct WaitShown : QObject {
  bool shown = false;
  // A filter on the application sees the events of every object, so the window needn't exist yet
  // when the spy is made.
  WaitShown() { qApp->installEventFilter(this); }
  ~WaitShown() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && qobject_cast<frmWait*>(o)) shown = true;
    // False passes the event on, so watching doesn't change how the window behaves.
    return false;
  }
};

TEST_F(Judges, ListFromTheEventCardShowsNoProgressWindow) {
  judge(S("А"), 1, S("Судья"));
  WriterJob j = job(0);
  j.docFileName = dir.filePath(S("Список.xlsx"));
  for (bool quiet : {false, true}) {
    // The window is already unloaded when the run returns, so whether it was shown can only be
    // noted during the run. A new spy for each pass starts from false.
    WaitShown spy;
    EXPECT_EQ(JudgesTeam_(j, quiet), RunResult::Done);
    EXPECT_EQ(spy.shown, !quiet);
    EXPECT_EQ(frmWait::loaded(), nullptr);
  }
}

// The fixture's event has no judges, and the list is still written and opened, where the
// certificate refuses to run.
TEST_F(Judges, ListOfNoJudgesHoldsTheHeaderAndHeadersFollowTheLanguage) {
  WriterJob j = job(2);
  j.docFileName = dir.filePath(S("Список.xlsx"));
  EXPECT_EQ(JudgesTeam_(j), RunResult::Done);
  EXPECT_EQ(platform::openedDocuments(), QStringList{dir.filePath(S("Список.xlsx"))});
  const struct {
    int language;
    QStringList texts;
  } cases[] = {
      {1, {S("Суддівська бригада"), S("№"), S("Суддя"), S("Місто"), S("Категорія"), S("Посада")}},
      {2, {S("Judges Assignment"), S("№"), S("Judge"), S("City"), S("Category"), S("Function")}},
      {3, {QString(), QString(), QString(), QString(), QString(), QString()}}};
  for (const auto& c : cases) {
    office::Workbook wb;
    if (wb.sheetCount() == 0) wb.addSheet();
    Progress p;
    writeJudgesList(wb, EventTexts{}, c.language, {}, p);
    const office::Sheet& sh = wb.sheet(1);
    // The title is in row 3, column 2, and the headers are in row 5, columns 2 to 6. A last row of
    // 5 means nothing follows them. Language 3 has no texts, but the title cell is still formatted
    // bold.
    QStringList got{sh.text(3, 2)};
    for (int col = 2; col <= 6; ++col) got << sh.text(5, col);
    EXPECT_EQ(got, c.texts) << c.language;
    EXPECT_EQ(sh.lastRow(), 5);
    EXPECT_TRUE(sh.format(3, 2).font.bold);
  }
}

}  // namespace

// The whole document model of the certificate, against its reference: two
// roles, a signer, the fields each line may lack.
TEST_F(Judges, CertificateAgainstTheReference) {
  judge(S("Иванов И."), 1, S("Судья"), {{"JUDGE_GRADE", S("ССВК")}, {"JUDGE_CITY", S("Тула")}});
  judge(S("Петров П."), 2, S("Главный секретарь"),
        {{"JUDGE_GRADE", S("СС 1 кат.")}, {"JUDGE_REGION", S("Тульская")}, {"JUDGE_SIGN", true}});
  judge(S("Сидоров С."), 3, S("Судья"), {{"JUDGE_REGION", S("Орловская")}});
  EventTexts t = eventTexts(eventRow(core::db(), ev.key), false, 0);
  // The place is set by hand and the writer is called directly, so the comparison needs no saved
  // file.
  t.place = S("Москва");
  office::Document doc;
  Progress progress;
  writeJudgesTeam(doc, t, 0, panelJudges(core::db(), ev.key), progress);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        S("documents/references/judgescertificate.txt")));
}
