/*
 * Checks the participant list from its columns to its context menu. BuildList lays out the columns
 * from saved settings, FillTable loads the entries below a tree node in start order, and the
 * picture functions turn the performs mark, place and discipline into an icon number. The later
 * tests act on a filled list: ticking a box and moving a row have to change the database and the
 * visible row together. Layout tests touch the application settings, so a guard removes those keys
 * afterwards, and ScriptedDialogs collects messages that would otherwise wait for a user.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>

#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "fixture.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"
#include "tree/controller.h"
#include "tree/participantlist.h"

using namespace tree;
using data::Table;

namespace {

// Reads the captions from left to right as the user sees them, translating each visual place to
// its logical column, so a moved column shows up in the result.
QStringList visualCaptions(const QTreeWidget& lv) {
  QStringList out;
  for (int v = 0; v < lv.columnCount(); ++v)
    out << lv.headerItem()->text(lv.header()->logicalIndex(v));
  return out;
}

// Removes the saved column places and widths when a test ends, also after a failed assertion, so
// that the next test starts from the defaults.
struct SettingsGuard {
  ~SettingsGuard() {
    platform::settings::remove(core::keys::ColPos.name);
    platform::settings::remove(core::keys::ColWidth.name);
  }
};

TEST(ListColumns, DefaultsGiveTheDocumentedOrderAndWidths) {
  SettingsGuard g;
  QTreeWidget lv;
  core::MainState st;
  BuildList(lv, st);
  // The highest index of the 34 data columns, counted from 0. The 35th column of the widget is the
  // spare one, with an empty caption.
  EXPECT_EQ(st.MaxField, 33);
  EXPECT_EQ(st.LoadStep, QStringLiteral("305"));
  ASSERT_EQ(lv.columnCount(), 35);
  const QStringList expected = {"№",
                                "Поток",
                                "Спортсмен/Команда",
                                "д/р",
                                "Город",
                                "Клуб",
                                "Тренер",
                                "Разряд",
                                "Итог",
                                "Место",
                                "Б/П",
                                "Скак.",
                                "Обруч",
                                "Мяч",
                                "Бул.",
                                "Лента",
                                "3+2",
                                "Музыка (Б/П)",
                                "Музыка (Скак.)",
                                "Музыка (Обруч)",
                                "Музыка (Мяч)",
                                "Музыка (Бул.)",
                                "Музыка (Лента)",
                                "Музыка (3+2)",
                                "ID",
                                "Parent",
                                "Эст.Пред(б)",
                                "Эст.Пред(м)",
                                "Эст.Финал(б)",
                                "Эст.Финал(м)",
                                "Ката (1+2)(б)",
                                "Ката (1+2)(м)",
                                "Ката Финал(б)",
                                "Ката Финал(м)",
                                ""};
  EXPECT_EQ(visualCaptions(lv), expected);
  EXPECT_EQ(lv.header()->sectionSize(colName), platform::twips(2000));
  // Key columns have zero width but still hold text: other tests read the entry's key and its
  // flow's key from them.
  EXPECT_EQ(lv.header()->sectionSize(colKey), 0);
  EXPECT_EQ(lv.header()->sectionSize(colFlowKey), 0);
  EXPECT_EQ(lv.header()->sectionSize(colSpare), 0);
}

TEST(ListColumns, BrokenSettingsFallBackOneByOne) {
  const QString pos = QString::fromLatin1(core::keys::ColPos.def);
  const QString wid = QString::fromLatin1(core::keys::ColWidth.def);
  QString swapped = pos;  // "№" and "Поток" change places
  // X keeps the two values apart: replacing 1 by 2 directly would leave two 2s, and the next step
  // would turn both into 1. The bars keep "1" from matching inside "10" or "21".
  swapped.replace(QStringLiteral("|1|"), QStringLiteral("|X|"))
      .replace(QStringLiteral("|2|"), QStringLiteral("|1|"))
      .replace(QStringLiteral("|X|"), QStringLiteral("|2|"));
  QString wide = wid;
  // Overwrites the four digits of the first width, 2000 by default, which belongs to the name
  // column.
  wide.replace(0, 4, QStringLiteral("3000"));
  struct Case {
    const char* what;
    QString pos, wid;
    // Whether that list is expected to fall back. One bad value discards its whole list, while the
    // other list is still used.
    bool posDefault, widDefault;
  };
  // Each broken text differs from a good one in a single respect. Taking sections 0 to 32 leaves
  // 33 values, so adding "|40" restores the count of 34 and leaves just the range wrong. Turning
  // 25 into 24 gives 24 twice and 25 not at all. The width 99999999999 does not fit in a 32-bit
  // int.
  const Case cases[] = {
      {"both good", swapped, wide, false, false},
      {"33 positions", pos.section('|', 0, 32), wide, true, false},
      {"35 positions", pos + "|35", wide, true, false},
      {"empty positions", QString(), wide, true, false},
      {"a word among the positions", pos.section('|', 0, 32) + "|abc", wide, true, false},
      {"a repeated position", QString(pos).replace(QStringLiteral("|25|"), QStringLiteral("|24|")),
       wide, true, false},
      {"a position out of range", pos.section('|', 0, 32) + "|40", wide, true, false},
      {"33 widths", swapped, wid.section('|', 0, 32), false, true},
      {"an empty width", swapped, wid.section('|', 0, 32) + "|", false, true},
      {"a negative width", swapped, "-5|" + wid.section('|', 1), false, true},
      {"a width too large", swapped, "99999999999|" + wid.section('|', 1), false, true},
  };
  for (const Case& c : cases) {
    const ColumnLayout l = parseColumnLayout(c.pos, c.wid);
    EXPECT_EQ(l.positionsDefault, c.posDefault) << c.what;
    EXPECT_EQ(l.widthsDefault, c.widDefault) << c.what;
    // The reference is parsed with the default widths, which also shows that the widths have no
    // influence on the positions.
    EXPECT_EQ(l.position,
              c.posDefault ? defaultPositions() : parseColumnLayout(swapped, wid).position)
        << c.what;
    EXPECT_EQ(l.width[0], c.widDefault ? 2000 : 3000) << c.what;
    // Whatever the input, the positions must be a permutation of 1 to 34; with a gap or a repeat
    // two columns would claim one place. Sorted, element i therefore has to be i + 1.
    std::array<int, kDataColumns> sorted = l.position;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < kDataColumns; ++i) EXPECT_EQ(sorted[size_t(i)], i + 1) << c.what;
  }
}

TEST(ListColumns, SavedLayoutIsAppliedAndWrittenBack) {
  SettingsGuard g;
  QString wide = QString::fromLatin1(core::keys::ColWidth.def);
  wide.replace(0, 4, QStringLiteral("3000"));
  // Three positions instead of 34: the order falls back to the default, while the width saved next
  // to it still takes effect.
  platform::settings::write(core::keys::ColPos.name, QStringLiteral("1|2|3"));  // broken
  platform::settings::write(core::keys::ColWidth.name, wide);
  QTreeWidget lv;
  core::MainState st;
  BuildList(lv, st);
  EXPECT_EQ(visualCaptions(lv).first(), QStringLiteral("№"));
  EXPECT_EQ(lv.header()->sectionSize(colName), platform::twips(3000));

  // The user drags "Город" to the front; the spare column stays out of the lists.
  lv.header()->moveSection(lv.header()->visualIndex(colCity), 0);
  // The list puts the spare column back at the far end, visual place 34, as soon as it is moved.
  lv.header()->moveSection(lv.header()->visualIndex(colSpare), 5);
  EXPECT_EQ(lv.header()->visualIndex(colSpare), 34);
  SaveListLayout(lv);
  // Entry i is the place of logical column i, counted from 1. The spare column is left out, which
  // gives 34 entries and not 35.
  const QStringList saved = platform::settings::read(core::keys::ColPos.name).split('|');
  ASSERT_EQ(saved.size(), 34);
  EXPECT_EQ(saved[colCity], QStringLiteral("1"));
  // The number column stood first and was pushed one place to the right by the city column.
  EXPECT_EQ(saved[colStartN], QStringLiteral("2"));
  const ColumnLayout back = parseColumnLayout(platform::settings::read(core::keys::ColPos.name),
                                              platform::settings::read(core::keys::ColWidth.name));
  EXPECT_FALSE(back.positionsDefault);
  EXPECT_FALSE(back.widthsDefault);
  // The width was turned into a section size by platform::twips and has to come back as the same
  // 3000, or the column would drift with repeated saving.
  EXPECT_EQ(back.width[colName], 3000);
}

TEST(ListHeaders, DisciplineCaptionsAndBack) {
  SettingsGuard g;
  QTreeWidget lv;
  core::MainState st;
  BuildList(lv, st);
  st.ART = true;
  // Artistic gymnastics for women: the third result column is the beam, and the fifth has no
  // apparatus, so its caption is blank.
  st.ART_MAN = false;
  SetListHeaders(lv, st);
  QTreeWidgetItem* h = lv.headerItem();
  EXPECT_EQ(h->text(colV1 + 2), QStringLiteral("Бревно"));
  EXPECT_EQ(h->text(colV1 + 4), QString());
  EXPECT_EQ(h->text(20), QStringLiteral("Музыка (вольные)"));
  EXPECT_EQ(h->text(colFlowName), QStringLiteral("Команда"));
  EXPECT_EQ(h->text(colName), QStringLiteral("Спортсмен"));
  // The header still carries the artistic captions here. SetListHeaders has to write back captions
  // that the new discipline does not change, such as "Поток" in place of "Команда".
  st = core::MainState{};
  st.DUET = true;
  SetListHeaders(lv, st);
  EXPECT_EQ(h->text(colV1 + 1), QStringLiteral("1 тип"));
  EXPECT_EQ(h->text(colFlowName), QStringLiteral("Поток"));
  // With no discipline flag left the captions must equal those from BuildList.
  st.DUET = false;
  SetListHeaders(lv, st);
  EXPECT_EQ(h->text(colV1 + 1), QStringLiteral("Скак."));
  EXPECT_EQ(h->text(20), QStringLiteral("Музыка (Мяч)"));
  EXPECT_EQ(h->text(colName), QStringLiteral("Спортсмен/Команда"));
}

TEST(ListRows, CellFormats) {
  // Cell texts follow the default locale, so it is fixed to the "." form before any number is
  // formatted.
  CLocale c;
  Fixture f;
  const auto ev = f.event("E");
  const auto fl = f.flow(f.rhythmic(f.day(ev, "D"), "G"), "Поток 1");
  // The values are chosen for rounding (25.4567, 16.25), for the place 1001, and for a zero result
  // and a zero place that should leave their cells empty.
  const auto a = f.girl(fl, QStringLiteral("Анна"), 3,
                        {{"GIRL_DOB", QStringLiteral("2012")},
                         {"GIRL_RESULT", 25.4567},
                         {"GIRL_POS", 1001},
                         {"GIRL_RESULT_V1", 12.5},
                         {"GIRL_RESULT_V2", 0.0},
                         {"GIRL_MUSIC_3", QStringLiteral("/музыка/обруч.mp3")},
                         {"GIRL_RESULT_EST_PRED", 7.25},
                         {"GIRL_RESULT_EST_PRED_POS", 2},
                         {"GIRL_KAT_1_2_RES", 16.25},
                         {"GIRL_KAT_1_2_POS", 0}});
  // Added without the girl helper, so that the start number and the performs flag stay unset in
  // this row.
  const auto b = data::addTreeRow(
      *f.db, Table::GIRLS, 'G', fl.fullKey,
      {{"GIRL_NAME", QStringLiteral("Бэлла")}, {"GIRL_RESULT", 0.0}, {"GIRL_POS", 0}});
  const ListRow ra = makeListRow(f.row(Table::GIRLS, a.key), QStringLiteral("Поток 1"), fl.key);
  EXPECT_EQ(ra.cells[colName], QStringLiteral("Анна"));
  EXPECT_EQ(ra.cells[colDob], QStringLiteral("2012"));
  EXPECT_EQ(ra.cells[colStartN], QStringLiteral("3"));
  EXPECT_EQ(ra.cells[colResult], QStringLiteral("25.457"));
  // Place 1001 is shown as letters, while the number itself stays in place for choosing the
  // picture.
  EXPECT_EQ(ra.cells[colPos], QStringLiteral("ВК"));
  EXPECT_EQ(ra.place, 1001);
  EXPECT_EQ(ra.cells[colKey], a.key);
  EXPECT_EQ(ra.cells[colV1], QStringLiteral("12.500"));
  EXPECT_EQ(ra.cells[colV1 + 1], QString());
  EXPECT_EQ(ra.cells[colMusic1 + 2], QStringLiteral("/музыка/обруч.mp3"));
  EXPECT_EQ(ra.cells[colFlowName], QStringLiteral("Поток 1"));
  EXPECT_EQ(ra.cells[colFlowKey], fl.key);
  EXPECT_EQ(ra.cells[colEstPred], QStringLiteral("7.250"));
  EXPECT_EQ(ra.cells[colEstPredPos], QStringLiteral("2"));
  // This result gets one decimal, unlike the three of the others: 16.25 becomes "16.3".
  EXPECT_EQ(ra.cells[colKat12Res], QStringLiteral("16.3"));
  EXPECT_EQ(ra.cells[colKat12Pos], QString());
  EXPECT_TRUE(ra.checked);

  // Without a start number, and with result and place both 0, the cells are empty texts and not
  // "0".
  const ListRow rb = makeListRow(f.row(Table::GIRLS, b.key), QString(), QString());
  EXPECT_EQ(rb.cells[colStartN], QString());
  EXPECT_EQ(rb.cells[colResult], QString());
  EXPECT_EQ(rb.cells[colPos], QString());
  EXPECT_FALSE(rb.checked);  // an empty performs flag reads as not performing
  EXPECT_EQ(rb.flowGroup, 0);

  // The same row formatted again shows that the locale is read at each call. The inner guard is
  // destroyed first and restores the "." locale, then the outer one restores the original.
  CLocale ru{QLocale(QLocale::Russian, QLocale::Russia)};
  EXPECT_EQ(makeListRow(f.row(Table::GIRLS, a.key), {}, {}).cells[colV1], QStringLiteral("12,500"));
}

TEST(ListPictures, FillRules) {
  core::Discipline none;
  core::Discipline ofp = none, est = none, aer = none, man = none, kat = none, art = none;
  ofp.sport = core::Sport::OFP;
  est.sport = core::Sport::EST;
  aer.sport = core::Sport::AER;
  man.sport = core::Sport::MAN;
  kat.sport = core::Sport::KAT;
  art.sport = core::Sport::ART;
  // Takes the discipline by value and returns the changed copy, so the base values stay the same
  // for the other cases.
  auto with = [](core::Discipline d, auto f) {
    f(d);
    return d;
  };
  // One call of fillPicture: ticked is the performs mark, fg is 0 for an individual and 1 for a
  // group, and picture is the expected number.
  struct Case {
    const char* what;
    bool ticked;
    int fg, place;
    core::Discipline d;
    int picture;
  };
  // In the plain set places 1 to 3 follow the unplaced picture with one number between: 1, then 3,
  // 4, 5. Place 1001 counts as unplaced and gives 1 again. Kata men keep 42 even in first place. A
  // sex or category without a picture set, such as AER_SEX 2, AER_CAT 6 or MAN_CAT 3, gives 0.
  const Case cases[] = {
      {"individual", true, 0, 0, none, 1},
      {"individual, 1st", true, 0, 1, none, 3},
      {"individual, 2nd", true, 0, 2, none, 4},
      {"individual, 3rd", true, 0, 3, none, 5},
      {"individual out of competition", true, 0, 1001, none, 1},
      {"group, 2nd", true, 1, 2, none, 8},
      {"group of men", true, 1, 0, man, 6},
      {"fitness, 1st", true, 0, 1, ofp, 12},
      {"aesthetic, 3rd", true, 1, 3, est, 20},
      {"aerobics women", true, 0, 0, aer, 22},
      {"aerobics men, 1st", true, 0, 1, with(aer, [](core::Discipline& d) { d.AER_SEX = 1; }), 28},
      {"aerobics sex 2", true, 0, 1, with(aer, [](core::Discipline& d) { d.AER_SEX = 2; }), 0},
      {"aerobics pairs", true, 0, 0, with(aer, [](core::Discipline& d) { d.AER_CAT = 1; }), 32},
      {"aerobics platform, 2nd", true, 0, 2, with(aer, [](core::Discipline& d) { d.AER_CAT = 5; }),
       39},
      {"aerobics category 6", true, 0, 0, with(aer, [](core::Discipline& d) { d.AER_CAT = 6; }), 0},
      {"men 2, 1st", true, 0, 1, with(man, [](core::Discipline& d) { d.MAN_CAT = 2; }), 53},
      {"men 3", true, 0, 0, with(man, [](core::Discipline& d) { d.MAN_CAT = 3; }), 0},
      {"kata men, whatever the place", true, 0, 1, kat, 42},
      {"kata women", true, 0, 2, with(kat, [](core::Discipline& d) { d.KAT_SEX = 1; }), 1},
      {"kata groups", true, 0, 3, with(kat, [](core::Discipline& d) { d.KAT_TYPE = 1; }), 47},
      {"artistic men, 1st", true, 0, 1, with(art, [](core::Discipline& d) { d.ART_MAN = true; }),
       43},
      {"artistic women", true, 0, 0, art, 1},
      {"not performing individual", false, 0, 1, none, 10},
      {"not performing kata individual", false, 0, 0, kat, 10},
      {"not performing artistic", false, 0, 0, art, 10},
      {"not performing group", false, 1, 0, est, 11},
      {"not performing fitness", false, 0, 0, ofp, 16},
      {"not performing aerobics pair", false, 0, 0,
       with(aer, [](core::Discipline& d) { d.AER_CAT = 1; }), 36},
      {"not performing men 1", false, 0, 0, with(man, [](core::Discipline& d) { d.MAN_CAT = 1; }),
       51},
      {"not performing men 4", false, 0, 0, with(man, [](core::Discipline& d) { d.MAN_CAT = 4; }),
       0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fillPicture(c.ticked, c.fg, c.place, c.d), c.picture) << c.what;
}

TEST(ListPictures, CheckBoxRulesDifferFromTheFill) {
  core::Discipline man, art, kat, est;
  man.sport = core::Sport::MAN;
  man.MAN_CAT = 4;
  art.sport = core::Sport::ART;
  art.ART_MAN = true;
  kat.sport = core::Sport::KAT;
  kat.KAT_TYPE = 2;
  est.sport = core::Sport::EST;
  // An empty result tells the caller to leave the present picture alone, which is different from
  // picture 0. For a plain individual in second place the two states are 10 and 4, as in the fill.
  EXPECT_EQ(togglePicture(false, 0, 2, core::Discipline{}), 10);
  EXPECT_EQ(togglePicture(true, 0, 2, core::Discipline{}), 4);
  // The fill gives 0 for this same entry, so the picture of a row can depend on whether it was
  // loaded or unticked.
  EXPECT_EQ(togglePicture(false, 0, 0, man), 56);
  EXPECT_EQ(togglePicture(true, 0, 0, man), std::nullopt);  // picture 56 stays
  EXPECT_EQ(togglePicture(false, 0, 0, art), 46);
  EXPECT_EQ(togglePicture(true, 1, 1, art), 43);  // a group in an artistic group: men's set
  EXPECT_EQ(fillPicture(true, 1, 1, art), 7);
  // Kata type 2 has no picture for an unticked entry, so the row keeps what it has.
  EXPECT_EQ(togglePicture(false, 0, 0, kat), std::nullopt);
  EXPECT_EQ(togglePicture(false, 1, 0, est), 21);
  EXPECT_EQ(fillPicture(false, 1, 0, est), 11);
}

// One group of two flows, entries interleaved by start number.
struct ListFixture : Fixture {
  // These members hide the builder methods of the same name, which is why the constructor has to
  // write Fixture::day to call the method.
  data::NewRow ev, day, grp, fl1, fl2, brk;
  std::vector<data::NewRow> girls;
  ListFixture() {
    ev = event(QStringLiteral("Кубок"));
    day = Fixture::day(ev, QStringLiteral("1-й день"));
    grp = rhythmic(day, QStringLiteral("10:00-12:00 Группа: Юниорки"));
    fl1 = flow(grp, QStringLiteral("Поток 1"));
    fl2 = flow(grp, QStringLiteral("Поток 2"));
    // A row of the FLOWS table that is no group: a node directly under the day with no entries of
    // its own.
    brk = data::addTreeRow(*db, Table::FLOWS, 'B', day.fullKey, {{"BRAKE_TYPE", 2}});
    // Each of these three carries something to follow later: Анна has place 2, Белла does not
    // perform, and Вера has aesthetic points.
    girls.push_back(girl(fl1, QStringLiteral("Анна"), 1, {{"GIRL_POS", 2}, {"GIRL_IS_GROUP", 0}}));
    girls.push_back(girl(fl1, QStringLiteral("Белла"), 2, {{"GIRL_PERFORM", false}}));
    girls.push_back(girl(fl1, QStringLiteral("Вера"), 3, {{"GIRL_RESULT_EST_PRED", 5.0}}));
    girls.push_back(girl(fl2, QStringLiteral("Галина"), 4));
    girls.push_back(girl(fl2, QStringLiteral("Дарья"), 5));
    // An entry of the group whose flow row is gone.
    db->insert(Table::GIRLS, {{"GIRL_KEY", QStringLiteral("900G")},
                              {"GIRL_PARENT", QStringLiteral("899S")},
                              {"GIRL_FULLKEY", grp.fullKey + QStringLiteral(".899S.900G")},
                              {"GIRL_NAME", QStringLiteral("Сирота")},
                              {"GIRL_START_N", 0}});
  }
};

// The tree and an empty list over one database, without the controller. The database must outlive
// this object's use in a test.
struct ListWidgets {
  QTreeWidget tv, lv;
  core::MainState st;
  SettingsGuard g;
  ListWidgets(data::Database& db) {
    BuildTree(tv, db, 0, 1);
    BuildList(lv, st);
  }
  // Names in the order of the rows, which makes both the sorting and a move visible.
  QStringList names() const {
    QStringList n;
    for (int i = 0; i < lv.topLevelItemCount(); ++i) n << lv.topLevelItem(i)->text(colName);
    return n;
  }
};

TEST(FillTable, GroupAndFlowInStartOrder) {
  CLocale c;
  ListFixture f;
  platform::ScriptedDialogs dialogs;
  ListWidgets w(*f.db);
  // Takes the key of the node and the key of its parent.
  FillResult r = FillTable(w.lv, *f.db, f.grp.key, f.day.key, w.st);
  EXPECT_TRUE(r.error.isEmpty());
  EXPECT_TRUE(dialogs.messages().isEmpty());
  // "Сирота" is missing although her full key lies under the group. Her start number 0 would put
  // her before Анна, so an entry whose flow is gone is left out and not merely sorted last.
  EXPECT_EQ(w.names(), (QStringList{"Анна", "Белла", "Вера", "Галина", "Дарья"}));
  EXPECT_EQ(w.st.CurKey, f.grp.key);
  // CurKey holds the short key of the node and tmpKey the full path down to it.
  EXPECT_EQ(w.st.tmpKey, f.grp.fullKey);
  QTreeWidgetItem* first = w.lv.topLevelItem(0);
  EXPECT_TRUE(first->isSelected());
  EXPECT_EQ(w.lv.currentItem(), first);
  EXPECT_EQ(first->text(colFlowName), QStringLiteral("Поток 1"));
  EXPECT_EQ(w.lv.topLevelItem(3)->text(colFlowKey), f.fl2.key);
  // Place 2 in the plain set gives picture 4; Белла, not performing, gets 10 below.
  EXPECT_EQ(rowPicture(first), 4);
  EXPECT_EQ(first->checkState(0), Qt::Checked);
  EXPECT_EQ(w.lv.topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_EQ(rowPicture(w.lv.topLevelItem(1)), 10);

  r = FillTable(w.lv, *f.db, f.fl2.key, f.grp.key, w.st);
  EXPECT_EQ(w.names(), (QStringList{"Галина", "Дарья"}));
  EXPECT_EQ(w.st.tmpKey, f.fl2.fullKey);

  // A day, a competition and a break list no entries. The old rows must go nevertheless, and
  // CurKey must move on to the new node.
  for (const QString& key : {f.day.key, f.ev.key, f.brk.key}) {
    FillTable(w.lv, *f.db, key, QString(), w.st);
    EXPECT_EQ(w.lv.topLevelItemCount(), 0) << key;
    EXPECT_EQ(w.st.CurKey, key);
  }
}

TEST(FillTable, MissingGroupRowIsReported) {
  ListFixture f;
  platform::ScriptedDialogs dialogs;
  ListWidgets w(*f.db);
  // The flow exists but the parent key names no row. The error is returned to the caller and also
  // shown once, with the same text.
  const FillResult r = FillTable(w.lv, *f.db, f.fl1.key, QStringLiteral("12345F"), w.st);
  EXPECT_EQ(r.error, QStringLiteral("FillTable: Ошибка 3021, Нет текущей записи."));
  EXPECT_EQ(dialogs.messages(), QStringList{r.error});
  EXPECT_EQ(w.lv.topLevelItemCount(), 0);
}

TEST(CheckBox, TogglingWritesPerformAndRecomputesTheSchedule) {
  ListFixture f;
  ListWidgets w(*f.db);
  // From here the controller does the work: its FillTable takes no key and uses the node selected
  // in the tree.
  TreeAndList c(
      &w.tv, &w.lv, [&]() -> data::Database& { return *f.db; }, &w.st);
  c.BuildList();
  int schedule = 0;
  // Replaces the schedule computation by a counter. The command refers to a local variable, so it
  // has to be removed before the test returns.
  core::commands().set(QStringLiteral("TimeControll"), [&] { ++schedule; });
  ASSERT_TRUE(c.SelectNode(f.fl1.key));
  c.FillTable();
  QTreeWidgetItem* anna = w.lv.topLevelItem(0);
  // Reads the flag from the database and not from the list, to show that the tick was really
  // stored.
  auto perform = [&](const data::NewRow& g) {
    return f.row(Table::GIRLS, g.key).value("GIRL_PERFORM").toInt();
  };

  anna->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(perform(f.girls[0]), 0);
  EXPECT_EQ(rowPicture(anna), 10);
  EXPECT_EQ(anna->toolTip(0), QStringLiteral("Не выступает"));
  // Exactly one call also proves that filling the list, which sets the boxes itself, did not count
  // as ticking.
  EXPECT_EQ(schedule, 1);

  anna->setCheckState(0, Qt::Checked);
  // True is stored as -1 and false as 0, so code that compares the column with 1 would miss
  // performing entries.
  EXPECT_EQ(perform(f.girls[0]), -1);
  EXPECT_EQ(rowPicture(anna), 4);
  EXPECT_EQ(anna->toolTip(0), QString());
  EXPECT_EQ(schedule, 2);

  // Other changes of a row are no ticks.
  anna->setText(colCity, QStringLiteral("Тверь"));
  EXPECT_EQ(schedule, 2);

  // An entry deleted meanwhile: the box goes back, nothing is written.
  platform::ScriptedDialogs dialogs;
  // The row is deleted after the list was filled, so the list still shows an entry that the
  // database no longer has.
  f.db->removeWhere(Table::GIRLS, data::keyIs(Table::GIRLS, f.girls[1].key));
  QTreeWidgetItem* bella = w.lv.topLevelItem(1);
  bella->setCheckState(0, Qt::Checked);
  EXPECT_EQ(bella->checkState(0), Qt::Unchecked);
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(schedule, 2);
  core::commands().remove(QStringLiteral("TimeControll"));
}

TEST(Move, WithinTheFlowOnly) {
  ListFixture f;
  platform::ScriptedDialogs dialogs;
  ListWidgets w(*f.db);
  FillTable(w.lv, *f.db, f.grp.key, f.day.key, w.st);
  // Takes an index into the fixture's girls, which does not change when rows move: 0 stays Анна
  // wherever she stands.
  auto startN = [&](int i) {
    return f.row(Table::GIRLS, f.girls[size_t(i)].key).integer("GIRL_START_N");
  };
  // The old selection is cleared first, so that the row made current is also the single selected
  // one.
  auto select = [&](int row) {
    w.lv.clearSelection();
    w.lv.setCurrentItem(w.lv.topLevelItem(row));
  };

  select(0);  // the first entry cannot go up
  EXPECT_EQ(G_Move(w.lv, *f.db, -1), MoveResult::AtEdge);
  select(4);  // nor the last one down
  EXPECT_EQ(G_Move(w.lv, *f.db, 1), MoveResult::AtEdge);
  EXPECT_EQ(w.names(), (QStringList{"Анна", "Белла", "Вера", "Галина", "Дарья"}));

  select(0);  // Анна (1) goes down past Белла (2), who does not perform
  EXPECT_EQ(G_Move(w.lv, *f.db, 1), MoveResult::Moved);
  EXPECT_EQ(w.names(), (QStringList{"Белла", "Анна", "Вера", "Галина", "Дарья"}));
  // A move swaps the start numbers of the two neighbours in the database: 1 and 2 change owners
  // and no other number is touched.
  EXPECT_EQ(startN(0), 2);
  EXPECT_EQ(startN(1), 1);
  QTreeWidgetItem* anna = w.lv.topLevelItem(1);
  // The selection goes with the entry and not with the row number, so a repeated move carries the
  // same entry on.
  EXPECT_EQ(w.lv.currentItem(), anna);
  EXPECT_TRUE(anna->isSelected());
  EXPECT_FALSE(w.lv.topLevelItem(0)->isSelected());
  EXPECT_EQ(anna->text(colStartN), QStringLiteral("2"));
  // The hidden key has to travel with the visible cells; otherwise the next action on this row
  // would change another entry.
  EXPECT_EQ(anna->text(colKey), f.girls[0].key);
  EXPECT_EQ(w.lv.topLevelItem(0)->checkState(0), Qt::Unchecked);  // Белла keeps her cleared mark
  EXPECT_EQ(rowPicture(w.lv.topLevelItem(0)), 10);

  // Вера, last of the first flow, cannot go down into the second.
  select(2);
  EXPECT_EQ(G_Move(w.lv, *f.db, 1), MoveResult::OtherFlow);
  EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(kMoveOtherFlowMessage)});
  EXPECT_EQ(dialogs.shown().back().icon, platform::Icon::Information);
  // The refused move wrote nothing: Вера still has number 3.
  EXPECT_EQ(startN(2), 3);

  // Twice up: Вера goes to the top, her aesthetic points with her.
  const QString points = w.lv.topLevelItem(2)->text(colEstPred);
  // Вера passes Анна first (3 and 2 swap), then Белла (2 and 1 swap). That leaves Вера 1, Белла 2
  // and Анна 3, as checked below.
  EXPECT_EQ(G_Move(w.lv, *f.db, -1), MoveResult::Moved);
  EXPECT_EQ(G_Move(w.lv, *f.db, -1), MoveResult::Moved);
  EXPECT_EQ(w.names(), (QStringList{"Вера", "Белла", "Анна", "Галина", "Дарья"}));
  EXPECT_EQ(w.lv.topLevelItem(0)->text(colEstPred), points);
  EXPECT_EQ(startN(2), 1);
  EXPECT_EQ(startN(1), 2);
  EXPECT_EQ(startN(0), 3);

  w.lv.clear();
  EXPECT_EQ(G_Move(w.lv, *f.db, 1), MoveResult::NoRows);
}

TEST(Popup, ItemsForTeamsAthletesAndEmptyLists) {
  core::Discipline d;
  // Returns the last caption or enabled state the plan gives an item, since a later entry for the
  // same name overrides an earlier one when applied in order. No value means the plan does not set
  // it.
  auto find = [](const PopupPlan& p, const char* name, bool caption) -> std::optional<QString> {
    std::optional<QString> last;
    for (const auto& i : p.items)
      if (i.name == QLatin1String(name)) {
        if (caption && i.caption) last = *i.caption;
        if (!caption && i.enabled) last = *i.enabled ? QStringLiteral("on") : QStringLiteral("off");
      }
    return last;
  };
  // The fifth argument picks the wording: 1 gives the captions for teams, 0 those for athletes.
  PopupPlan teams = listPopupPlan('S', false, 3, true, 1, d);
  ASSERT_TRUE(teams.show);
  EXPECT_EQ(find(teams, "mnuEditGirl", true), QStringLiteral("Карточка команды"));
  EXPECT_EQ(find(teams, "mnuDelCoach", true),
            QStringLiteral("Удалить/восстановить все команды от Тренера"));
  EXPECT_EQ(find(teams, "mnuPredst1", false), QStringLiteral("on"));
  EXPECT_EQ(find(teams, "mnuPasteGirl", false), QStringLiteral("on"));

  PopupPlan athletes = listPopupPlan('F', true, 3, false, 0, d);
  EXPECT_EQ(find(athletes, "mnuEditGirl", true), QStringLiteral("Карточка спортсмена"));
  EXPECT_EQ(find(athletes, "mnuPredst1", false), QStringLiteral("off"));
  EXPECT_EQ(find(athletes, "mnuPasteGirl", false), std::nullopt);  // over a group: untouched

  // Kata turns the music path item off, though the list has rows.
  d.sport = core::Sport::KAT;
  EXPECT_EQ(find(listPopupPlan('S', false, 3, false, 0, d), "mnuMusicPath", false),
            QStringLiteral("off"));

  // With no rows the missing group value does not matter: the menu still opens so that a first
  // entry can be added. With two rows the same missing value suppresses it, as checked below.
  PopupPlan empty = listPopupPlan('S', false, 0, false, std::nullopt, d);
  ASSERT_TRUE(empty.show);
  EXPECT_EQ(find(empty, "mnuAddGirl5", false), QStringLiteral("on"));
  EXPECT_EQ(find(empty, "mnuEditGirl", false), QStringLiteral("off"));
  EXPECT_EQ(find(empty, "mnuPasteGirl", false), QStringLiteral("off"));

  EXPECT_FALSE(listPopupPlan('F', false, 0, false, 0, d).show);  // a group without flows
  EXPECT_FALSE(listPopupPlan('D', true, 0, false, 0, d).show);
  EXPECT_FALSE(listPopupPlan('S', false, 2, false, std::nullopt, d).show);  // group row gone

  // The lookup knows one action and returns null for the other names in the plan, which
  // applyPopupPlan has to pass over.
  QAction edit;
  applyPopupPlan(
      teams, [&](const QString& n) { return n == QLatin1String("mnuEditGirl") ? &edit : nullptr; });
  EXPECT_EQ(edit.text(), QStringLiteral("Карточка команды"));
  EXPECT_TRUE(edit.isEnabled());
}

}  // namespace
