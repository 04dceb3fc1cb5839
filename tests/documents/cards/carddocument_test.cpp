// The participant card document of rhythmic and artistic gymnastics as a
// model, its event texts, and the card frame's output read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/app.h"
#include "documents/cards/cardframe.h"
#include "documents/cards/cardsheet.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/clearname.h"
#include "office/document.h"
#include "opened.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/docxread.h"
#include "support/printers.h"
#include "support/references.h"
#include "support/zipfile.h"

using namespace documents::cards;

namespace {

// Checks the participant cards at three levels: the text helpers, the document model each layout
// builds, and the .docx file that CardToWord writes and opens. Small makers such as individual,
// team, aerobics and kata build a CardSheet, a layout function fills a document from it, and
// tables picks out the tables for cell checks; several documents are also compared whole with
// reference dumps. Layout tests take fixed event texts and need no database, while the CardFrame
// tests read the event from one. The wait form, the list of opened documents and the default
// locale are shared by the process, so tests that touch them put them back.
QString S(const char* s) { return QString::fromUtf8(s); }

// Passed straight to the layouts, so no event record is needed. The range is written out as
// dateRange would join these two dates.
const documents::EventTexts kEvent = [] {
  documents::EventTexts t;
  t.name = S("Кубок города");
  t.start = S("12.03.2021");
  t.end = S("14.03.2021");
  t.range = S("12.03.2021 - 14.03.2021");
  t.place = S("Москва");
  return t;
}();

// A layout's fill of a new document.
using Layout = void (*)(office::Document&, const CardSheet&, const documents::EventTexts&,
                        documents::Progress&);
// Taking the layout as a function pointer lets one helper serve the general, fitness, aesthetic,
// aerobics and kata cards. It does not unload the wait form, so callers do that after their last
// fill.
office::Document filled(Layout layout, const CardSheet& s, documents::Progress& p) {
  office::Document doc;
  layout(doc, s, kEvent, p);
  return doc;
}

// An individual rhythmic gymnast with results on two apparatus.
CardSheet individual() {
  CardSheet s;
  s.name = S("Анна Петрова");
  s.birth = S("2010");
  s.city = S("Москва (Россия)");
  s.club = S("Звезда");
  s.coach = S("Иванова И.И.");
  s.rank = S("КМС");
  // The sheet has seven apparatus slots, each with name, mark and place. Names go into every slot,
  // but only slots 1 and 2 get results, so the others show how a row without a mark is printed.
  const char* names[] = {
      "Без предмета", "Скакалка", "Обруч", "Мяч", "Булавы", "Лента", "3 + 2 предмета (групповые)"};
  for (int i = 0; i < 7; ++i) s.apparatus[size_t(i)][0] = S(names[i]);
  s.apparatus[1] = {S("Скакалка"), S("12,500"), S("2")};
  s.apparatus[2] = {S("Обруч"), S("11,250"), S("ВК")};
  s.total = {S("Итого:"), S("23,750"), S("ВК")};
  s.composer = S("Сидорова");  // not printed: no team block
  s.members = {{S("Вера"), S("2011"), S("1")}};
  return s;
}

// Starts from individual and drops its member, so only the generated ones remain. Birth years run
// 2009, 2010, 2008 and repeat, and odd members get КМС, even ones 1, so a swapped row or column
// shows up in the reference comparison.
CardSheet team(int members, const QString& composer) {
  CardSheet s = individual();
  s.name = S("Команда \"Звезда\"");
  s.team = true;
  s.composer = composer;
  s.members.clear();
  for (int i = 1; i <= members; ++i)
    s.members.push_back({S("Гимнастка ") + QString::number(i), QString::number(2008 + i % 3),
                         i % 2 ? S("КМС") : S("1")});
  return s;
}

// For the general card only; the other layouts go through filled directly. The wait form is
// unloaded here, so callers have no cleanup of their own.
office::Document write(const CardSheet& s) {
  documents::Progress p;
  office::Document doc = filled(&fillCard, s, p);
  documents::frmWait::unload();
  return doc;
}

// Collects the top-level tables in document order: the tests find the athlete's data at index 1,
// the results at 2 and the members, if printed, at 3. The pointers belong to the document, which
// has to outlive them.
std::vector<const office::Table*> tables(const office::Document& doc) {
  std::vector<const office::Table*> out;
  for (const office::Block& b : doc.blocks())
    if (auto* t = std::get_if<std::unique_ptr<office::Table>>(&b)) out.push_back(t->get());
  return out;
}

}  // namespace

TEST(CardDocument, DateTexts) {
  struct Case {
    const char *start, *end, *dates;
  };
  const Case cases[] = {
      {"12.03.2021", "12.03.2021", "12.03.2021"},
      {"12.03.2021", "14.03.2021", "12.03.2021 - 14.03.2021"},
      {"", "14.03.2021", " - 14.03.2021"},
      {"12.03.2021", "", "12.03.2021 - "},
      {"", "", ""},
  };
  // Equal dates collapse into one. If just one is missing, the separator stays, as in " -
  // 14.03.2021", and two empty dates give an empty text.
  for (const Case& c : cases)
    EXPECT_EQ(documents::dateRange(S(c.start), S(c.end)), S(c.dates)) << c.start << "|" << c.end;
}

