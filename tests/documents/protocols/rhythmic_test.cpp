// The summary protocol command (node rule, hand-over, dispatch) and the
// rhythmic gymnastics summary protocol, checked on the sheet model
// against reference files and read back from the saved workbook.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writererror.h"
#include "documents/protocols/rhythmic.h"
#include "documents/protocols/summary.h"
#include "documents/register.h"
#include "documents/texts/clearname.h"
#include "office/pagelayout.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/printers.h"
#include "support/references.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A picture of its own colour per Picture7 index, so a test sees which
// one went where.
QByteArray picture(int index) {
  QImage img(8, 8, QImage::Format_RGB32);
  // The hue is ten degrees per index, so 8 gives 80 and 11 gives 110. Indexes 36 apart would share
  // a colour. The picture is a single colour and PNG is lossless, so one pixel is enough to
  // recognise it.
  img.fill(QColor::fromHsv(index * 10 % 360, 200, 200));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Ranks by the overall result and place. The text in colN says which of the leading columns are
// shown.
DocOptions allAround(const QString& colN = S(kDefaultColNText)) {
  DocOptions o;
  o.AllVids = true;
  o.SelRes = S("GIRL_RESULT");
  o.SelPos = S("GIRL_POS");
  o.ColN = parseColN(colN);
  return o;
}
DocOptions oneApparatus(int vid) {
  DocOptions o;
  o.AllVids = false;
  o.SelVid = vid;
  // The apparatus is counted from 0 in the options but from 1 in the field names: vid 3 reads
  // GIRL_RESULT_V4 and GIRL_POS_V4.
  o.SelRes = S("GIRL_RESULT_V") + QString::number(vid + 1);
  o.SelPos = S("GIRL_POS_V") + QString::number(vid + 1);
  return o;
}

// Builds one node of each kind the command can be called on: event, day, a day of type V, group,
// flow, a K item inside the group and a break inside the day. Members are initialised in
// declaration order and later ones hang under earlier ones, so the order must hold.
struct Summary : ::testing::Test {
  support::Builder b;
  support::Node ev, day, results, group, flow, item, brake;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  Summary()
      : ev(b.event(S("Кубок города"), {{"EVENT_START", S("12.03.2021")},
                                       {"EVENT_END", S("14.03.2021")},
                                       {"EVENT_LOGO_PRINT", 0}})),
        day(ev.day(S("1-й день"))),
        results(b.day(ev, S("Итоги"), QLatin1Char('V'))),
        group(day.group(S("10:00-11:00 Группа: Юниорки, 2 вида"))),
        flow(group.flow(S("Поток 1"))),
        item(b.flow(group, S("Перерыв"), {}, QLatin1Char('K'))),
        brake(b.brake(day, S("Открытие"))) {
    core::setDb(b.release());
    // The language is a setting of the whole program and some tests change it, so it is put back
    // both here and in the destructor.
    core::app().DocLanguage = 0;
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~Summary() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // The prefix matters: the description is taken from what follows the word "Группа:", and a name
  // without it makes rhythmicDescription throw. The name passed in therefore ends up in the title.
  support::Node addGroup(const QString& name, Sport s, const data::FieldValues& more = {}) {
    return day.group(S("09:00-10:00 Группа: ") + name, s, more);
  }
  RhythmicProtocol read(const support::Node& g, const DocOptions& o, int language = 0) {
    return readRhythmicProtocol(core::db(), g.key, ev.key, o, language);
  }
  // Hands picture() to the writer as the source of apparatus images, so the sheet holds colours
  // that can be told apart.
  std::unique_ptr<office::Workbook> sheetOf(const RhythmicProtocol& p) {
    auto wb = std::make_unique<office::Workbook>();
    if (wb->sheetCount() == 0) wb->addSheet();
    writeRhythmicProtocol(wb->sheet(1), p, picture);
    return wb;
  }
};

}  // namespace

TEST(SummaryTexts, GroupDescription) {
  struct Case {
    const char* fullName;
    int language;
    const char* description;
  };
  // A closing count of apparatus goes, together with "Б.П.+" in front of it, while a "Б.П." that
  // follows the count stays. Text after a further colon is cut. Languages 1 and 2 replace the
  // known words, and the double space in "2010  y." is part of the expected result.
  const Case cases[] = {
      {"10:00-11:00 Группа: Юниорки, Б.П.+4 вида", 0, "Юниорки"},
      {"10:00-11:00 Группа: Юниорки, Б.П.+5 видов", 0, "Юниорки"},
      {"10:00-11:00 Группа: Юниорки, Б.П.+1 вид", 0, "Юниорки"},
      {"10:00-11:00 Группа: Юниорки, Б.П.", 0, "Юниорки"},
      {"10:00-11:00 Группа: Юниорки, 2 вида, Б.П.", 0, "Юниорки, Б.П."},
      {"10:00-11:00 Группа: групповые 2010 г.р.", 0, "групповые 2010 г.р."},
      {"10:00-11:00 Группа: групповые 2010 г.р.", 1, "групові 2010 д/н"},
      {"10:00-11:00 Группа: групповые 2010 г.р.", 2, "group 2010  y."},
      {"10:00-11:00 Группа:  Мастера: финал ", 0, "Мастера"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rhythmicDescription(S(c.fullName), c.language), S(c.description)) << c.fullName;
  EXPECT_THROW(rhythmicDescription(S("Юниорки"), 0), WriterError);
  // The proposed name drops what a file name cannot hold; row 3 keeps it.
  EXPECT_EQ(rhythmicFileName(S("групові 2010 д/н")), S("Итоговый протокол групові 2010 дн"));
}

TEST(SummaryTexts, ClearNameTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"Кубок: финал", "Кубок финал"},
      {"a[b]c*d?e<f>g|h", "abcdefgh"},
      {"«Надежда» \"Старт\"", "«Надежда» Старт"},
      {"C:\\Документы\\Протокол.xlsx", "CДокументыПротокол.xlsx"},
      {". .", ". ."},
      {"/:*", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ClearName(S(in)), S(out)) << in;
}

TEST(SummaryTexts, PlacesAndResults) {
  EXPECT_EQ(placeText(QVariant(1)), S("1"));
  // 1003 is shown as letters, but 1000 is printed as an ordinary number, so large values are not
  // all treated alike. A null place gives an empty text.
  EXPECT_EQ(placeText(QVariant(1003)), S("ВК"));
  EXPECT_EQ(placeText(QVariant(1000)), S("1000"));
  EXPECT_EQ(placeText(QVariant()), QString());
  // Results may be stored as text with a decimal comma; text that is no number counts as 0.
  EXPECT_DOUBLE_EQ(resultValue(QVariant(S("9,35"))), 9.35);
  EXPECT_DOUBLE_EQ(resultValue(QVariant(S("abc"))), 0.0);
  EXPECT_DOUBLE_EQ(resultValue(QVariant(12.5)), 12.5);
  // The grade follows the name after a space, the other parts after a comma, and an empty part
  // takes its separator with it.
  EXPECT_EQ(judgeLine(S("Иванова"), "", "", ""), S("Иванова"));
  EXPECT_EQ(judgeLine(S("Иванова"), "", "", S("Тверь")), S("Иванова, Тверь"));
  EXPECT_EQ(judgeLine(S("Иванова"), S("МК"), S("Тверская"), S("Тверь")),
            S("Иванова МК, Тверская, Тверь"));
}

TEST_F(Summary, NodesFindTheGroup) {
  struct Case {
    QString node;
    SummaryTarget::Kind kind;
    bool select;
  };
  // A node below the group leads up to it and asks for the group to be selected; the group itself
  // needs no such move. Nodes above or beside a group are NotAGroup, and an empty key is Nothing.
  const Case cases[] = {
      {flow.key, SummaryTarget::Group, true},         {item.key, SummaryTarget::Group, true},
      {group.key, SummaryTarget::Group, false},       {day.key, SummaryTarget::NotAGroup, false},
      {results.key, SummaryTarget::NotAGroup, false}, {ev.key, SummaryTarget::NotAGroup, false},
      {brake.key, SummaryTarget::NotAGroup, false},   {QString(), SummaryTarget::Nothing, false},
  };
  for (const Case& c : cases) {
    const SummaryTarget t = summaryTarget(core::db(), c.node);
    EXPECT_EQ(t.kind, c.kind) << c.node;
    EXPECT_EQ(t.selectGroup, c.select) << c.node;
    if (c.kind == SummaryTarget::Group) {
      EXPECT_EQ(t.groupKey, group.key);
      EXPECT_EQ(t.eventKey, ev.key);
    }
  }
}

TEST_F(Summary, WriterByDiscipline) {
  struct Case {
    data::FieldValues flags;
    const char* writer;
  };
  // The rows with two flags fix the order of precedence: OFP before EST, EST before AER, AER
  // before KAT. The artistic and men's flags, like no flag at all, give an empty writer name.
  const Case cases[] = {
      {{{"FLOW_OFP", true}, {"FLOW_EST", true}}, "OFP_SvodProt"},
      {{{"FLOW_EST", true}, {"FLOW_AER", true}}, "EST_SvodProt"},
      {{{"FLOW_AER", true}, {"FLOW_KAT", true}}, "AER_SvodProt"},
      {{{"FLOW_KAT", true}}, "KAT_SvodProt"},
      {{{"FLOW_ART", true}}, ""},
      {{{"FLOW_MAN", true}}, ""},
      {{}, ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    const auto g = addGroup(QString::number(++i), Sport::Rhythmic, c.flags);
    EXPECT_EQ(summaryWriterOf(b.row(g)), S(c.writer)) << i;
  }
}

TEST_F(Summary, AllAroundShowsTheApparatusWithResults) {
  // One result is stored as the text "9,35" to take it through the comma conversion; it comes out
  // as 9.350 in column 9. The results V2 and V5 make the apparatus list 1 and 4, counted from 0.
  flow.girl(S("Анна"), 1,
            {{"GIRL_RESULT_V2", 12.5},
             {"GIRL_RESULT_V5", S("9,35")},
             {"GIRL_RESULT", 21.85},
             {"GIRL_POS", 1},
             {"GIRL_CITY", S("Тверь")},
             {"GIRL_TEAM", S("Олимп")},
             {"GIRL_DOB", S("2010")},
             {"GIRL_COACH", S("Петрова")}});
  flow.girl(S("Вера"), 2, {{"GIRL_RESULT_V2", 11.0}, {"GIRL_RESULT", 11.0}, {"GIRL_POS", 1003}});
  flow.girl(S("Галя"), 3, {{"GIRL_RESULT_V2", 10.0}});  // no place: not listed
  flow.girl(S("Дина"), 4, {{"GIRL_POS", 2}});           // ranked without results
  ev.judge(S("Смирнова"), 1,
           {{"JUDGE_SIGN", true},
            {"JUDGE_CATEGORY", S("Главный судья")},
            {"JUDGE_GRADE", S("МК")},
            {"JUDGE_CITY", S("Тверь")}});
  ev.judge(S("Не подписывает"), 2, {{"JUDGE_SIGN", false}});
  ev.judge(S("Козлова"), 3, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Главный секретарь")}});

  const RhythmicProtocol p = read(group, allAround());
  EXPECT_EQ(p.apparatus, (std::vector<int>{1, 4}));
  EXPECT_EQ(p.description, S("Юниорки"));
  ASSERT_EQ(p.lines.size(), 3u);
  auto wb = sheetOf(p);
  // Seven fixed columns come first, then one for each apparatus shown, then the total and the
  // place. With two apparatus the pictures stand in columns 8 and 9, the total in 10 and the place
  // in 11.
  office::Sheet& sh = wb->sheet(1);
  ASSERT_EQ(sh.pictures().size(), 2u);
  // Skakalka (7 + 1) in H4 and the clubs (7 + 4) in I4, inside their cells.
  for (int k = 0; k < 2; ++k) {
    const office::Picture& pic = sh.pictures()[size_t(k)];
    EXPECT_EQ(pic.row, 4);
    EXPECT_EQ(pic.col, 8 + k);
    const office::Extent e = office::pictureExtent(sh, pic);
    EXPECT_GE(e.left, sh.cellLeft(8 + k));
    // The small allowance absorbs rounding when a picture's edge is compared with the border of
    // its cell.
    EXPECT_LE(e.right, sh.cellLeft(9 + k) + 0.01);
    EXPECT_LE(e.bottom, sh.cellTop(5) + 0.01);
    EXPECT_EQ(QImage::fromData(pic.bytes).pixelColor(0, 0),
              QImage::fromData(picture(k == 0 ? 8 : 11)).pixelColor(0, 0));
  }
  EXPECT_EQ(sh.text(4, 10), S("Сумма"));  // J4
  EXPECT_EQ(sh.text(4, 11), S("Место"));  // K4
  EXPECT_EQ(sh.text(1, 1), S("Кубок города"));
  EXPECT_EQ(sh.text(2, 1), S("12 марта 2021 - 14 марта 2021"));
  EXPECT_EQ(sh.text(3, 1), S("Итоговый протокол Юниорки"));
  // Best first; the running numbers skip the unranked entry.
  EXPECT_EQ(sh.text(5, 3), S("Анна"));
  EXPECT_EQ(sh.text(5, 6), S("Тверь Олимп"));
  EXPECT_EQ(sh.displayText(5, 9), S("9.350"));
  EXPECT_EQ(sh.text(6, 1), S("2"));
  EXPECT_EQ(sh.text(6, 3), S("Дина"));
  EXPECT_TRUE(sh.value(6, 10).isEmpty()) << "a total of 0 leaves the cell empty";
  EXPECT_EQ(sh.text(7, 11), S("ВК"));
  // Two judges after row 7: rows 10 and 12, names in G.
  EXPECT_EQ(sh.text(10, 1), S("Главный судья"));
  EXPECT_EQ(sh.text(10, 7), S("Смирнова МК, Тверь"));
  EXPECT_EQ(sh.text(12, 7), S("Козлова"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/allaround.txt"));
}

TEST_F(Summary, TableWidthFollowsTheApparatus) {
  // GIRL_POS_V4 is there for the second case, where oneApparatus(3) ranks by that field and not by
  // GIRL_POS.
  data::FieldValues all = {{"GIRL_RESULT", 70.0}, {"GIRL_POS", 1}, {"GIRL_POS_V4", 1}};
  for (int k = 1; k <= 7; ++k) all.emplace_back(S("GIRL_RESULT_V") + QString::number(k), 10.0);
  flow.girl(S("Анна"), 1, all);
  struct Case {
    DocOptions options;
    const char* title;
    size_t pictures;
  };
  // The title spans the table: 7 fixed columns, the apparatus, total and place. Seven apparatus
  // make 16 columns, up to P, and one makes 10, up to J.
  const Case cases[] = {{allAround(), "A1:P1", 7}, {oneApparatus(3), "A1:J1", 1}};
  for (const Case& c : cases) {
    auto wb = sheetOf(read(group, c.options));
    const auto& merges = wb->sheet(1).merges();
    ASSERT_FALSE(merges.empty());
    // Relies on the title being the first range the writer merges.
    EXPECT_EQ(merges.front(), wb->sheet(1).range(S(c.title)).rect()) << c.title;
    EXPECT_EQ(wb->sheet(1).pictures().size(), c.pictures);
  }
  // One apparatus without any result stored still gets its column.
  const RhythmicProtocol one = read(addGroup(S("Пустая"), Sport::Rhythmic), oneApparatus(5));
  EXPECT_EQ(one.apparatus, std::vector<int>{5});
}

TEST_F(Summary, NoRankedEntry) {
  flow.girl(S("Анна"), 1);
  ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S("Судья")}});
  auto wb = sheetOf(read(group, allAround()));
  const office::Sheet& sh = wb->sheet(1);
  // With nobody ranked there is no apparatus column, so the total moves up to column 8, right
  // after the fixed ones. The signature counts its three rows from the heading in row 4 and lands
  // in row 7.
  EXPECT_EQ(sh.text(4, 8), S("Сумма"));
  EXPECT_EQ(sh.text(7, 7), S("Смирнова"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/noranked.txt"));
}

TEST_F(Summary, TeamsAndTheirMembers) {
  const auto teams = addGroup(S("Команды"), Sport::Rhythmic, {{"FLOW_GROUP", 1}});
  const auto f = teams.flow(S("Поток"));
  // The third member name is empty on purpose: reading stops there, so the fourth name is not
  // picked up and the team has two members.
  f.girl(S("Олимп"), 1, {{"GIRL_RESULT", 20.0}, {"GIRL_POS", 1}})
      .team({S("Аня"), S("Валя"), QString(), S("Оля")});
  QStringList twelve;
  for (int i = 1; i <= 12; ++i) twelve << S("Член %1").arg(i);
  f.girl(S("Старт"), 2, {{"GIRL_RESULT", 19.0}, {"GIRL_POS", 2}}).team(twelve);
  f.girl(S("Без состава"), 3, {{"GIRL_RESULT", 18.0}, {"GIRL_POS", 3}});
  const RhythmicProtocol p = read(teams, allAround());
  ASSERT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.lines[0].members.size(), 2u);
  // Twelve names are stored, but a group without FLOW_GROUP_TYPE has room for nine.
  EXPECT_EQ(p.lines[1].members.size(), 9u);
  EXPECT_TRUE(p.lines[2].members.empty());
  auto wb = sheetOf(p);
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*wb),
                                        "documents/protocols/references/teams.txt"));
  const office::Sheet& sh = wb->sheet(1);
  // Without apparatus columns the place is in column 9. The team's own line is bold and its two
  // members follow in rows 6 and 7, which puts the second team in row 8.
  EXPECT_TRUE(sh.format(5, 9).font.bold);
  EXPECT_FALSE(sh.format(6, 3).font.bold) << "member lines are plain";
  EXPECT_EQ(sh.text(6, 3), S("Аня"));
  EXPECT_EQ(sh.text(8, 1), S("2"));
}

