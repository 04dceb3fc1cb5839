/*
 * Tests of the table of marks: the rows each discipline gives it, the ways a mark gets into a row,
 * and the text forms of a mark and of the whole table. format comes first, since it decides which
 * rows are enabled, and judgeMark refuses a row that is not. judgeMark, chiefMark and leave fill
 * the same row fields but record different sources. leave also depends on lastText, which
 * judgeMark sets, so the order of these calls matters. normaliseMark and markKey work on plain
 * text and need no table.
 */
#include <gtest/gtest.h>

#include "network/markstable.h"

using namespace network;

namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

core::Discipline of(core::Sport s) {
  core::Discipline d;
  d.sport = s;
  return d;
}

// secondD becomes the caption of row 1 in the rhythmic layout, and katStage is the round that
// picks the row colour in the KAT layout.
MarksTable laidOut(const core::Discipline& d, int markIndex = 0, int katStage = 1,
                   const char* secondD = "DA1DA2") {
  MarksTable t;
  t.format({d, markIndex, u(secondD), katStage});
  return t;
}

// Captions of the used rows joined by "/", and the index of the first vacant row.
QString captions(const MarksTable& t) {
  QStringList c;
  // Stops at the first empty caption, so a used row after a gap would be left out; with every row
  // used it ends at kRows.
  for (int i = 0; i < kRows && !t.row(i).caption.isEmpty(); ++i) c << t.row(i).caption;
  return c.join('/');
}

}  // namespace

TEST(MarksTable, LayoutOfEachDiscipline) {
  core::Discipline fig = of(core::Sport::ART);
  // This flag alone moves ART from layout 2 to layout 1, with one D1D2 row and four E rows in
  // place of D1, D2 and three.
  fig.ART_FIG = true;
  core::Discipline ofp = of(core::Sport::OFP);
  // The number of exercises is the number of rows: 3 gives rows 0 to 2.
  ofp.OFP_ExN = 3;
  struct {
    core::Discipline d;
    int layout;
    const char* captions;
    qint32 first;
  } cases[] = {
      {of(core::Sport::Rhythmic), 0, "DB1 DB2/DA1DA2/A1/A2/A3/A4/E1/E2/E3/E4/C (сбавка)",
       colour::lightGreen},
      {fig, 1, "D1D2/E1/E2/E3/E4/Сбавка", colour::lightGreen},
      {of(core::Sport::ART), 2, "D1/D2/E1/E2/E3/Сбавка", colour::lightGreen},
      {of(core::Sport::AER), 4,
       "E1/E2/E3/E4/E5/E6/A1/A2/A3/A4/A5/A6/D1D2/Сбавка DD/Сбавка CJP/Сбавка L", colour::peach},
      {of(core::Sport::KAT), 5, "Рефери/Судья 1/Судья 2/Судья 3/Судья 4", colour::peach},
      {ofp, 6, "Упражнение 1/Упражнение 2/Упражнение 3", colour::infoBack},
  };
  for (const auto& c : cases) {
    const MarksTable t = laidOut(c.d);
    EXPECT_EQ(t.layout(), c.layout);
    EXPECT_EQ(captions(t), u(c.captions)) << c.layout;
    EXPECT_EQ(t.row(0).colour, c.first) << c.layout;
    // No caption contains a slash, so the used rows are one more than the slashes: ten in the
    // rhythmic list make 11 rows, and 11 is the first vacant one.
    const int used = int(captions(t).count('/')) + 1;
    EXPECT_EQ(t.enabledCount(), used) << c.layout;
    for (int i = used; i < kRows; ++i) {
      EXPECT_FALSE(t.row(i).enabled) << c.layout << " row " << i;
      EXPECT_EQ(t.row(i).colour, colour::buttonFace);
      // A vacant row has the source kNone; kUnavailable is for a row that has a caption but takes
      // no judge's mark.
      EXPECT_EQ(t.row(i).source, kNone);
    }
  }
}

TEST(MarksTable, AestheticUsesEveryRow) {
  const MarksTable t = laidOut(of(core::Sport::EST));
  EXPECT_EQ(t.layout(), kAesthetic);
  // Every row is in use here, so this layout leaves none vacant, unlike those above.
  EXPECT_EQ(t.enabledCount(), 24);
  EXPECT_EQ(t.row(0).caption, u("ТЦ 1"));
  EXPECT_EQ(t.row(5).caption, u("ТЦ Бонус"));
  EXPECT_EQ(t.row(5).colour, colour::lightYellow);
  EXPECT_EQ(t.row(10).caption, u("АЦ-А Сбавка"));
  EXPECT_EQ(t.row(10).colour, colour::salmon);
  EXPECT_EQ(t.row(12).caption, u("АЦ-В 1"));
  EXPECT_EQ(t.row(12).colour, colour::lightCyan);
  EXPECT_EQ(t.row(23).caption, u("ИСП Бонус"));
  EXPECT_EQ(t.row(18).colour, colour::peach);
}