TEST(CardDocument, IndividualHasNineRowsAndNoTeamBlockEvenWithAComposer) {
  const office::Document doc = write(individual());
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/individual.txt"));
  const auto t = tables(doc);
  // A fatal check, because indexing t[2] with fewer tables would read past the vector.
  ASSERT_EQ(t.size(), 3u);
  // One heading, seven apparatus slots and one total make nine rows. Cells are numbered from 1, so
  // slot i is printed in row i + 2.
  EXPECT_EQ(t[2]->rows, 9);
  EXPECT_EQ(t[2]->widths, (std::vector<double>{300, 110, 110}));
  // Heading and total grey and centred; "ВК" printed as the card shows it.
  for (int row : {1, 9})
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(t[2]->at(row, c).shading, office::rgb(191, 191, 191));
      EXPECT_EQ(t[2]->at(row, c).vAlign, office::CellVAlign::Center);
      EXPECT_EQ(t[2]->at(row, c).paragraphs[0].format.align, office::ParaAlign::Center);
    }
  // Row 4 is slot 2, the hoop, whose place is the text "ВК" and not a number.
  EXPECT_EQ(t[2]->at(4, 3).text(), S("ВК"));
  EXPECT_EQ(t[2]->at(9, 3).text(), S("ВК"));
  EXPECT_FALSE(t[2]->at(2, 1).shading.has_value());
  EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  // 28.35 points are 1 cm.
  EXPECT_NEAR(doc.page().leftMargin, 28.35, 0.01);
}

TEST(CardDocument, WomensDuetLeavesSlotsFourToSevenUnnamed) {
  CardSheet s = team(2, S("Сидорова"));
  s.name = S("Петрова - Сидорова");
  const char* names[] = {"Без предмета", "1 тип предмета", "2 типа предметов"};
  // Overwrites all seven slots taken over from individual, results included, so slots 3 to 6
  // counted from 0 have no name.
  for (int i = 0; i < 7; ++i) s.apparatus[size_t(i)] = {i < 3 ? S(names[i]) : QString(), "", ""};
  s.apparatus[1] = {S("1 тип предмета"), S("20,100"), S("1")};
  s.total = {S("Итого:"), S("20,100"), S("1")};
  const office::Document doc = write(s);
  EXPECT_TRUE(
      support::matchesReference(support::dumpDocument(doc), "documents/cards/references/duet.txt"));
  const office::Table& r = *tables(doc)[2];
  ASSERT_EQ(r.rows, 9);
  // The unnamed slots keep their rows, 5 to 8, so the total stays in row 9 as on the individual
  // card.
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(r.at(row, 1).text(), "") << row;
}

TEST(CardDocument, ArtisticResultsRowsAndNoTeamBlock) {
  struct Case {
    bool man;
    int rows;
    const char* reference;
  };
  // The row count follows the sex: six apparatus with heading and total make 8 rows for men, four
  // make 6 for women. Unused slots get no row here, unlike on the duet's card.
  const Case cases[] = {{true, 8, "documents/cards/references/artistic-men.txt"},
                        {false, 6, "documents/cards/references/artistic-women.txt"}};
  for (const Case& c : cases) {
    CardSheet s = team(3, S("Сидорова"));  // the team switch does not count here
    s.name = S("Иван Орлов");
    s.ART = true;
    // ART picks the artistic table and ART_MAN its length; the apparatus names still come from the
    // sheet, so both have to be set to match.
    s.ART_MAN = c.man;
    const char* men[] = {"Вольные упражнения",  "Конь",        "Кольца", "Опорный прыжок",
                         "Параллельные брусья", "Перекладина", ""};
    const char* women[] = {
        "Опорный прыжок", "Разновысокие брусья", "Бревно", "Вольные упражнения", "", "", ""};
    for (int i = 0; i < 7; ++i) s.apparatus[size_t(i)] = {S(c.man ? men[i] : women[i]), "", ""};
    s.apparatus[0][1] = S("13,300");
    s.apparatus[0][2] = S("4");
    const office::Document doc = write(s);
    EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc), c.reference));
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 3u) << c.man;
    EXPECT_EQ(t[2]->rows, c.rows);
    // The row before the total must hold the last apparatus, which shows that the table was not
    // cut short or padded.
    EXPECT_EQ(t[2]->at(c.rows - 1, 1).text(), c.man ? S("Перекладина") : S("Вольные упражнения"));
    EXPECT_EQ(t[2]->at(c.rows, 1).text(), S("Итого:"));
    EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
  }
}

TEST(CardDocument, TeamOfFiveHasTenMemberRowsAndTheComposer) {
  const office::Document doc = write(team(5, S("Сидорова А.А.")));
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/team-of-five.txt"));
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 4u);
  const office::Table& m = *t[3];
  // The member table has a fixed size here: a heading and nine places. Five members fill rows 2 to
  // 6, and rows 7 to 10 are printed empty.
  EXPECT_EQ(m.rows, 10);
  EXPECT_EQ(m.at(1, 1).text(), S("Спортсмен"));
  EXPECT_EQ(m.at(6, 1).text(), S("Гимнастка 5"));
  for (int row = 7; row <= 10; ++row)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m.at(row, c).text(), "") << row;
  // On this card the composer is a paragraph after the member table, and with a name given it is
  // the last one in the document.
  EXPECT_EQ(doc.lastParagraph().text(), S("Постановщик: Сидорова А.А."));
}

