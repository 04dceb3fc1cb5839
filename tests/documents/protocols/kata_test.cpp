// The kata competition protocol: its texts, what it reads of the group,
// the sheet of both layouts and the run through its dialogs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include "core/app.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docoptions.h"
#include "documents/protocols/kata.h"
#include "documents/register.h"
#include "office/sheetreader.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/fakemain.h"
#include "support/references.h"
#include "support/shots.h"

using namespace documents;
using support::Sport;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Encodes a plain 40 by 20 picture to PNG in memory, so the logo case needs no image file on disk.
// The QBuffer writes straight into the byte array that is returned.
QByteArray logoPng() {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(QColor(200, 30, 30));
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// Five marks of one round: "GIRL_KAT_1_RES_0" ... with the round's sum.
data::FieldValues round(int r, std::array<double, 5> m, double sum, int minN, int maxN) {
  // The round is counted from 0 here but from 1 in the field names, and the third round is
  // lettered: r = 0 gives GIRL_KAT_1_..., r = 1 gives GIRL_KAT_2_... and r = 2 gives
  // GIRL_KAT_F_....
  const QString p = r == 2 ? S("F") : QString::number(r + 1);
  data::FieldValues v;
  for (int k = 0; k < 5; ++k)
    v.push_back({(S("GIRL_KAT_") + p + S("_RES_") + QString::number(k)), m[size_t(k)]});
  // The sum is stored as passed and not worked out from the marks, so a caller has to hand in
  // numbers that agree with each other.
  v.push_back({(S("GIRL_KAT_") + p + S("_RES")), sum});
  // Both values are zero-based positions in the five marks, not marks: minN = 3 points at the
  // field ending in _RES_3.
  v.push_back({(S("GIRL_KAT_") + p + S("_MIN_N")), minN});
  v.push_back({(S("GIRL_KAT_") + p + S("_MAX_N")), maxN});
  return v;
}

// Appends the parts in order and does not merge them by name, so a field given in two parts
// appears twice in the result.
data::FieldValues join(std::initializer_list<data::FieldValues> parts) {
  data::FieldValues out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Holds one event, day, kata group and flow, plus scripted answers for the dialogs. The nodes are
// built in the order they are declared, and each initialiser uses the one before it, so the
// builder must stay first and the order of the members matters.
struct KataProt : ::testing::Test {
  support::Builder b;
  support::Node ev, day, group, flow;
  QTemporaryDir dir;
  platform::ScriptedDialogs dlg;
  ScriptedDocDialogs docDlg;

  // The number of rounds goes into FLOW_KAT_EX. With every argument defaulted this also serves as
  // the default constructor that TEST_F needs.
  explicit KataProt(int rounds = 2, const data::FieldValues& event = {})
      : ev(b.event(S("Кубок по карате"), support::overlay({{"EVENT_START", S("15.03.2024")},
                                                           {"EVENT_END", S("17.03.2024")},
                                                           {"EVENT_CITY", S("Омск")},
                                                           {"EVENT_PLACE", S("Дворец спорта")},
                                                           {"EVENT_LOGO_PRINT", 0}},
                                                          event))),
        day(ev.day(S("1-й день"))),
        group(day.group(S("10:00-11:00 Группа: Ката"), Sport::Kata,
                        {{"FLOW_KAT_EX", rounds},
                         {"FLOW_KAT_NAME", S("ЮНОШИ 12-13 лет")},
                         {"FLOW_KAT_KATA_NAME1", S("Хэйан Сёдан")},
                         {"FLOW_KAT_KATA_NAME2", S("Хэйан Нидан")},
                         {"FLOW_KAT_KATA_NAME3", S("Бассай Дай")}})),
        flow(group.flow(S("Поток 1"))) {
    // The nodes exist by now, so the database can pass to core, from where read() takes it. Tests
    // still add entries and judges through the builder's nodes afterwards, and the destructor
    // closes the database through core.
    core::setDb(b.release());
    // The options and the list of opened documents are shared by the whole process, so both are
    // reset here or a test would see what the one before it left.
    docOptions() = DocOptions{};
    platform::clearOpenedDocuments();
  }
  ~KataProt() override {
    frmWait::unload();
    core::closeDb();
  }

  // An entry with two full rounds and its total.
  support::Node entry(const QString& name, int startN, const data::FieldValues& more = {}) {
    // The defaults are consistent. In round one the marks at 3 (7.5) and 2 (9) are dropped,
    // leaving 8 + 8.5 + 8.2 = 24.7; in round two two of the five eights are dropped, leaving 24;
    // the total is 48.7. Fields in more are laid over these.
    return flow.girl(name, startN,
                     support::overlay(join({round(0, {8, 8.5, 9, 7.5, 8.2}, 24.7, 3, 2),
                                            round(1, {8, 8, 8, 8, 8}, 24, 0, 1),
                                            {{"GIRL_KAT_1_2_RES", 48.7}}}),
                                      more));
  }
  KataProtocol read() { return readKataProtocol(core::db(), group.key, ev.key); }
  // The layout is the caller's choice and is not taken from p.hasFinal, so either one can be
  // written from the same data.
  std::unique_ptr<office::Workbook> sheetOf(const KataProtocol& p, bool finalLayout) {
    auto wb = std::make_unique<office::Workbook>();
    // Sheets are counted from 1, and the writer needs sheet 1 to exist, so one is added if the new
    // workbook has none.
    if (wb->sheetCount() == 0) wb->addSheet();
    writeKataProtocol(wb->sheet(1), p, finalLayout);
    return wb;
  }
  // The save dialogs shown.
  std::vector<platform::ScriptedDialogs::Shown> files() const {
    // The scripted dialogs record message boxes and file dialogs in one list; keeping the File
    // ones lets a test say that a run stopped before asking where to save.
    std::vector<platform::ScriptedDialogs::Shown> out;
    for (const auto& sh : dlg.shown())
      if (sh.kind == platform::ScriptedDialogs::Shown::File) out.push_back(sh);
    return out;
  }
  // Fills in just the two keys. Options and file name stay unset, which makes kataSummary ask for
  // them through the scripted dialogs.
  SummaryJob job() {
    SummaryJob j;
    j.groupKey = group.key;
    j.eventKey = ev.key;
    return j;
  }
};

// Sets FLOW_KAT_EX to 3, for which the protocol reads as having a final. It is a class of its own
// because TEST_F cannot pass constructor arguments.
struct KataProtFinal : KataProt {
  KataProtFinal() : KataProt(3) {}
};

}  // namespace

TEST(KataProtTexts, DatesVenueAndNames) {
  // Two different dates lose the year in the first one and gain a closing word; two equal dates
  // collapse to the bare date without that word.
  EXPECT_EQ(kataDateText(S("15.03.2024"), S("17.03.2024")), S("15.03 - 17.03.2024 года"));
  EXPECT_EQ(kataDateText(S("15.03.2024"), S("15.03.2024")), S("15.03.2024"));
  EXPECT_EQ(kataVenueText(S("Омск"), S("Арена")), S("Омск, Арена"));
  // A missing place and an empty one differ: nullopt leaves the city alone, while an empty string
  // still brings its comma. An empty city keeps the comma too.
  EXPECT_EQ(kataVenueText(S("Омск"), std::nullopt), S("Омск"));
  EXPECT_EQ(kataVenueText(S("Омск"), QString()), S("Омск, "));
  EXPECT_EQ(kataVenueText(QString(), S("Арена")), S(", Арена"));
  // With the flag set, the name is split at commas, each part is trimmed and the first three go on
  // lines of their own, so the fourth name is dropped. Without the flag the text passes through
  // unchanged, outer spaces included.
  EXPECT_EQ(kataNameCell(S("Иванов , Петров,Сидоров , Козлов"), true),
            S("Иванов\r\nПетров\r\nСидоров"));
  EXPECT_EQ(kataNameCell(S("  Иванов "), true), S("Иванов"));
  EXPECT_EQ(kataNameCell(S("  Иванов "), false), S("  Иванов "));
  EXPECT_EQ(kataNameCell(QString(), true), QString());
  EXPECT_EQ(kataFileName(S("Юноши: 12/13")), S("Протокол проведеня Юноши 1213"));
}

// The entries are stored as 2, 1, 3, 4, so the expected order can come only from sorting by start
// number. Number 3 has a total of 0 and is left out, which is why four entries give three lines.
TEST_F(KataProt, ReadsRankedEntriesByStartNumberAndTheirStruckMarks) {
  entry(S("Второй"), 2);
  entry(S("Первый"), 1);
  flow.girl(S("Без оценок"), 3, {{"GIRL_KAT_1_2_RES", 0}});
  // Four marks: nothing dropped; stale and out-of-range indexes strike nothing.
  entry(S("Четыре"), 4,
        join({round(0, {8, 8, 8, 8, 0}, 24, 0, 4), round(1, {8, 8, 8, 8, 8}, 24, 7, -1)}));
  const KataProtocol p = read();
  ASSERT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.lines[0].name, S("Первый"));
  EXPECT_EQ(p.lines[1].name, S("Второй"));
  EXPECT_EQ(p.lines[2].name, S("Четыре"));
  using Row5 = std::array<bool, 5>;
  // The first index is the round and the second the mark. The defaults of entry() name positions 3
  // and 2 in round one and 0 and 1 in round two.
  EXPECT_EQ(p.lines[0].struck[0], (Row5{false, false, true, true, false}));
  EXPECT_EQ(p.lines[0].struck[1], (Row5{true, true, false, false, false}));
  EXPECT_EQ(p.lines[2].struck[0], Row5{});
  EXPECT_EQ(p.lines[2].struck[1], Row5{});
  EXPECT_FALSE(p.hasFinal);
  EXPECT_EQ(p.dates, S("15.03 - 17.03.2024 года"));
  EXPECT_EQ(p.venue, S("Омск, Дворец спорта"));
}