TEST(MarksTable, MensRhythmicRowsUnavailableByApparatus) {
  struct {
    int markIndex;
    // Rows switched off for that markIndex. With 2 these are 2 to 5, 8 and 9, which leaves 0, 1,
    // 6, 7 and 10 enabled.
    std::vector<int> unavailable;
  } cases[] = {{0, {0, 1, 8, 9}}, {2, {2, 3, 4, 5, 8, 9}}, {5, {2, 3, 4, 5}}};
  for (const auto& c : cases) {
    const MarksTable t = laidOut(of(core::Sport::MAN), c.markIndex);
    for (int i = 0; i <= 10; ++i) {
      const bool off = std::count(c.unavailable.begin(), c.unavailable.end(), i) > 0;
      EXPECT_EQ(t.row(i).enabled, !off) << c.markIndex << " row " << i;
      EXPECT_EQ(t.row(i).source, off ? kUnavailable : kNone);
      EXPECT_FALSE(t.row(i).caption.isEmpty());  // the caption stays
    }
  }
  // An individual gymnast's exercise without apparatus.
  EXPECT_EQ(laidOut(of(core::Sport::Rhythmic), 0, 1, "DB3DB4").row(1).caption, u("DB3DB4"));
}

TEST(MarksTable, AerobicsWithoutDAndKataRounds) {
  core::Discipline aer = of(core::Sport::AER);
  // This category has no D mark: row 12, after six E and six A rows, is switched off but keeps its
  // place, so the deduction rows below it do not move.
  aer.AER_CAT = 4;
  const MarksTable t = laidOut(aer);
  EXPECT_FALSE(t.row(12).enabled);
  EXPECT_EQ(t.row(12).caption, QStringLiteral("D1D2"));
  EXPECT_EQ(t.row(12).source, kUnavailable);
  // The round sets the colour: peach in the first, as in the layout test, light yellow in the
  // second, light green in the third.
  EXPECT_EQ(laidOut(of(core::Sport::KAT), 0, 2).row(4).colour, colour::lightYellow);
  EXPECT_EQ(laidOut(of(core::Sport::KAT), 0, 3).row(0).colour, colour::lightGreen);
}

TEST(MarksTable, NameCellsOfALaterLayoutComeBack) {
  MarksTable t = laidOut(of(core::Sport::Rhythmic));
  EXPECT_FALSE(t.row(15).nameEnabled);
  t.clear();
  EXPECT_FALSE(t.row(15).nameEnabled);  // the reset leaves them
  // Row 15 lies beyond the 11 rhythmic rows but within the 24 of this layout, and it is format,
  // not clear, that enables its name cell.
  t.format({of(core::Sport::EST), 0, QString(), 1});
  EXPECT_TRUE(t.row(15).nameEnabled);
}

TEST(MarksTable, JudgeAndChiefMarks) {
  MarksTable t = laidOut(of(core::Sport::MAN), 0);
  EXPECT_FALSE(t.judgeMark(0, u("9.50"), u("Иванова"), 3));  // unavailable
  EXPECT_TRUE(t.row(0).mark.isEmpty());
  // Rows run from 0 to 23, so 24 is refused rather than written out of range.
  EXPECT_FALSE(t.judgeMark(24, u("9.50"), u("Иванова"), 3));
  // A name of spaces counts as none and is replaced by a fixed text; the connection number is kept
  // as text.
  ASSERT_TRUE(t.judgeMark(2, u("9.50"), u("  "), 3));
  EXPECT_EQ(t.row(2).judge, u("Имя не указано"));
  EXPECT_EQ(t.row(2).connection, QStringLiteral("3"));
  EXPECT_EQ(t.row(2).source, kJudge);
  EXPECT_EQ(t.lastText, u("9.50"));
  t.chiefMark(0, u("8.00"), u("Главный"), 5);  // any row
  EXPECT_EQ(t.row(0).source, kChief);
  t.chiefMark(2, QString(), QString(), 5);  // empties the judge's mark
  EXPECT_TRUE(t.row(2).mark.isEmpty());
  EXPECT_TRUE(t.row(2).judge.isEmpty());
  EXPECT_EQ(t.row(2).source, kNone);
}