TEST(CardDocument, TwelveMembersPrintNineAndAnEmptyComposerEndsWithTheTable) {
  const office::Document doc = write(team(12, QString()));
  const office::Table& m = *tables(doc)[3];
  EXPECT_EQ(m.rows, 10);
  // Row 10 holds the ninth member, so members 10 to 12 are left out instead of making the table
  // longer.
  EXPECT_EQ(m.at(10, 1).text(), S("Гимнастка 9"));
  EXPECT_FALSE(doc.plainText().contains(S("Гимнастка 10")));
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  // After the member table only the empty paragraph typing goes on in.
  const auto& blocks = doc.blocks();
  ASSERT_GE(blocks.size(), 2u);
  // With no composer the table is the last block but one; the paragraph behind it must be there
  // and be empty.
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<office::Table>>(blocks[blocks.size() - 2]));
  EXPECT_TRUE(doc.lastParagraph().isEmpty());
}

// Test i gets the mark "i,5", such as "1,5" for the first, but the second gets none, so a missing
// mark is covered wherever there are two or more tests.
CardSheet fitness(int tests) {
  CardSheet s = individual();
  for (int i = 1; i <= tests; ++i)
    s.ofp.tests.push_back(
        {S("Упражнение ") + QString::number(i), i == 2 ? QString() : QString::number(i) + S(",5")});
  s.ofp.total = {S("Итого: (результат/место)"), S("31,5"), S("4")};
  s.team = true;  // the switch prints nothing on this card
  return s;
}

TEST(CardDocument, FitnessTestTableHasTheTestsBetweenHeadingAndTotal) {
  documents::Progress p;
  const office::Document five = filled(&fillFitnessCard, fitness(5), p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(five),
                                        "documents/cards/references/fitness-five.txt"));
  // The table grows with the tests and has no spare rows: 0, 5 and 15 tests give 2, 7 and 17 rows.
  // Without tests the heading and the total stand directly one under the other.
  for (int n : {0, 5, 15}) {
    const office::Document doc = filled(&fillFitnessCard, fitness(n), p);
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 3u) << n;
    const office::Table& r = *t[2];
    EXPECT_EQ(r.rows, n + 2) << n;
    EXPECT_EQ(r.widths, (std::vector<double>{400, 120}));
    EXPECT_EQ(r.at(1, 2).text(), S("Оценка"));
    // Result and place share one cell, joined by " место: ".
    EXPECT_EQ(r.at(n + 2, 2).text(), S("31,5 место: 4"));
    for (int row : {1, n + 2})
      for (int c = 1; c <= 2; ++c) EXPECT_EQ(r.at(row, c).shading, kCardGrey) << n;
    // Row 3 holds the second test only if there are at least two; with one test it is the total,
    // and with none it does not exist.
    if (n >= 2) {
      EXPECT_EQ(r.at(3, 2).text(), "");  // a test without a mark
    }
    EXPECT_TRUE(doc.plainText().contains(S("Результаты ОФП:")));
    EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
    EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  }
  CardSheet unplaced = fitness(1);
  // Without a place the label still stands after the result, ending in its space. With one test
  // the total is in row 3.
  unplaced.ofp.total[2].clear();
  const office::Document doc = filled(&fillFitnessCard, unplaced, p);
  EXPECT_EQ(tables(doc)[2]->at(3, 2).text(), S("31,5 место: "));
  documents::frmWait::unload();
}

// The results hold four values for each stage, three marks and their sum, then the overall total
// and the places: 7.1 + 8.2 + 6.3 = 21.6 and 7.2 + 8.3 + 6.4 = 21.9 make 43.5. Starting from
// team(0, ...) leaves the member list empty for the given names.
CardSheet aesthetic(const QStringList& names) {
  CardSheet s = team(0, S("Сидорова"));
  s.est.category = S("Девочки 8 лет и младше");
  s.est.results = {S("7.100"), S("8.200"),  S("6.300"),  S("21.600"), S("7.200"), S("8.300"),
                   S("6.400"), S("21.900"), S("43.500"), S("2"),      S("1"),     S("1")};
  for (const QString& n : names) s.members.push_back({n, S("2012"), S("1")});
  return s;
}

TEST(CardDocument, AestheticCardSpansTheTotalOverBothStages) {
  documents::Progress p;
  const office::Document doc =
      filled(&fillAestheticCard, aesthetic({S("Анна"), S("Вера"), S("Оля")}), p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/aesthetic.txt"));
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1]->at(1, 1).text(), S("Категория:"));
  EXPECT_EQ(t[1]->at(1, 2).text(), S("Девочки 8 лет и младше"));
  // On this card the composer stands in the data table, so no "Постановщик: " paragraph may follow
  // the members.
  EXPECT_EQ(t[1]->at(5, 2).text(), S("Сидорова"));
  const office::Table& r = *t[2];
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.cols, 8);
  EXPECT_EQ(r.widths[0], 60);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(r.at(1, c).shading, kCardGrey);
  EXPECT_EQ(r.at(2, 7).text(), S("43.500"));
  // Restart opens a vertical merge and Continue carries it on. Total and place are merged over the
  // two stage rows, while the stage places in column 6 stay separate.
  EXPECT_EQ(r.at(2, 7).vMerge, office::TableCell::VMerge::Restart);
  EXPECT_EQ(r.at(3, 7).vMerge, office::TableCell::VMerge::Continue);
  EXPECT_EQ(r.at(3, 8).vMerge, office::TableCell::VMerge::Continue);
  EXPECT_EQ(r.at(2, 6).text(), "2");
  EXPECT_EQ(r.at(3, 6).text(), "1");
  // The total must be written into the first cell of the merge only; text left in the continued
  // cell would make this count 2.
  EXPECT_EQ(doc.plainText().count(S("43.500")), 1);
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик: ")));
  documents::frmWait::unload();
}