TEST_F(KataProt, NullCategoryAndKataNamesReadAsEmpty) {
  // QVariant() stores a null in the field, as opposed to an empty text; the reader must turn both
  // nulls into an empty string.
  auto g = day.group(
      S("11:00-12:00 Группа: Ката 2"), Sport::Kata,
      {{"FLOW_KAT_EX", 2}, {"FLOW_KAT_NAME", QVariant()}, {"FLOW_KAT_KATA_NAME3", QVariant()}});
  const KataProtocol p = readKataProtocol(core::db(), g.key, ev.key);
  EXPECT_EQ(p.category, QString());
  EXPECT_EQ(p.kataNames[2], QString());
}

TEST_F(KataProt, WinnersNameEveryHolder) {
  entry(S("А"), 1, {{"GIRL_KAT_1_2_POS", 1}, {"GIRL_KAT_F_POS", 3}});
  entry(S("Б"), 2, {{"GIRL_KAT_1_2_POS", 3}, {"GIRL_KAT_F_POS", QVariant()}});
  entry(S("В"), 3, {{"GIRL_KAT_1_2_POS", 1}, {"GIRL_KAT_F_POS", 1}});
  entry(S("Г"), 4, {{"GIRL_KAT_1_2_POS", 0}, {"GIRL_KAT_F_POS", 0}});
  const KataProtocol p = read();
  // The array runs from first to third place. Places come from GIRL_KAT_1_2_POS when the flag is
  // false and from GIRL_KAT_F_POS when it is true. Shared places are joined with "; ", a place
  // without a holder stays empty, and 0 or null counts as no place.
  EXPECT_EQ(kataWinners(p, false), (std::array<QString, 3>{S("А; В"), QString(), S("Б")}));
  EXPECT_EQ(kataWinners(p, true), (std::array<QString, 3>{S("В"), QString(), S("А")}));
}

