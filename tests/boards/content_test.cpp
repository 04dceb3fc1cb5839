/*
 * Checks the boards' text helpers, layout, filling and stored appearance without opening a window.
 * A test sets up a Source whose cells are keyed by control names such as "Label4(6)", passes it to
 * BoardModel::fill, and reads the resulting items from the model's scene by name. Several tests
 * fill one model repeatedly, so values left by an earlier fill must be replaced or hidden. The
 * last test goes through the process-wide settings store instead.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "boards/content.h"
#include "platform/settings.h"

using namespace boards;

namespace {
// Decodes UTF-8, which the Cyrillic literals need; cells and scene items are looked up by the same
// kind of string.
QString S(const char* t) { return QString::fromUtf8(t); }
double left(BoardModel& m, const char* n) { return m.scene[QString::fromUtf8(n)].box.left(); }
double width(BoardModel& m, const char* n) { return m.scene[QString::fromUtf8(n)].box.width(); }
}  // namespace

TEST(BoardText, OriginLineAndSmallFormats) {
  EXPECT_EQ(originLine(S("Омск"), S("Юность")), S("Омск, Юность"));
  EXPECT_EQ(originLine(S("Омск"), QString()), S("Омск"));
  EXPECT_EQ(originLine(QString(), S("Юность")), S("Юность"));
  EXPECT_EQ(originLine(QString(), QString()), QString());
  // A one-digit rank is followed by two spaces and a two-digit rank by none.
  EXPECT_EQ(rankNumber(9, S("Аня")), S("9.  Аня"));
  EXPECT_EQ(rankNumber(10, S("Аня")), S("10.Аня"));
  EXPECT_EQ(oneDecimal(17), S("17.0"));
  EXPECT_EQ(aerScore(S("18,125"), true), S("18.125"));
  // The flag decides what an empty score becomes: "0" when true, still empty when false.
  EXPECT_EQ(aerScore(QString(), true), S("0"));
  EXPECT_EQ(aerScore(QString(), false), QString());
  // Keeps what follows "Группа: " up to the comma, or to the end when there is none.
  EXPECT_EQ(aerGroupLine(S("09:00-10:00 Группа: Дети, 2015")), S("Дети"));
  EXPECT_EQ(aerGroupLine(S("09:00-10:00 Группа: Дети")), S("Дети"));
  // 27450 / 7 is 3921.43 and is cut to 3921; zero columns give width 0 instead of a division by
  // zero.
  EXPECT_EQ(ofpColumnWidth(27450, 7), 3921);
  EXPECT_EQ(ofpColumnWidth(27450, 0), 0);
}

// Resize rules at the widths worked out by hand.
TEST(BoardLayout, ResizeRules) {
  BoardModel art(Kind::ART);
  art.layout(19200, 9195);
  // This label is 4000 narrower than the board: 19200 gives 15200 here, and 28800 gives 24800 on
  // the OFP board below.
  EXPECT_EQ(width(art, "Label1(0)"), 15200);
  EXPECT_EQ(width(art, "Label1(1)"), 18930);
  EXPECT_EQ(width(art, "Label1(11)"), 19200);
  // This label keeps its distance from the centre: 9600 - 6565 is 3035, and on the OFP board 14400
  // - 11365 is 3035 again. Label1(3) likewise stays 540 to the right of it.
  EXPECT_EQ(left(art, "Label1(2)"), 6565);
  EXPECT_EQ(left(art, "Label1(3)"), 10140);
  EXPECT_EQ(left(art, "Label1(7)"), 10200);
  EXPECT_EQ(left(art, "Line1"), 4945);
  EXPECT_EQ(art.scene[S("Line1")].box.right(), 13225);

  BoardModel est(Kind::EST);
  est.layout(19200, 10275);
  // The half is kept on this board, whereas the KAT board below drops it.
  EXPECT_DOUBLE_EQ(left(est, "Picture1"), 5692.5);

  BoardModel ofp(Kind::OFP);
  ofp.layout(28800, 9270);
  EXPECT_EQ(width(ofp, "Label1(0)"), 24800);
  EXPECT_EQ(left(ofp, "Picture1(0)"), 660);
  EXPECT_EQ(width(ofp, "Picture1(0)"), 27450);
  EXPECT_EQ(left(ofp, "Label1(2)"), 11365);
  EXPECT_EQ(left(ofp, "Label1(3)"), 14940);

  BoardModel kat(Kind::KAT);
  kat.layout(16000, 10845);
  EXPECT_EQ(left(kat, "Picture1"), -197);  // (16000 - 16395) / 2 toward zero
}

TEST(BoardFill, RhythmicTableHoldsTheScoredRows) {
  BoardModel m(Kind::NEW);
  Source s;
  s.row = {true, S("Анна"), S("Омск"), S("Юность"), S("3"), S("1G")};
  // Makes Label4(6) and Label4(7) the current cells, so "19,500" and "2" appear in Label1(3) and
  // Label1(5).
  s.SMarkIndex = 3;
  s.cells[S("Label4(4)")] = S("20,100");  // hoop
  s.cells[S("Label4(6)")] = S("19,500");  // ball
  s.cells[S("Label4(7)")] = S("2");
  s.cells[S("Picture7(2)")] = S("Обруч");
  s.cells[S("Text1(10)")] = S("4,5");
  s.man = true;
  m.fill(s);
  EXPECT_EQ(m.scene[S("Label1(1)")].text, S("Омск, Юность"));
  EXPECT_EQ(m.scene[S("Label1(10)")].text, S("Палка"));
  EXPECT_EQ(m.scene[S("Label1(3)")].text, S("19,500"));
  EXPECT_EQ(m.scene[S("Label1(5)")].text, S("2"));
  // The hoop is number 2 in the source but lands in table row 0, because rows without a score are
  // left out and the scored ones close up.
  EXPECT_EQ(m.scene[S("Label3(0)")].text, S("Обруч"));
  EXPECT_EQ(m.scene[S("Label4(0)")].text, S("4,5"));
  EXPECT_TRUE(m.scene[S("Label3(1)")].visible);
  EXPECT_FALSE(m.scene[S("Label3(2)")].visible);
  // Two scored rows of 480 plus 495 make 1455. The totals box then starts 200 below the table:
  // 6180 + 1455 + 200 = 7835.
  EXPECT_EQ(m.scene[S("Picture1")].box.height(), 480 * 2 + 495);
  EXPECT_EQ(m.scene[S("Picture2")].box.top(), 6180 + 1455 + 200);
  // English: the men's names give way to the women's; the header stays.
  m.look.lang = 2;
  m.fill(s);
  EXPECT_EQ(m.scene[S("Label1(10)")].text, S("Ball"));
  EXPECT_EQ(m.scene[S("Label1(2)")].text, S("Score:       "));
  EXPECT_EQ(m.scene[S("Label2(6)")].text, S("Сбавка"));
  // No scored row: the totals box takes the table's place.
  m.fill(Source{});
  EXPECT_FALSE(m.scene[S("Picture1")].visible);
  // The box returns from 7835 to its starting place, so its position is not built up from fill to
  // fill.
  EXPECT_EQ(m.scene[S("Picture2")].box.top(), 6180);
}

TEST(BoardFill, ArtisticAndAestheticFollowTheMarkers) {
  BoardModel art(Kind::ART);
  Source s;
  s.artMan = true;
  // For men, row 3 reads Text10(3).
  s.artRow = 3;
  s.cells[S("Text10(3)")] = S("13,5");
  s.cells[S("Text29(3)")] = S("4");
  art.fill(s);
  EXPECT_EQ(art.scene[S("Label1(10)")].text, S("Опорный прыжок"));
  EXPECT_EQ(art.scene[S("Label1(3)")].text, S("13,5"));
  EXPECT_FALSE(art.scene[S("Image1")].visible);
  s.artMan = false;
  s.artRow = 3;
  // For women the same artRow 3 reads Text10(11). Text10(3) still holds "13,5", so reading the
  // men's cell would show at once.
  s.cells[S("Text10(11)")] = S("12,0");
  art.fill(s);
  EXPECT_EQ(art.scene[S("Label1(10)")].text, S("Вольные упражнения"));
  EXPECT_EQ(art.scene[S("Label1(3)")].text, S("12,0"));

  BoardModel est(Kind::EST);
  Source e;
  e.cells[S("Text15(0)")] = S("pre");
  e.cells[S("Text15(5)")] = S("fin");
  e.cells[S("Text15(2)")] = S("total");
  est.fill(e);
  EXPECT_EQ(est.scene[S("Label1(10)")].text, S("Предварительные соревнования"));
  EXPECT_EQ(est.scene[S("Label1(5)")].text, S("pre"));
  EXPECT_FALSE(est.scene[S("Label1(11)")].visible);
  // Until now the default, preliminary, was in force. The final takes its score from Text15(5) and
  // also brings up the total from Text15(2).
  e.estPreliminary = false;
  est.fill(e);
  EXPECT_EQ(est.scene[S("Label1(5)")].text, S("fin"));
  EXPECT_TRUE(est.scene[S("Label1(11)")].visible);
  EXPECT_EQ(est.scene[S("Label1(12)")].text, S("total"));
}

TEST(BoardFill, KataRankingAndStruckMarks) {
  BoardModel m(Kind::KAT);
  Source s;
  s.kataRound = 2;
  // Ranking keys run from "0G" to "13G", so this performer is at index 12, beyond the ten rows
  // shown.
  s.row.key = S("12G");
  s.cells[S("Text24(0)")] = S("8,0");
  s.cells[S("Text23(6)")] = S("33,1");
  s.struck.insert(S("Text24(0)"));
  // The name is picked by round, counted from 1: round 2 takes the second entry, which is empty.
  s.kataNames = {S("A"), QString(), S("C")};
  for (int i = 0; i < 14; ++i)
    s.ranking.push_back({S("N%1").arg(i), QString(), S("Клуб"), S("%1G").arg(i), 17});
  m.fill(s);
  EXPECT_EQ(m.scene[S("Label1(1)")].text, S(" 2-й круг"));
  EXPECT_TRUE(m.scene[S("Label3(0)")].strike);
  EXPECT_EQ(m.scene[S("Label3(6)")].text, S("33,1"));
  EXPECT_EQ(m.scene[S("Label1(4)")].text, QString());  // no kata name for the round
  EXPECT_EQ(m.filledRows, 10);
  EXPECT_EQ(m.scene[S("Label4(9)")].text, S("10.N9"));
  EXPECT_EQ(m.scene[S("Label7(0)")].text, S("Клуб"));
  EXPECT_EQ(m.scene[S("Label6(0)")].text, S("17.0"));
  EXPECT_FALSE(m.scene[S("Picture5")].visible);  // the performer is outside the ten rows
  // A fill with no round found keeps the round; fewer rows hide the rest.
  s.kataRound = 0;
  s.ranking.resize(2);
  s.row.key = S("1G");
  m.fill(s);
  EXPECT_EQ(m.kataRound, 2);
  EXPECT_FALSE(m.scene[S("Picture4(2)")].visible);
  EXPECT_TRUE(m.scene[S("Picture5")].visible);
  // The mark follows the performer's row: "1G" is at index 1, giving 360 + 1 * 540 + 60 = 960.
  EXPECT_EQ(m.scene[S("Picture5")].box.top(), 360 + 540 + 60);
  s.ranking.clear();
  m.fill(s);
  EXPECT_FALSE(m.scene[S("Picture3")].visible);
}

TEST(BoardFill, FitnessColumnsAndAerobicsValues) {
  BoardModel ofp(Kind::OFP);
  // Needed before the fill, since the column width comes from the laid-out table: 27450 / 7 gives
  // 3921.
  ofp.layout(28800, 9270);
  Source s;
  s.ofpN = 7;
  s.cells[S("Label13(6)")] = S("Бег");
  ofp.fill(s);
  EXPECT_TRUE(ofp.scene[S("Label2(6)")].visible);
  EXPECT_FALSE(ofp.scene[S("Label2(7)")].visible);
  EXPECT_EQ(ofp.scene[S("Label2(1)")].box.left(), 3921);
  // Item 16 stands in the same column as item 1.
  EXPECT_EQ(ofp.scene[S("Label2(16)")].box.left(), 3921);
  s.ofpN = 0;
  ofp.fill(s);
  EXPECT_FALSE(ofp.scene[S("Label2(0)")].visible);

  BoardModel aer(Kind::AER);
  Source a;
  a.row.name = S("Короткое");
  a.cells[S("Text20(6)")] = S("8,125");
  a.cells[S("Text20(8)")] = S("0,5");
  aer.fill(a);
  // Two rules side by side: this cell gets a decimal point and its empty neighbour shows "0",
  // while Label1(36) keeps its comma as typed.
  EXPECT_EQ(aer.scene[S("Label1(32)")].text, S("8.125"));
  EXPECT_EQ(aer.scene[S("Label1(33)")].text, S("0"));
  EXPECT_EQ(aer.scene[S("Label1(36)")].text, S("0,5"));
  EXPECT_EQ(aer.scene[S("Label1(35)")].text, S("0"));
  EXPECT_EQ(aer.scene[S("Label1(13)")].text, QString());
  EXPECT_FALSE(aer.stripMoves);
  // Sixty wide letters do not fit the strip, so it has to move; the short name above left it
  // still.
  a.row.name = QString(60, QChar(0x416));
  aer.fill(a);
  EXPECT_TRUE(aer.stripMoves);
}

TEST(BoardLook, SettingsRoundTripAndPlaceRules) {
  QTemporaryDir dir;
  // An empty temporary file, so the first readLook returns the defaults.
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("s.ini")));
  Look d = readLook(Kind::NEW);
  EXPECT_EQ(d.back, -2147483640);
  EXPECT_TRUE(d.italic);
  EXPECT_TRUE(d.place);
  EXPECT_FALSE(readLook(Kind::KAT).italic);
  EXPECT_EQ(readLook(Kind::KAT).font, S("@Arial Unicode MS"));
  // Saving writes the defaults out as text: the colour as a signed decimal and the flag as "1".
  saveLook(Kind::NEW, d);
  EXPECT_EQ(platform::settings::read("mntBackColor"), S("-2147483640"));
  EXPECT_EQ(platform::settings::read("mntMesto"), S("1"));
  Look l = d;
  l.bold = true;
  l.fore = 0x00FF00;
  l.lang = 2;
  l.place = false;
  l.tabBack = 0x123456;
  saveLook(Kind::NEW, l);
  const Look r = readLook(Kind::ART);  // the artistic board reads the same keys
  EXPECT_TRUE(r.bold);
  EXPECT_EQ(r.fore, 0x00FF00);
  EXPECT_EQ(r.lang, 2);
  EXPECT_FALSE(r.place);
  EXPECT_EQ(readLook(Kind::NEW).tabBack, 0x123456);
  // Exactly "1" shows the place; the aesthetic board reads a number.
  platform::settings::write("mntMesto", S("2"));
  EXPECT_FALSE(readLook(Kind::NEW).place);
  platform::settings::write("mntMestoEST", S("1.0"));
  EXPECT_TRUE(readLook(Kind::EST).place);
  platform::settings::write("mntEventNameOFP", S("0"));
  EXPECT_FALSE(readLook(Kind::OFP).eventName);
  // Takes the store off the temporary file before its directory is deleted on return, so later
  // tests do not use it.
  platform::settings::setStoreFile(QString());
}