TEST(CardDocument, AestheticMembersUpToTheFirstEmptyBox) {
  struct Case {
    QStringList names;
    int rows;
  };
  QStringList fifteen;
  // Sixteen names are made although the list is called fifteen: the expected 16 rows are a heading
  // and fifteen members, so the last name must be dropped.
  for (int i = 1; i <= 16; ++i) fifteen << S("Гимнастка ") + QString::number(i);
  const Case cases[] = {
      {{S("Анна"), S("Вера"), S("Оля"), QString(), S("Катя")}, 4},
      {{}, 1},
      {fifteen, 16},
      {{S("Анна"), S("  "), S("Оля")}, 4},  // blanks count as a name
  };
  documents::Progress p;
  for (const Case& c : cases) {
    CardSheet s = aesthetic(c.names);
    s.team = false;  // the block is written all the same
    const office::Document doc = filled(&fillAestheticCard, s, p);
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3]->rows, c.rows) << c.names.join(u',').toStdString();
    // The heading of the block is there even with no names, when its table is just the heading
    // row.
    EXPECT_TRUE(doc.plainText().contains(S("Состав команды:")));
  }
  CardSheet none = aesthetic({});
  none.est.category.clear();  // a group without a category still gets its card
  const office::Document doc = filled(&fillAestheticCard, none, p);
  EXPECT_EQ(tables(doc)[1]->at(1, 2).text(), "");
  documents::frmWait::unload();
}

TEST(CardDocument, FileNameIsMadeSafe) {
  // Each character that is not allowed is removed, not replaced, so the letters close up. A name
  // made only of such characters becomes empty.
  EXPECT_EQ(documents::ClearName(S("a[b]c:d*e?f\"g/h\\i>j<k|l")), S("abcdefghijkl"));
  EXPECT_EQ(documents::ClearName(S("<>|")), "");
  EXPECT_EQ(cardFileName(S("Команда \"Звезда\"")), S("Карточка Команда Звезда.docx"));
  EXPECT_EQ(cardFileName(S("Анна/Вера")), S("Карточка АннаВера.docx"));
}

// The frame on a database of its own: the document written into a
// temporary folder and opened, never among the user's files.
struct CardFrame : ::testing::Test {
  support::Builder b;
  // Start and end are the same day, so the card has to show the date once. The event is created in
  // b, which must be declared before it.
  support::Node ev = b.event(S("Кубок города"), {{"EVENT_CITY", S("Тверь")},
                                                 {"EVENT_START", S("01.02.2022")},
                                                 {"EVENT_END", S("01.02.2022")}});
  // Stands in for the message boxes and records them, so a test can check both that none was shown
  // and what one said.
  platform::ScriptedDialogs dlg;
  void SetUp() override { platform::clearOpenedDocuments(); }
  // Runs after a failed check too, so a test that stops early leaves neither the wait form nor its
  // card files for the next one.
  void TearDown() override {
    documents::frmWait::unload();
    cardtest::removeOpenedCards();
  }
};

TEST_F(CardFrame, WritesAWholeDocxIntoAFreshTemporaryFolder) {
  CardSheet s = team(5, S("Сидорова"));
  s.name = S("Звезда: юниорки");
  ASSERT_TRUE(CardToWord(b.database(), ev.key, s));
  EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'\n').toStdString();
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  const QStringList opened = platform::openedDocuments();
  ASSERT_EQ(opened.size(), 1);
  const QFileInfo file(opened[0]);
  // The colon is dropped from the file name only; the space after it stays.
  EXPECT_EQ(file.fileName(), S("Карточка Звезда юниорки.docx"));
  EXPECT_TRUE(file.absolutePath().startsWith(QDir::tempPath())) << file.absolutePath();
  EXPECT_FALSE(file.absolutePath().contains(S("Документы")));

  // The container holds its parts, and the saved document reads back.
  EXPECT_FALSE(support::zipEntry(opened[0], "[Content_Types].xml").isEmpty());
  EXPECT_TRUE(support::zipEntry(opened[0], "word/document.xml").contains("Гимнастка 5"));
  const support::Docx d = support::readDocx(opened[0]);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  EXPECT_EQ(d.texts().first(), S("Кубок города"));
  EXPECT_TRUE(d.texts().contains(S("01.02.2022")));
  EXPECT_TRUE(d.texts().contains(S("Тверь")));
  ASSERT_EQ(d.tables().size(), 4u);
  // The reader's rows and cells are counted from 0, unlike at() of the model, so rows[0][0] is the
  // heading's first cell. Its BFBFBF is the grey of 191, 191, 191.
  EXPECT_EQ(d.tables()[2]->rows.size(), 9u);
  EXPECT_EQ(d.tables()[2]->rows[0][0].shading, "BFBFBF");
  EXPECT_EQ(d.tables()[3]->rows.size(), 10u);
  // Word stores margins in twentieths of a point: 28.35 points times 20 is 567.
  EXPECT_EQ(d.marginLeft, 567);  // 1 cm
}

