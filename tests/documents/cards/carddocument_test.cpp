// The participant card document of rhythmic and artistic gymnastics as a
// model, its event texts, and the card frame's output read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/app.h"
#include "documents/cards/cardframe.h"
#include "documents/cards/cardsheet.h"
#include "documents/clearname.h"
#include "documents/docrunner.h"
#include "documents/frmwait.h"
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

QString S(const char* s) { return QString::fromUtf8(s); }

const EventTexts kEvent{S("Кубок города"), S("Москва"), S("12.03.2021"), S("14.03.2021")};

// An individual rhythmic gymnast with results on two apparatus.
CardSheet individual() {
  CardSheet s;
  s.name = S("Анна Петрова");
  s.birth = S("2010");
  s.city = S("Москва (Россия)");
  s.club = S("Звезда");
  s.coach = S("Иванова И.И.");
  s.rank = S("КМС");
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

office::Document write(const CardSheet& s) {
  documents::Progress p;
  office::Document doc = cardDocument(s, kEvent, p);
  documents::frmWait::unload();
  return doc;
}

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
  for (const Case& c : cases)
    EXPECT_EQ((EventTexts{S("Кубок"), QString(), S(c.start), S(c.end)}.dates()), S(c.dates))
        << c.start << "|" << c.end;
}

TEST(CardDocument, IndividualHasNineRowsAndNoTeamBlockEvenWithAComposer) {
  const office::Document doc = write(individual());
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/individual.txt"));
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[2]->rows, 9);
  EXPECT_EQ(t[2]->widths, (std::vector<double>{300, 110, 110}));
  // Heading and total grey and centred; "ВК" printed as the card shows it.
  for (int row : {1, 9})
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(t[2]->at(row, c).shading, office::rgb(191, 191, 191));
      EXPECT_EQ(t[2]->at(row, c).vAlign, office::CellVAlign::Center);
      EXPECT_EQ(t[2]->at(row, c).paragraphs[0].format.align, office::ParaAlign::Center);
    }
  EXPECT_EQ(t[2]->at(4, 3).text(), S("ВК"));
  EXPECT_EQ(t[2]->at(9, 3).text(), S("ВК"));
  EXPECT_FALSE(t[2]->at(2, 1).shading.has_value());
  EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  EXPECT_NEAR(doc.page().leftMargin, 28.35, 0.01);
}

TEST(CardDocument, WomensDuetLeavesSlotsFourToSevenUnnamed) {
  CardSheet s = team(2, S("Сидорова"));
  s.name = S("Петрова - Сидорова");
  const char* names[] = {"Без предмета", "1 тип предмета", "2 типа предметов"};
  for (int i = 0; i < 7; ++i) s.apparatus[size_t(i)] = {i < 3 ? S(names[i]) : QString(), "", ""};
  s.apparatus[1] = {S("1 тип предмета"), S("20,100"), S("1")};
  s.total = {S("Итого:"), S("20,100"), S("1")};
  const office::Document doc = write(s);
  EXPECT_TRUE(
      support::matchesReference(support::dumpDocument(doc), "documents/cards/references/duet.txt"));
  const office::Table& r = *tables(doc)[2];
  ASSERT_EQ(r.rows, 9);
  for (int row = 5; row <= 8; ++row) EXPECT_EQ(r.at(row, 1).text(), "") << row;
}

TEST(CardDocument, ArtisticResultsRowsAndNoTeamBlock) {
  struct Case {
    bool man;
    int rows;
    const char* reference;
  };
  const Case cases[] = {{true, 8, "documents/cards/references/artistic-men.txt"},
                        {false, 6, "documents/cards/references/artistic-women.txt"}};
  for (const Case& c : cases) {
    CardSheet s = team(3, S("Сидорова"));  // the team switch does not count here
    s.name = S("Иван Орлов");
    s.ART = true;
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
  EXPECT_EQ(m.rows, 10);
  EXPECT_EQ(m.at(1, 1).text(), S("Спортсмен"));
  EXPECT_EQ(m.at(6, 1).text(), S("Гимнастка 5"));
  for (int row = 7; row <= 10; ++row)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m.at(row, c).text(), "") << row;
  EXPECT_EQ(doc.lastParagraph().text(), S("Постановщик: Сидорова А.А."));
}

TEST(CardDocument, TwelveMembersPrintNineAndAnEmptyComposerEndsWithTheTable) {
  const office::Document doc = write(team(12, QString()));
  const office::Table& m = *tables(doc)[3];
  EXPECT_EQ(m.rows, 10);
  EXPECT_EQ(m.at(10, 1).text(), S("Гимнастка 9"));
  EXPECT_FALSE(doc.plainText().contains(S("Гимнастка 10")));
  EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  // After the member table only the empty paragraph typing goes on in.
  const auto& blocks = doc.blocks();
  ASSERT_GE(blocks.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<office::Table>>(blocks[blocks.size() - 2]));
  EXPECT_TRUE(doc.lastParagraph().isEmpty());
}

CardSheet fitness(int tests) {
  CardSheet s = individual();
  for (int i = 1; i <= tests; ++i)
    s.ofp.tests.push_back({S("Упражнение ") + QString::number(i),
                           i == 2 ? QString() : QString::number(i) + S(",5")});
  s.ofp.total = {S("Итого: (результат/место)"), S("31,5"), S("4")};
  s.team = true;  // the switch prints nothing on this card
  return s;
}