TEST_F(KataProt, TenEntriesPlacesAndSignatures) {
  // Start number and place are both i, so entry i lands in row 6 + i and the ten entries fill rows
  // 7 to 16. The places then start at row 18 and the signatures at row 22.
  for (int i = 1; i <= 10; ++i)
    entry(S("Участник ") + QString::number(i), i, {{"GIRL_KAT_1_2_POS", i}});
  b.judge(ev.key, S("Петров"), 1,
          {{"JUDGE_SIGN", -1}, {"JUDGE_CATEGORY", S("Главный судья")}, {"JUDGE_GRADE", S("ВК")}});
  b.judge(ev.key, S("Сидоров"), 2, {{"JUDGE_SIGN", -1}, {"JUDGE_CATEGORY", S("Секретарь")}});
  // JUDGE_SIGN of 0 keeps this judge off the sheet, so row 26, where a third signature would
  // stand, is empty.
  b.judge(ev.key, S("Молчунов"), 3, {{"JUDGE_SIGN", 0}});
  const auto wb = sheetOf(read(), false);
  const office::Sheet& sh = wb->sheet(1);
  EXPECT_EQ(sh.text(7, 2), S("Участник 1"));
  EXPECT_EQ(sh.text(16, 2), S("Участник 10"));
  EXPECT_EQ(sh.text(18, 2), S("1-е место:"));
  EXPECT_EQ(sh.text(18, 3), S("Участник 1"));
  EXPECT_EQ(sh.text(20, 2), S("3-е место:"));
  EXPECT_EQ(sh.text(20, 3), S("Участник 3"));
  EXPECT_EQ(sh.text(22, 2), S("Главный судья"));
  EXPECT_EQ(sh.text(22, 7), S("Петров ВК"));
  EXPECT_EQ(sh.text(24, 7), S("Сидоров"));
  EXPECT_TRUE(sh.text(26, 2).isEmpty());
  // The line to sign on is a bottom border that covers column 4 but has ended by column 6, ahead
  // of the name in column 7.
  EXPECT_FALSE(sh.format(22, 4).bottom.isNone());
  EXPECT_TRUE(sh.format(22, 6).bottom.isNone());
  // Marks: one decimal, the dropped ones struck, the empty ones left empty.
  EXPECT_EQ(sh.displayText(7, 5), S("8.0"));
  // Mark k stands in column 5 + k for round one and 12 + k for round two, so the dropped positions
  // 2, 3 and 0, 1 give columns 7, 8 and 12, 13. A dropped mark keeps its number and is merely
  // struck through.
  EXPECT_EQ(sh.value(7, 7).number, 9.0);
  EXPECT_TRUE(sh.format(7, 7).font.strike);   // round 1 index 2: G
  EXPECT_TRUE(sh.format(7, 8).font.strike);   // index 3: H
  EXPECT_TRUE(sh.format(7, 12).font.strike);  // round 2 index 0: L
  EXPECT_TRUE(sh.format(7, 13).font.strike);
  EXPECT_FALSE(sh.format(7, 5).font.strike);
  EXPECT_EQ(sh.value(7, 19).number, 1.0);
  EXPECT_EQ(sh.displayText(7, 18), S("48.7"));
}