// A name past what a file name can hold: the temporary file's name is cut
// to 255 bytes at whole characters and keeps ".docx"; the card keeps the
// whole name.
TEST_F(CardFrame, ALongNameCutsOnlyTheFileName) {
  // One character of four bytes in UTF-8 but two units in a QString, so a cut that counts units
  // could split it in the middle.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  // "Карточка " is 17 bytes, ".docx" 5: 233 bytes are left, 116 letters Ж.
  const QString cut116 = S("Карточка ") + QString(116, u'Ж') + S(".docx");
  struct Case {
    const char* name;
    QString entry, fileName;
  };
  const Case cases[] = {
      {"400 characters", QString(400, u'Ж'), cut116},
      // 115 letters and a four-byte character make 234: the pair goes whole.
      {"a pair at the cut", QString(115, u'Ж') + emoji + QString(284, u'Ж'),
       S("Карточка ") + QString(115, u'Ж') + S(".docx")},
      {"100,000 characters", QString(100000, u'Ж'), cut116},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, because the check below expects exactly one opened document.
    platform::clearOpenedDocuments();
    CardSheet s = individual();
    s.name = c.entry;
    ASSERT_TRUE(CardToWord(b.database(), ev.key, s)) << dlg.messages().join(u'\n').toStdString();
    const QStringList opened = platform::openedDocuments();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), c.fileName);
    const support::Docx d = support::readDocx(opened[0]);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    // The text inside the card has to keep the full entry, however much of the file name was cut.
    EXPECT_TRUE(d.texts().contains(c.entry));
    cardtest::removeOpenedCards();
  }
  EXPECT_TRUE(dlg.messages().isEmpty()) << dlg.messages().join(u'\n').toStdString();
}

// Where the desktop has no application for the card, the user learns so
// and where the card is; the file stays.
TEST_F(CardFrame, ACardTheDesktopCannotOpenSaysWhereItIs) {
  // Makes each attempt to open a file fail. The opener is shared by the process and is reset right
  // after the call, before any check can end the test.
  platform::setDesktopOpener([](const QString&) { return false; });
  // Still a success: the card has been written, and only opening it failed. It is also in the list
  // of opened documents, which is where its path is taken from below.
  EXPECT_TRUE(CardToWord(b.database(), ev.key, individual()));
  platform::setDesktopOpener(nullptr);
  const QStringList opened = platform::openedDocuments();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(QFileInfo(opened[0]).isFile());
  EXPECT_EQ(dlg.messages(), QStringList{QString::fromUtf8(documents::kNotOpenedMessage) +
                                        QDir::toNativeSeparators(opened[0])});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);
}

TEST_F(CardFrame, AnEventThatIsNotThereEndsInTheStopMessage) {
  // An empty key and a key with no record have to end the same way, with one critical message and
  // no card.
  for (const QString& key : {QString(), S("999R")}) {
    dlg.clear();
    EXPECT_FALSE(CardToWord(b.database(), key, individual()));
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].text, S("Ошибка 3021.Нет текущей записи"));
    EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Critical);
    // The wait form must be gone after a failure as well, or it would stay on the screen behind
    // the message.
    EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  }
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}

// Lays the members out as the card's boxes do: the names first, then empty entries up to 15. An
// empty string among the names makes an empty box in the middle, although its year and rank are
// filled. Lists longer than 15 are not cut.
CardSheet withMembers(CardSheet s, const QStringList& names) {
  s.members.clear();
  for (const QString& n : names) s.members.push_back({n, S("2009"), S("МС")});
  // The boxes of the card after the named ones stay empty.
  while (s.members.size() < 15) s.members.push_back({});
  return s;
}

CardSheet aerobics(const QStringList& names) {
  CardSheet s = withMembers(individual(), names);
  s.name = S("Орлова - Орлов");
  s.group = S("Смешанные пары 12-14 лет");
  s.composer = S("Сидорова");
  s.aer.results = {S("8.100"), S("7.900"), S("0.850"), S("0.30"), S("16.550"), S("2")};
  return s;
}