TEST(CardDocument, FitnessTestTableHasTheTestsBetweenHeadingAndTotal) {
  documents::Progress p;
  const office::Document five = fitnessCardDocument(fitness(5), kEvent, p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(five),
                                        "documents/cards/references/fitness-five.txt"));
  for (int n : {0, 5, 15}) {
    const office::Document doc = fitnessCardDocument(fitness(n), kEvent, p);
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 3u) << n;
    const office::Table& r = *t[2];
    EXPECT_EQ(r.rows, n + 2) << n;
    EXPECT_EQ(r.widths, (std::vector<double>{400, 120}));
    EXPECT_EQ(r.at(1, 2).text(), S("Оценка"));
    EXPECT_EQ(r.at(n + 2, 2).text(), S("31,5 место: 4"));
    for (int row : {1, n + 2})
      for (int c = 1; c <= 2; ++c) EXPECT_EQ(r.at(row, c).shading, kCardGrey) << n;
    if (n >= 2) {
      EXPECT_EQ(r.at(3, 2).text(), "");  // a test without a mark
    }
    EXPECT_TRUE(doc.plainText().contains(S("Результаты ОФП:")));
    EXPECT_FALSE(doc.plainText().contains(S("Состав команды:")));
    EXPECT_FALSE(doc.plainText().contains(S("Постановщик")));
  }
  CardSheet unplaced = fitness(1);
  unplaced.ofp.total[2].clear();
  const office::Document doc = fitnessCardDocument(unplaced, kEvent, p);
  EXPECT_EQ(tables(doc)[2]->at(3, 2).text(), S("31,5 место: "));
  documents::frmWait::unload();
}

CardSheet aesthetic(const QStringList& names) {
  CardSheet s = team(0, S("Сидорова"));
  s.est.category = S("Девочки 8 лет и младше");
  s.est.results = {S("7.100"), S("8.200"), S("6.300"), S("21.600"), S("7.200"), S("8.300"),
                   S("6.400"), S("21.900"), S("43.500"), S("2"), S("1"), S("1")};
  for (const QString& n : names) s.members.push_back({n, S("2012"), S("1")});
  return s;
}

TEST(CardDocument, AestheticCardSpansTheTotalOverBothStages) {
  documents::Progress p;
  const office::Document doc =
      aestheticCardDocument(aesthetic({S("Анна"), S("Вера"), S("Оля")}), kEvent, p);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        "documents/cards/references/aesthetic.txt"));
  const auto t = tables(doc);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1]->at(1, 1).text(), S("Категория:"));
  EXPECT_EQ(t[1]->at(1, 2).text(), S("Девочки 8 лет и младше"));
  EXPECT_EQ(t[1]->at(5, 2).text(), S("Сидорова"));
  const office::Table& r = *t[2];
  EXPECT_EQ(r.rows, 3);
  EXPECT_EQ(r.cols, 8);
  EXPECT_EQ(r.widths[0], 60);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(r.at(1, c).shading, kCardGrey);
  EXPECT_EQ(r.at(2, 7).text(), S("43.500"));
  EXPECT_EQ(r.at(2, 7).vMerge, office::TableCell::VMerge::Restart);
  EXPECT_EQ(r.at(3, 7).vMerge, office::TableCell::VMerge::Continue);
  EXPECT_EQ(r.at(3, 8).vMerge, office::TableCell::VMerge::Continue);
  EXPECT_EQ(r.at(2, 6).text(), "2");
  EXPECT_EQ(r.at(3, 6).text(), "1");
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
    const office::Document doc = aestheticCardDocument(s, kEvent, p);
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[3]->rows, c.rows) << c.names.join(u',').toStdString();
    EXPECT_TRUE(doc.plainText().contains(S("Состав команды:")));
  }
  CardSheet none = aesthetic({});
  none.est.category.clear();  // a group without a category still gets its card
  const office::Document doc = aestheticCardDocument(none, kEvent, p);
  EXPECT_EQ(tables(doc)[1]->at(1, 2).text(), "");
  documents::frmWait::unload();
}

TEST(CardDocument, FileNameIsMadeSafe) {
  EXPECT_EQ(documents::ClearName(S("a[b]c:d*e?f\"g/h\\i>j<k|l")), S("abcdefghijkl"));
  EXPECT_EQ(documents::ClearName(S("<>|")), "");
  EXPECT_EQ(cardFileName(S("Команда \"Звезда\"")), S("Карточка Команда Звезда.docx"));
  EXPECT_EQ(cardFileName(S("Анна/Вера")), S("Карточка АннаВера.docx"));
}

// The frame on a database of its own: the document written into a
// temporary folder and opened, never among the user's files.
struct CardFrame : ::testing::Test {
  support::Builder b;
  support::Node ev = b.event(S("Кубок города"), {{"EVENT_CITY", S("Тверь")},
                                                 {"EVENT_START", S("01.02.2022")},
                                                 {"EVENT_END", S("01.02.2022")}});
  platform::ScriptedDialogs dlg;
  void SetUp() override { platform::clearOpenedDocuments(); }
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
  EXPECT_EQ(d.tables()[2]->rows.size(), 9u);
  EXPECT_EQ(d.tables()[2]->rows[0][0].shading, "BFBFBF");
  EXPECT_EQ(d.tables()[3]->rows.size(), 10u);
  EXPECT_EQ(d.marginLeft, 567);  // 1 cm
}

TEST_F(CardFrame, AnEventThatIsNotThereEndsInTheStopMessage) {
  for (const QString& key : {QString(), S("999R")}) {
    dlg.clear();
    EXPECT_FALSE(CardToWord(b.database(), key, individual()));
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].text, S("Ошибка 3021.Нет текущей записи"));
    EXPECT_EQ(dlg.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(documents::frmWait::loaded(), nullptr);
  }
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
}