TEST_F(KataProt, HeadingTexts) {
  entry(S("А"), 1);
  const auto wb = sheetOf(read(), false);
  const office::Sheet& sh = wb->sheet(1);
  const office::CellValue a3 = sh.value(3, 1);
  // The category is stored in capitals and lower-cased for the heading. The single bold run covers
  // the first 10 characters, the caption with its colon, and leaves the category itself plain.
  EXPECT_EQ(a3.text, S("Категория: юноши 12-13 лет"));
  ASSERT_EQ(a3.runs.size(), 1u);
  EXPECT_EQ(a3.runs[0].start, 0);
  EXPECT_EQ(a3.runs[0].length, 10);
  EXPECT_EQ(a3.runs[0].font.bold, std::optional<bool>(true));
  EXPECT_EQ(sh.text(3, 4), S("15.03 - 17.03.2024 года"));
  EXPECT_EQ(sh.text(3, 10), S("Омск, Дворец спорта"));
  EXPECT_EQ(sh.value(6, 6).type, office::CellValue::Number);
  // Column 19 tells the layouts apart: it is the place here and a kata heading in the layout with
  // a final.
  EXPECT_EQ(sh.text(5, 19), S("МЕСТО"));
  EXPECT_EQ(sh.text(7, 4), S("Хэйан Сёдан"));
}