TEST(CardDocument, AerobicsCardSpansPenaltyScoreAndPlaceOverTheBrigades) {
  documents::Progress p;
  const office::Document doc =
      filled(&fillAerobicsCard, aerobics({S("Анна Орлова"), S("Иван Орлов")}), p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/aerobics-pair.txt"));
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 4u);
  const QStringList labels = {S("Категория:"), S("Город (страна):"), S("Клуб:"), S("Тренер:"),
                              S("Постановщик:")};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(t[1]->at(r, 1).text(), labels[r - 1]);
  EXPECT_EQ(t[1]->at(1, 2).text(), S("Смешанные пары 12-14 лет"));
  EXPECT_EQ(t[1]->at(5, 2).text(), S("Сидорова"));

  const office::Table& r = *t[2];
  // The heading and one row for each of the three brigades; the sizes are checked fatally because
  // the cells are indexed directly below.
  ASSERT_EQ(r.rows, 4);
  ASSERT_EQ(r.cols, 5);
  EXPECT_EQ(r.widths, (std::vector<double>{180, 85, 85, 85, 85}));
  const QStringList heading = {S(" Бригада"), S("Итого"), S("Сбавка"), S("Оценка"), S("Место")};
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(r.at(1, c).text(), heading[c - 1]);
    EXPECT_EQ(r.at(1, c).shading, kCardGrey);
    EXPECT_EQ(r.at(1, c).paragraphs[0].format.align,
              c == 1 ? office::ParaAlign::Left : office::ParaAlign::Center);
  }
  // Е and А Cyrillic, D Latin.
  EXPECT_EQ(r.at(2, 1).text(), S("Оценка Исполнения (\u0415)"));
  // The letters in brackets look alike in both alphabets, so the Cyrillic ones are given by code
  // to make a wrong one visible to the comparison.
  EXPECT_EQ(r.at(3, 1).text(), S("Оценка Артистизма (\u0410)"));
  EXPECT_EQ(r.at(4, 1).text(), S("Оценка Сложности (D)"));
  for (int row = 2; row <= 4; ++row) {
    // The brigade name is centred vertically, but its score keeps the top alignment and is centred
    // only across the cell.
    EXPECT_EQ(r.at(row, 1).vAlign, office::CellVAlign::Center);
    EXPECT_EQ(r.at(row, 2).vAlign, office::CellVAlign::Top);
    EXPECT_EQ(r.at(row, 2).paragraphs[0].format.align, office::ParaAlign::Center);
  }
  EXPECT_EQ(r.at(2, 2).text(), S("8.100"));
  EXPECT_EQ(r.at(3, 2).text(), S("7.900"));
  EXPECT_EQ(r.at(4, 2).text(), S("0.850"));
  // These three values belong to the whole performance, so they stand in row 2 and span down to
  // row 4; the continued cells must have no text.
  const char* spanning[] = {"0.30", "16.550", "2"};
  for (int c = 3; c <= 5; ++c) {
    EXPECT_EQ(r.at(2, c).text(), S(spanning[c - 3]));
    EXPECT_EQ(r.at(2, c).vMerge, office::TableCell::VMerge::Restart);
    EXPECT_EQ(r.at(2, c).vAlign, office::CellVAlign::Center);
    for (int row : {3, 4}) {
      EXPECT_EQ(r.at(row, c).vMerge, office::TableCell::VMerge::Continue);
      EXPECT_EQ(r.at(row, c).text(), "");
    }
  }
  EXPECT_EQ(doc.plainText().count(S("16.550")), 1);

  // Members, then nothing: the composer stands in the data table.
  EXPECT_EQ(t[3]->rows, 3);
  EXPECT_EQ(t[3]->widths, (std::vector<double>{300, 110, 110}));
  EXPECT_EQ(t[3]->at(3, 1).text(), S("Иван Орлов"));
  // The trailing space tells a composer paragraph from the label in the data table, which ends at
  // the colon.
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик: ")));
  EXPECT_TRUE(doc.lastParagraph().isEmpty());
  documents::frmWait::unload();
}

TEST(CardDocument, AerobicsMembersAlwaysUpToTheFirstEmptyBox) {
  QStringList fifteen;
  for (int i = 1; i <= 15; ++i) fifteen << S("Спортсмен ") + QString::number(i);
  struct Case {
    QStringList names;
    bool team;
    int rows;
  };
  const Case cases[] = {
      {{}, false, 1},                                          // an individual athlete
      {{S("Анна"), S("Иван")}, true, 3},                       // a mixed pair
      {{S("Анна"), S("Иван"), QString(), S("Оля")}, true, 3},  // a gap ends the list
      {{S("А"), S("Б"), S("В"), S("Г"), S("Д")}, false, 6},    // unticked team switch
      {fifteen, true, 16},
  };
  documents::Progress p;
  for (const Case& c : cases) {
    CardSheet s = aerobics(c.names);
    s.team = c.team;
    const office::Document doc = filled(&fillAerobicsCard, s, p);
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3]->rows, c.rows) << c.names.join(u',').toStdString();
    EXPECT_EQ(t[3]->at(1, 1).text(), S("Спортсмен"));
    EXPECT_TRUE(doc.plainText().contains(S("Состав команды:")));
    // Holds for each case: Оля is named in one of them only, and there she stands behind the empty
    // box that ends the list.
    EXPECT_FALSE(doc.plainText().contains(S("Оля")));
  }
  documents::frmWait::unload();
}

TEST(CardDocument, AerobicsWithoutResultsKeepsHeadingsAndBrigadeNames) {
  CardSheet s = aerobics({});
  // Clears all the scores at once. What is left must be the fixed text of the table, so an empty
  // card can still be recognised by its headings.
  s.aer.results = {};
  s.composer.clear();
  documents::Progress p;
  const office::Document doc = filled(&fillAerobicsCard, s, p);
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1]->at(5, 1).text(), S("Постановщик:"));
  EXPECT_EQ(t[1]->at(5, 2).text(), "");
  const office::Table& r = *t[2];
  for (int row = 2; row <= 4; ++row)
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(r.at(row, c).text(), "") << row << "," << c;
  EXPECT_EQ(r.at(1, 5).text(), S("Место"));
  EXPECT_EQ(r.at(4, 1).text(), S("Оценка Сложности (D)"));
  documents::frmWait::unload();
}