TEST_F(Summary, MemberSlotsByKindOfGroup) {
  struct Case {
    Sport sport;
    data::FieldValues fields;
    int members;
    bool bold, fill;
    int base;
  };
  // In a rhythmic group FLOW_GROUP_TYPE sets the slots and the picture base: 1 gives 2 and 21, 2
  // gives 3 and 28, none gives 9 and 7. In a men's group FLOW_MAN_CAT decides even with FLOW_GROUP
  // at 0, FLOW_GROUP_TYPE does not lower the nine slots, the base stays 14 and the lines are not
  // filled.
  const Case cases[] = {
      {Sport::Rhythmic, {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 1}}, 2, true, true, 21},
      {Sport::Rhythmic, {{"FLOW_GROUP", 1}, {"FLOW_GROUP_TYPE", 2}}, 3, true, true, 28},
      {Sport::Rhythmic, {{"FLOW_GROUP", 1}}, 9, true, true, 7},
      {Sport::Men, {{"FLOW_MAN_CAT", 1}, {"FLOW_GROUP", 0}}, 2, true, false, 14},
      {Sport::Men,
       {{"FLOW_MAN_CAT", 2}, {"FLOW_GROUP", 0}, {"FLOW_GROUP_TYPE", 1}},
       9,
       true,
       false,
       14},
      {Sport::Men, {{"FLOW_MAN_CAT", 0}}, 0, false, false, 14},
      {Sport::Rhythmic, {}, 0, false, false, 7},
  };
  int i = 0;
  for (const Case& c : cases) {
    const RhythmicProtocol p = read(addGroup(QString::number(++i), c.sport, c.fields), allAround());
    EXPECT_EQ(p.memberSlots, c.members) << i;
    EXPECT_EQ(p.bold, c.bold) << i;
    EXPECT_EQ(p.fill, c.fill) << i;
    EXPECT_EQ(p.pictureBase, c.base) << i;
  }
}