TEST_F(KataProt, KataGroupMembersOnLines) {
  // FLOW_KAT_TYPE of 1 is what makes the name cell split. The list of places below, at row 9 for a
  // single entry, still shows the stored name whole.
  auto g = day.group(S("11:00-12:00 Группа: Ката-группы"), Sport::Kata,
                     {{"FLOW_KAT_EX", 2}, {"FLOW_KAT_TYPE", 1}, {"FLOW_KAT_NAME", S("Команды")}});
  g.flow(S("Поток"))
      .girl(S("Иванов , Петров,Сидоров , Козлов"), 1,
            {{"GIRL_KAT_1_2_RES", 40}, {"GIRL_KAT_1_2_POS", 1}});
  const auto wb = sheetOf(readKataProtocol(core::db(), g.key, ev.key), false);
  EXPECT_EQ(wb->sheet(1).text(7, 2), S("Иванов\r\nПетров\r\nСидоров"));
  EXPECT_EQ(wb->sheet(1).text(9, 3), S("Иванов , Петров,Сидоров , Козлов"));
}

TEST_F(KataProt, ReferenceTwoRounds) {
  entry(S("Иванов Иван"), 1, {{"GIRL_CITY", S("Омская обл.")}, {"GIRL_KAT_1_2_POS", 1}});
  // The sheet is dumped to text and compared with a stored file, which also catches changes in
  // cells that no single expectation names. A wanted change of layout means updating that file
  // too.
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(*sheetOf(read(), false)),
                                        "documents/protocols/references/kata_two_rounds.txt"));
}

TEST_F(KataProtFinal, ReferenceFinalWithLogo) {
  for (int i = 1; i <= 10; ++i) {
    data::FieldValues more = {{"GIRL_KAT_1_2_POS", i}};
    // Just the first four reach the final. The kept marks 9, 9.1 and 9.2 make 27.3, and taking off
    // 0.1 * i gives sums falling from 27.2 to 26.9, in step with the places 1 to 4.
    if (i <= 4) {
      more = join(
          {more, round(2, {9, 9.1, 9.2, 8.9, 9.3}, 27.3 - 0.1 * i, 3, 4), {{"GIRL_KAT_F_POS", i}}});
    }
    entry(S("Участник ") + QString::number(i), i, more);
  }
  b.judge(ev.key, S("Петров"), 1, {{"JUDGE_SIGN", -1}, {"JUDGE_CATEGORY", S("Главный судья")}});
  KataProtocol p = read();
  ASSERT_TRUE(p.hasFinal);
  p.printLogo = true;
  p.logo = logoPng();
  // The workbook is made here and not by sheetOf(), because the logo has to be on the sheet before
  // the writer runs.
  office::Workbook wb;
  if (wb.sheetCount() == 0) wb.addSheet();
  wb.sheet(1).addPicture(1, 1, p.logo);
  writeKataProtocol(wb.sheet(1), p, true);
  const office::Sheet& sh = wb.sheet(1);
  EXPECT_EQ(sh.text(5, 19), S("КАТА"));
  EXPECT_EQ(sh.text(7, 19), S("Бассай Дай"));
  // Row 12 belongs to entry 6, the second of those that have no final.
  EXPECT_TRUE(sh.text(12, 25).isEmpty());  // no final result
  EXPECT_EQ(sh.text(18, 3), S("Участник 1"));
  EXPECT_TRUE(support::matchesReference(support::dumpWorkbook(wb),
                                        "documents/protocols/references/kata_final.txt"));
}