// A kata athlete: round 1 of five marks (two struck), round 2 of four, the
// final of five.
CardSheet kata(int type, bool team, const QStringList& names) {
  // Each row of cells has five marks, then the sum, the total over two rounds and the place;
  // struck has a flag for each of the five marks. In round 1 the marks 8.5 and 7.9 are struck, so
  // 8.2 + 8.0 + 8.3 = 24.5, and with the 24.0 of round 2 the total is 48.5. In the final 8.6 + 8.4
  // + 8.5 = 25.5.
  CardSheet s = withMembers(individual(), names);
  s.name = S("Ким Сергей");
  s.group = S("Юноши 14-15 лет. Ката");
  s.team = team;
  s.kat.type = type;
  s.kat.cells[0] = {S("8.5"), S("8.2"), S("8.0"), S("7.9"), S("8.3"), S("24.5"), S("48.5"), S("1")};
  s.kat.struck[0] = {true, false, false, true, false};
  s.kat.cells[1] = {S("8.0"), S("8.1"), S("7.9"), S("8.2"), "", S("24.0"), "", ""};
  s.kat.cells[2] = {S("8.6"), S("8.4"), S("8.5"), S("8.3"), S("8.7"), S("25.5"), "", S("2")};
  s.kat.struck[2] = {false, false, false, true, true};
  return s;
}

TEST(CardDocument, KataCardCopiesThePanelWithItsStruckMarksAndSpans) {
  documents::Progress p;
  // The one member is there to show that it is not printed: type 0 without the team switch gives
  // no member block.
  const office::Document doc = filled(&fillKataCard, kata(0, false, {S("Лишний")}), p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/kata-individual.txt"));
  const auto t = tables(doc);
  // No member block for an individual athlete without the team switch.
  ASSERT_EQ(t.size(), 3u);
  EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
  EXPECT_EQ(t[1]->at(1, 1).text(), S("Категория:"));
  EXPECT_EQ(t[1]->at(1, 2).text(), S("Юноши 14-15 лет. Ката"));

  const office::Table& r = *t[2];
  ASSERT_EQ(r.rows, 4);
  ASSERT_EQ(r.cols, 9);
  EXPECT_EQ(r.widths[0], 90);
  // Cells are counted from 1 but widths from 0, hence c - 1. Columns 3 to 6 are the four judges.
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(r.widths[size_t(c - 1)], 50);
  // The others as a new table has them: equal parts of the text width.
  const double share = doc.page().textWidth() / 9;
  for (int c : {2, 7, 8, 9}) EXPECT_DOUBLE_EQ(r.widths[size_t(c - 1)], share) << c;

  // The backslash is added as a single character, and the count below checks that it was not
  // doubled on the way.
  const QStringList rowHeads = {QStringLiteral("Этап") + QChar(u'\\') + S("Судья"), S(" 1-й круг"),
                                S(" 2-й круг"), S(" Финал")};
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(r.at(row, 1).text(), rowHeads[row - 1]);
    EXPECT_EQ(r.at(row, 1).shading, kCardGrey);
    EXPECT_EQ(r.at(row, 1).paragraphs[0].format.align, office::ParaAlign::Left);
  }
  EXPECT_EQ(r.at(1, 1).text().count(u'\\'), 1);
  const QStringList colHeads = {S("Рефери"), "1",        "2",        "3",
                                "4",         S("Итого"), S("Всего"), S("Место")};
  for (int c = 2; c <= 9; ++c) {
    EXPECT_EQ(r.at(1, c).text(), colHeads[c - 2]);
    EXPECT_EQ(r.at(1, c).shading, kCardGrey);
    EXPECT_EQ(r.at(1, c).paragraphs[0].format.align, office::ParaAlign::Center);
  }
  // An empty cell may have no runs, as with the missing fifth mark of round 2, so this is checked
  // before the first run is read. Only the first run is looked at.
  auto struck = [&](int row, int c) {
    const auto& runs = r.at(row, c).paragraphs[0].runs;
    return !runs.empty() && runs[0].font.strike;
  };
  // Round 1: the referee's 8.5 and judge 3's 7.9 are left out.
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(struck(2, c), c == 2 || c == 5) << c;
  for (int c = 2; c <= 6; ++c) EXPECT_FALSE(struck(3, c)) << c;
  // Columns 2 to 6 are marks 0 to 4, so the struck marks 3 and 4 of the final are in columns 5 and
  // 6.
  for (int c = 2; c <= 6; ++c) EXPECT_EQ(struck(4, c), c == 5 || c == 6) << c;
  for (int row = 2; row <= 4; ++row)
    for (int c = 7; c <= 9; ++c) EXPECT_FALSE(struck(row, c));
  EXPECT_EQ(r.at(2, 7).text(), S("24.5"));
  EXPECT_EQ(r.at(3, 7).text(), S("24.0"));
  // The total and the place after two rounds span both rounds.
  EXPECT_EQ(r.at(2, 8).text(), S("48.5"));
  EXPECT_EQ(r.at(2, 9).text(), "1");
  for (int c : {8, 9}) {
    // Round 2 has no total or place of its own: its cells continue those of round 1.
    EXPECT_EQ(r.at(2, c).vMerge, office::TableCell::VMerge::Restart);
    EXPECT_EQ(r.at(3, c).vMerge, office::TableCell::VMerge::Continue);
  }
  // The final's sum under "Итого" and "Всего", its place under "Место".
  EXPECT_EQ(r.at(4, 7).text(), S("25.5"));
  // This merge runs sideways, unlike the one above: column 7 spans two columns and column 8 is
  // marked as covered.
  EXPECT_EQ(r.at(4, 7).span, 2);
  EXPECT_TRUE(r.at(4, 8).covered);
  EXPECT_EQ(r.at(4, 9).text(), "2");
  EXPECT_EQ(r.at(2, 5).paragraphs[0].format.align, office::ParaAlign::Center);
  EXPECT_EQ(r.at(2, 5).vAlign, office::CellVAlign::Center);
  documents::frmWait::unload();
}