TEST(MarksTable, SecretaryTypesAMark) {
  MarksTable t = laidOut(of(core::Sport::Rhythmic));
  // With lastText empty, the typed 9.50 differs from it and counts as the secretary's own mark.
  // Below, judgeMark leaves 9.10 in lastText, so the same text typed again changes nothing.
  t.lastText.clear();
  t.typed = true;
  t.leave(6, u("9.50"), u("Петров"));
  EXPECT_EQ(t.row(6).source, kSecretary);
  EXPECT_EQ(t.row(6).judge, u("Секретарь (Петров)"));
  // A judge's mark retyped to the same text keeps its source.
  t.judgeMark(7, u("9.10"), u("Сидорова"), 2);
  t.typed = true;
  t.leave(7, u("9.10"), QString());
  EXPECT_EQ(t.row(7).source, kJudge);
  // Emptied: no icon, no name, no connection.
  t.leave(7, QString(), QString());
  EXPECT_EQ(t.row(7).source, kNone);
  EXPECT_TRUE(t.row(7).connection.isEmpty());
  t.lastText.clear();
  t.typed = true;
  t.leave(8, u("8.00"), u("  "));
  EXPECT_EQ(t.row(8).judge, u("Секретарь"));
}

// Digits without a point get one after the first digit and are filled up to two decimals: 95 is
// 9.50, 855 is 8.55, 11 is 1.10. The exception is 10, which stays ten, while 100 becomes 1.00.
TEST(MarksTable, NormalisingTypedMarks) {
  const struct {
    const char* typed;
    const char* after;
  } cases[] = {{"95", "9.50"},    {"855", "8.55"},  {"9", "9.00"},     {"9.5", "9.50"},
               {"10", "10.00"},   {"11", "1.10"},   {"100", "1.00"},   {"105", "1.05"},
               {"0", "0.00"},     {"05", "0.50"},   {"000", "0.00"},   {"12.", "12.00"},
               {"12.5", "12.50"}, {"10.", "10.0"},  {"99.9", "99.90"}, {"9.", "9."},
               {".5", ".5"},      {"8.55", "8.55"}, {"", ""}};
  for (const auto& c : cases) {
    const Normalised n = normaliseMark(u(c.typed));
    EXPECT_FALSE(n.ask) << c.typed;
    EXPECT_EQ(n.text, u(c.after)) << c.typed;
  }
  const Normalised big = normaliseMark(u("123.4"));
  // Three digits before the point are not settled silently: ask is set, and ifYes holds the text
  // to use if the answer is yes.
  EXPECT_TRUE(big.ask);
  EXPECT_EQ(big.ifYes, u("123.40"));
  EXPECT_EQ(normaliseMark(u("1234.5")).ifYes, u("1234.5"));
}

TEST(MarksTable, KeysOfAMarkCell) {
  // On a Russian keyboard б and ю share the keys of the English comma and point, and / and ? share
  // the key of the Russian point and comma. All of them give a point whichever layout is on.
  for (QChar c : {QChar(','), QChar('/'), QChar('?'), QChar(0x0431), QChar(0x044E)})
    EXPECT_EQ(markKey(c, u("9")), QChar('.'));
  EXPECT_FALSE(markKey(QChar(0x0411), u("9")));  // capital Б
  // The second argument is the text already in the cell; it decides whether a point is still
  // allowed.
  EXPECT_FALSE(markKey(QChar('.'), u("9.5")));   // a second point
  EXPECT_FALSE(markKey(QChar('-'), u("")));
  EXPECT_FALSE(markKey(QChar('a'), u("")));
  EXPECT_EQ(markKey(QChar('7'), u("")), QChar('7'));
  // Character 8 is backspace, which must pass or the cell could not be corrected.
  EXPECT_EQ(markKey(QChar(8), u("7")), QChar(8));
}

TEST(MarksTable, Snapshot) {
  MarksTable t = laidOut(of(core::Sport::KAT), 0, 1);
  t.judgeMark(0, u("7.50"), u("Рефери Ким"), 2);
  // Each row is written as caption, colour, enabled, source, mark, judge and connection, parted by
  // * and closed by a bar. The performance, the group and a number follow; a last argument of 1 is
  // written as 0, while 3 stays 3.
  const QString s = t.snapshot(u(" 1-й круг. Ли"), u("Группа: Дети. "), 1);
  EXPECT_TRUE(s.startsWith(
      u("FormatMeРефери*12640511*True*1*7.50*Рефери Ким*2|Судья 1*12640511*True*0***|")));
  EXPECT_TRUE(s.contains(u("|*-2147483633*False*0***|")));
  EXPECT_TRUE(s.endsWith(u("***| 1-й круг. Ли|Группа: Дети. |0")));
  // 24 rows close with a bar each, and two more part the three fields at the end.
  EXPECT_EQ(s.count('|'), 26);
  EXPECT_TRUE(t.snapshot(QString(), QString(), 3).endsWith(QStringLiteral("|3")));
}