TEST_F(KataProtFinal, NoFinalMarksAsksForTwoRounds) {
  entry(S("А"), 1, {{"GIRL_KAT_1_2_POS", 1}});
  // Taken before both runs and compared at the end: making a protocol must not change the entries,
  // whichever layout is chosen.
  const auto before = support::snapshot(core::db(), data::Table::GIRLS);
  // No: ends before the save dialog.
  docDlg.ok();
  dlg.answer(platform::Answer::No);
  EXPECT_EQ(kataSummary(job()), RunResult::Cancelled);
  ASSERT_EQ(dlg.messages().size(), 1);
  EXPECT_EQ(dlg.messages()[0], S(kKataNoFinalQuestion));
  EXPECT_TRUE(files().empty());
  ASSERT_EQ(docDlg.shown().size(), 1u);
  EXPECT_FALSE(docDlg.shown()[0].layout.language);
  EXPECT_EQ(docDlg.shown()[0].layout.protocolCaption, S("Категория"));
  // The dialog shows the category as stored, in capitals, unlike the heading on the sheet.
  EXPECT_EQ(docDlg.shown()[0].layout.protocolLabelText, S("ЮНОШИ 12-13 лет"));
  // Yes: two rounds, saved.
  const QString file = dir.filePath(S("Протокол.xlsx"));
  // Forgets the dialogs of the first run, so that files() below counts the second run alone.
  dlg.clear();
  docDlg.ok();
  dlg.answer(platform::Answer::Yes);
  dlg.answerFile(file);
  EXPECT_EQ(kataSummary(job()), RunResult::Done);
  ASSERT_EQ(files().size(), 1u);
  // The recorded path is the name the program proposed, without an extension; the workbook itself
  // goes to the file the script answered with.
  EXPECT_EQ(QFileInfo(files()[0].path).fileName(), S("Протокол проведеня ЮНОШИ 12-13 лет"));
  office::SheetReader r;
  ASSERT_TRUE(r.open(file).message.isEmpty());
  // The place heading in column 19 proves that the two-round layout was written although the group
  // is set up for three.
  EXPECT_EQ(r.value(1, 5, 19).toString(), S("МЕСТО"));
  EXPECT_EQ(r.value(1, 7, 2).toString(), S("А"));
  EXPECT_EQ(support::snapshot(core::db(), data::Table::GIRLS), before);
}

TEST_F(KataProt, NoEntryWithMarksIsRefused) {
  // Added without entry(), so there are no marks and no total. The run ends with a message and
  // never reaches the save dialog.
  flow.girl(S("А"), 1);
  docDlg.ok();
  EXPECT_EQ(kataSummary(job()), RunResult::Cancelled);
  EXPECT_EQ(dlg.messages(), QStringList{S(kKataNoMarksMessage)});
  EXPECT_TRUE(files().empty());
}

TEST_F(KataProt, OptionsDialogShowsTheCategory) {
  frmDocFormat f(kataOptionsLayout(S("ЮНОШИ 12-13 лет")));
  // The form must be on screen before its labels are read, because Qt reports the children of a
  // hidden window as not visible. Hidden labels are skipped, since their text is not what the user
  // sees.
  f.show();
  support::shot(f, S("kata_options"));
  QStringList shown;
  for (const QLabel* l : f.findChildren<QLabel*>())
    if (l->isVisible()) shown << l->text();
  EXPECT_TRUE(shown.contains(S("ЮНОШИ 12-13 лет"))) << shown.join(u'|').toStdString();
  f.hide();
}

TEST_F(KataProt, CommandOnTheTree) {
  entry(S("А"), 1, {{"GIRL_KAT_1_2_POS", 1}});
  TreeFakeMain main;
  main.BuildTree();
  // A day is refused.
  ASSERT_TRUE(main.SelectNode(day.key));
  // The command takes no arguments and works from the node selected in the main window, hence the
  // SelectNode before each call.
  KAT_SvodProt();
  EXPECT_EQ(dlg.messages(), QStringList{S("Необходимо выбрать группу!")});
  EXPECT_TRUE(docDlg.shown().empty());
  // A flow stands for its group, which becomes the selected node.
  dlg.clear();
  docDlg.cancel();
  ASSERT_TRUE(main.SelectNode(flow.key));
  KAT_SvodProt();
  // The selection moves from the flow up to its group with exactly one click event. The cancelled
  // options dialog then ends the run, so neither a message nor a save dialog follows.
  EXPECT_EQ(main.SelectedKey(), group.key);
  EXPECT_EQ(main.clicks, 1);
  EXPECT_EQ(docDlg.shown().size(), 1u);
  EXPECT_TRUE(dlg.shown().empty());
}