TEST(CardDocument, KataMemberBlockForAKataGroupOrATickedSwitch) {
  struct Case {
    int type;
    bool team;
    QStringList names;
    int memberRows;  // 0: no block
  };
  // Either type 1 or the team switch is enough for the block. Its rows are the heading and the
  // names up to the first empty box, so the switch with no names gives 1 row and the gap after
  // Анна gives 2.
  const Case cases[] = {
      {0, false, {S("Анна")}, 0},
      {1, false, {S("Анна"), S("Вера"), S("Оля")}, 4},
      {1, true, {S("Анна"), S("Вера"), S("Оля")}, 4},
      {0, true, {}, 1},
      {0, true, {S("Анна"), QString(), S("Оля")}, 2},
  };
  documents::Progress p;
  for (const Case& c : cases) {
    const office::Document doc = filled(&fillKataCard, kata(c.type, c.team, c.names), p);
    const auto t = tables(doc);
    // The number of tables has to be right before t[3] is read, which exists only when a block is
    // expected.
    ASSERT_EQ(t.size(), c.memberRows ? 4u : 3u) << c.type << c.team;
    EXPECT_EQ(doc.plainText().contains(S("Состав команды:")), c.memberRows > 0);
    if (c.memberRows) {
      EXPECT_EQ(t[3]->rows, c.memberRows);
    }
  }
  documents::frmWait::unload();
}

TEST(CardDocument, KataWithOnlyTheFirstRoundLeavesTheOtherRowsEmpty) {
  CardSheet s = kata(0, false, {});
  // Entries 6 and 7 are the total and the place after two rounds, which cannot be there yet; the
  // sum of round 1 in entry 5 stays.
  s.kat.cells[0][6].clear();
  s.kat.cells[0][7].clear();
  s.kat.cells[1] = {};
  s.kat.cells[2] = {};
  // Round 2 has no struck marks in the first place, so only the final's flags need clearing.
  s.kat.struck[2] = {};
  documents::Progress p;
  const office::Document doc = filled(&fillKataCard, s, p);
  const office::Table& r = *tables(doc)[2];
  for (int row : {3, 4})
    for (int c = 2; c <= 9; ++c) EXPECT_EQ(r.at(row, c).text(), "") << row << "," << c;
  EXPECT_EQ(r.at(2, 2).text(), S("8.5"));
  EXPECT_EQ(r.at(2, 7).text(), S("24.5"));
  EXPECT_EQ(r.at(4, 1).text(), S(" Финал"));
  documents::frmWait::unload();
}

// The panel shows the typed marks with "." and its sums with the regional
// sign; the card shows one sign, the regional one, in every number.
TEST(CardDocument, KataCardShowsOneDecimalSign) {
  CardSheet s = kata(0, false, {});
  // The marks are entered with a point and the sums with a comma, so whichever sign the locale
  // uses, some of the numbers have to be converted.
  s.kat.cells[0] = {S("7.5"), S("7.2"), S("7.0"), S("6.9"), S("7.3"), S("21,7"), S("43,5"), "1"};
  s.kat.cells[1] = {S("7.4"), S("7.1"), S("7.2"), S("7.3"), S("7.0"), S("21,8"), "", ""};
  // Keeps the default locale of the moment, to be put back at the end.
  const QLocale old;
  for (const auto& [locale, point] :
       {std::pair{QLocale(QLocale::Russian, QLocale::Russia), u','}, {QLocale::c(), u'.'}}) {
    SCOPED_TRACE(locale.name().toStdString());
    // Changes the default for the whole process, so it is set before the card is filled.
    QLocale::setDefault(locale);
    documents::Progress p;
    const office::Document doc = filled(&fillKataCard, s, p);
    const office::Table& r = *tables(doc)[2];
    for (int row = 2; row <= 4; ++row)
      for (int c = 2; c <= 9; ++c) {
        const QString t = r.at(row, c).text();
        // Looks for the sign that does not belong: a point under the Russian locale, a comma under
        // the C locale.
        EXPECT_FALSE(t.contains(point == u',' ? u'.' : u','))
            << row << "," << c << " " << t.toStdString();
      }
    EXPECT_EQ(r.at(2, 2).text(), QString(S("7") + point + S("5")));
    EXPECT_EQ(r.at(2, 7).text(), QString(S("21") + point + S("7")));
    EXPECT_EQ(r.at(2, 8).text(), QString(S("43") + point + S("5")));
    EXPECT_EQ(r.at(2, 9).text(), "1");
  }
  // The checks in the loop are not fatal, so this line is reached even when one of them fails and
  // later tests get the old locale back.
  QLocale::setDefault(old);
  documents::frmWait::unload();
}