TEST_F(Summary, HiddenColumnsAndTheJudgesColumn) {
  flow.girl(S("Анна"), 1, {{"GIRL_RESULT", 10.0}, {"GIRL_POS", 1}});
  ev.judge(S("Смирнова"), 1, {{"JUDGE_SIGN", true}});
  // Each number stands for one of the first seven columns and 0 hides it, here columns 2, 5 and 7.
  // The judges' names normally go in column 7, so with that one hidden they move to column 8.
  auto wb = sheetOf(read(group, allAround(S("2|0|2|2|0|1|0"))));
  const office::Sheet& sh = wb->sheet(1);
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(sh.columnHidden(c), c == 2 || c == 5 || c == 7) << c;
  EXPECT_EQ(sh.text(8, 8), S("Смирнова"));
  auto shown = sheetOf(read(group, allAround()));
  for (int c = 1; c <= 9; ++c) EXPECT_FALSE(shown->sheet(1).columnHidden(c)) << c;
  EXPECT_EQ(shown->sheet(1).text(8, 7), S("Смирнова"));
}

TEST_F(Summary, WrittenThroughTheDialogsAndReadBack) {
  flow.girl(S("Анна"), 1, {{"GIRL_RESULT_V1", 9.5}, {"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}});
  // Language 2 changes the title and the headings on the sheet. The proposed file name and the
  // apparatus captions in the dialog stay Russian, as checked below.
  core::app().DocLanguage = 2;
  const QString file = dir.filePath(S("Протокол.xlsx"));
  docDlg.ok();
  dlg.answerFile(file);
  SummaryJob job;
  job.groupKey = group.key;
  job.eventKey = ev.key;
  job.apparatusPicture = picture;
  EXPECT_EQ(rhythmicSummary(job), RunResult::Done);
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_EQ(docDlg.shown()[0].layout.apparatusCaptions[3], S("Обруч"));
  ASSERT_EQ(dlg.shown().size(), 1u);
  // What is recorded here is the proposed name; the file actually written is the one answered
  // above.
  EXPECT_EQ(QFileInfo(dlg.shown()[0].path).fileName(), S("Итоговый протокол Юниорки"));
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
  office::SheetReader r;
  ASSERT_TRUE(r.open(file).message.isEmpty());
  EXPECT_EQ(r.value(1, 3, 1).toString(), S("Results Юниорки"));
  EXPECT_EQ(r.value(1, 4, 3).toString(), S("Name"));
  EXPECT_EQ(r.value(1, 5, 3).toString(), S("Анна"));
  EXPECT_EQ(r.value(1, 5, 8).toDouble(), 9.5);
}

TEST_F(Summary, DescriptionChangesWholeWordsOnly) {
  struct Case {
    const char* name;
    int language;
    const char* title;
  };
  // Words are replaced as a whole: "внутригрупповые" contains a translated word and "1 видеотур"
  // begins like a count of apparatus, yet both must survive. A separate "групповые" is translated
  // and the closing "5 видов" is dropped.
  const Case cases[] = {
      {"Индивидуальные внутригрупповые, 2012 г.р., 5 видов", 1,
       "Підсумковий протокол Индивидуальные внутригрупповые, 2012 д/н"},
      {"Индивидуальные внутригрупповые, 2012 г.р., 5 видов", 2,
       "Results Индивидуальные внутригрупповые, 2012  y."},
      {"Юниорки, 1 видеотур, групповые", 1, "Підсумковий протокол Юниорки, 1 видеотур, групові"},
      {"Юниорки, 1 видеотур, групповые", 2, "Results Юниорки, 1 видеотур, group"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const support::Node g = addGroup(S(c.name), Sport::Rhythmic);
    g.flow(S("Поток 1")).girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}});
    core::app().DocLanguage = c.language;
    // Each case saves to a file of its own, so the title read back cannot come from an earlier
    // case.
    const QString file = dir.filePath(QStringLiteral("Протокол%1.xlsx").arg(++n));
    docDlg.ok();
    dlg.answerFile(file);
    SummaryJob job;
    job.groupKey = g.key;
    job.eventKey = ev.key;
    job.apparatusPicture = picture;
    ASSERT_EQ(rhythmicSummary(job), RunResult::Done) << c.name;
    office::SheetReader r;
    ASSERT_TRUE(r.open(file).message.isEmpty());
    EXPECT_EQ(r.value(1, 3, 1).toString(), S(c.title)) << c.name;
  }
}

TEST_F(Summary, CancelledOptionsAskNothingMore) {
  // Cancelling the options must end the run at once, with no save dialog, no message and no opened
  // document.
  docDlg.cancel();
  SummaryJob job;
  job.groupKey = group.key;
  job.eventKey = ev.key;
  EXPECT_EQ(rhythmicSummary(job), RunResult::Cancelled);
  EXPECT_TRUE(dlg.shown().empty());
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

TEST_F(Summary, MixedArtisticGroupIsRefused) {
  // An age number of 11 marks the group as mixed. The refusal comes before the options dialog, so
  // no answers are queued.
  const auto art = addGroup(S("Смешанная"), Sport::Artistic, {{"FLOW_ART_AGE_NUMBER", 11}});
  SummaryJob job;
  job.groupKey = art.key;
  job.eventKey = ev.key;
  // The writer is picked from the flags in the group's own row, the way a caller with nothing but
  // a group would do it.
  EXPECT_EQ(summaryWriterFor(core::Discipline::fromFlow(b.row(art))).write(job),
            RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), QStringList{S(kArtMixedMessage)});
  EXPECT_TRUE(docDlg.shown().empty());
}

TEST_F(Summary, ArtisticGroupGetsItsKindAndFileThenItsWriter) {
  // The proposed name is put together from these fields: the age name loses its part in brackets,
  // then come the grade and the years 2009-2011. The two spaces before the bracket in the expected
  // text are intended to match exactly.
  const auto art = day.group(S("09:00-10:00 Группа: Юноши"), Sport::Artistic,
                             {{"FLOW_ART_AGE_NAME", S("Юниоры (13-15 лет)")},
                              {"FLOW_ART_GRADE_NAME", S("1 разряд")},
                              {"FLOW_AGE_FROM", 2009},
                              {"FLOW_AGE_TO", 2011}});
  art.flow(S("Поток 1")).girl(S("Анна"), 1, {{"GIRL_POS", 1}, {"GIRL_RESULT", 50.0}});
  const QString file = dir.filePath(S("арт.xlsx"));
  docDlg.ok();
  dlg.answerFile(file);
  SummaryJob job;
  job.groupKey = art.key;
  job.eventKey = ev.key;
  EXPECT_EQ(summaryWriterFor(core::Discipline::fromFlow(b.row(art))).write(job), RunResult::Done);
  ASSERT_EQ(dlg.shown().size(), 1u);
  EXPECT_EQ(QFileInfo(dlg.shown()[0].path).fileName(),
            S("Итоговый протокол Юниоры, 1 разряд  (2009-2011 г.). Многоборье + виды"));
  // The artistic writer itself wrote the chosen file.
  EXPECT_EQ(platform::openedDocuments(), QStringList{file});
}

namespace {

// Adds the main window's tree to the fixture. The tree lives in the derived class because the base
// constructor must first have set up the database it is built from.
struct CommandOnTree : Summary {
  TreeFakeMain main;
  QStringList started;
  CommandOnTree() {
    // The hand-over test makes the report program's file beside this one
    // while others may run: each test says whether it hands over.
    setReportHandOver(false);
    main.BuildTree();
    // Replaces the starting of programs with a recorder that notes the file name and arguments and
    // reports success, so no process is started. It captures this fixture, which is why the
    // destructor must take it out again.
    platform::setProgramStarter([this](const QString& p, const QStringList& a) {
      started << QFileInfo(p).fileName() << a;
      return true;
    });
  }
  ~CommandOnTree() override {
    platform::setProgramStarter(nullptr);
    setReportHandOver(false);
  }
};

}  // namespace

TEST_F(CommandOnTree, DayNodeOnlyWarns) {
  ASSERT_TRUE(main.SelectNode(day.key));
  SvodProt();
  EXPECT_EQ(dlg.messages(), QStringList{S(kChooseGroupMessage)});
  EXPECT_TRUE(docDlg.shown().empty());
}

TEST_F(CommandOnTree, FlowSelectsItsGroupAndDispatches) {
  const auto fit = addGroup(S("ОФП"), Sport::Fitness);
  const auto fitFlow = fit.flow(S("Поток"));
  // The constructor built the tree before this group existed, so it is built again; otherwise the
  // new flow could not be selected.
  main.BuildTree();
  int ran = 0;
  // A counter stands in for the fitness writer, which shows that SvodProt finds the writer by its
  // command name. It captures a local variable and is removed right after the call.
  core::commands().set(S("OFP_SvodProt"), [&] { ++ran; });
  ASSERT_TRUE(main.SelectNode(fitFlow.key));
  SvodProt();
  core::commands().remove(S("OFP_SvodProt"));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(main.SelectedKey(), fit.key);
  EXPECT_EQ(main.clicks, 1);
  EXPECT_TRUE(docDlg.shown().empty());
}

TEST_F(CommandOnTree, HandOverStartsTheReportProgram) {
  const QString program = reportProgramPath();
  // An empty file is enough, since the starter merely records the call. Remembering whether it was
  // made here keeps a report program that was already present from being deleted below.
  const bool made = !QFileInfo::exists(program);
  if (made) {
    QFile f(program);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  setReportHandOver(true);
  ASSERT_TRUE(main.SelectNode(flow.key));
  SvodProt();
  if (made) QFile::remove(program);
  // The single argument is the group key and the event key, each followed by a bar, so it ends
  // with one.
  EXPECT_EQ(started, (QStringList{S("Pellory"), group.key + u'|' + ev.key + u'|'}));
  EXPECT_TRUE(docDlg.shown().empty());
  EXPECT_TRUE(dlg.shown().empty());
  // Off, the main program writes the protocol itself.
  setReportHandOver(false);
  // Forgets the first start, so that an empty list below proves the second call started nothing.
  started.clear();
  docDlg.cancel();
  SvodProt();
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(docDlg.shown().size(), 1u);
}

TEST_F(Summary, AGivenJobAsksNothingAndAFailedSaveIsReported) {
  flow.girl(S("Анна"), 1, {{"GIRL_RESULT", 9.5}, {"GIRL_POS", 1}});
  SummaryJob job;
  job.groupKey = group.key;
  job.eventKey = ev.key;
  // With options, language and file name all given, there is nothing left to ask, and neither the
  // options nor the save dialog may appear.
  job.options = allAround();
  job.language = 0;
  // The folder does not exist, so saving fails. The run must then report one numbered error,
  // unload the wait form and open nothing.
  job.docFileName = dir.filePath(S("нет такой папки/Протокол.xlsx"));
  EXPECT_EQ(rhythmicSummary(job), RunResult::Failed);
  EXPECT_TRUE(docDlg.shown().empty());
  ASSERT_EQ(dlg.messages().size(), 1);
  EXPECT_TRUE(dlg.messages()[0].startsWith(S("Ошибка 20477."))) << dlg.messages()[0];
  EXPECT_EQ(frmWait::loaded(), nullptr);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());

  dlg.clear();
  // The same job is used again with a folder that exists, so the failed run must have left nothing
  // behind that stops the next one.
  job.docFileName = dir.filePath(S("Протокол.xlsx"));
  EXPECT_EQ(rhythmicSummary(job), RunResult::Done);
  EXPECT_TRUE(dlg.shown().empty());
  EXPECT_EQ(platform::openedDocuments(), QStringList{job.docFileName});
}
