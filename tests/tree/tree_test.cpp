/*
 * Covers the competition tree from its pictures to its captions. The first tests check the numbers
 * chosen for groups, schedule items and finals, and then the drawn images and icons themselves.
 * The later ones write rows through a fixture, call BuildTree on a bare widget and look nodes up
 * by key, since the other procedures work on the nodes it leaves behind: SortTree orders them,
 * CalcGirls adds counts to their captions, SetTreePictures swaps their icons and SelectNode moves
 * between them. BuildTree therefore comes first in each of those tests.
 */
#include <gtest/gtest.h>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/discipline.h"
#include "core/mainwindow.h"
#include "fixture.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

using namespace tree;
using data::Table;

namespace {

// A role that was never set reads as 0. No picture has that number, so a node without one cannot
// match an expected value.
int pictureOf(QTreeWidgetItem* n) { return n->data(0, core::kPictureRole).toInt(); }
int selectedPictureOf(QTreeWidgetItem* n) { return n->data(0, core::kSelectedPictureRole).toInt(); }

TEST(TreePictures, GroupRulesInOrder) {
  // N is an empty optional<bool>. Passed to grade() it converts to an empty optional<qint64>, so
  // it stands for a Null field of either type.
  const std::optional<bool> T = true, F = false, N;
  struct Case {
    const char* what;
    core::DisciplineFields g;
    int picture;
  };
  // Applies the given setters, left to right, to a fresh set of fields. What a case does not name
  // keeps its default, which is how "all fields empty" is made.
  auto g = [](auto... set) {
    core::DisciplineFields f;
    (set(f), ...);
    return f;
  };
  auto ofp = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.OFP = v; }; };
  auto est = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.EST = v; }; };
  auto aer = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.AER = v; }; };
  auto man = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.MAN = v; }; };
  auto kat = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.KAT = v; }; };
  auto art = [](std::optional<bool> v) { return [v](core::DisciplineFields& f) { f.ART = v; }; };
  auto artMan = [](std::optional<bool> v) {
    return [v](core::DisciplineFields& f) { f.ART_MAN = v; };
  };
  auto grp = [](std::optional<qint64> v) {
    return [v](core::DisciplineFields& f) { f.GROUP = v; };
  };
  auto type = [](std::optional<qint64> v) {
    return [v](core::DisciplineFields& f) { f.GROUP_TYPE = v; };
  };
  auto manCat = [](qint64 v) { return [v](core::DisciplineFields& f) { f.MAN_CAT = v; }; };
  auto katType = [](qint64 v) { return [v](core::DisciplineFields& f) { f.KAT_TYPE = v; }; };
  auto grade = [](std::optional<qint64> v) {
    return [v](core::DisciplineFields& f) { f.ART_GRADE_NUMBER = v; };
  };
  // Several cases set more than one discipline in order to fix which rule wins. Artistic comes
  // before fitness tests, men and aesthetic: with OFP, MAN and ART all true and grade 3 the
  // picture is 37, not 25 or 30. Fitness tests and men both come before aerobics. Within a
  // discipline the category is added to a base, so men's category 2 gives 30 + 2 = 32 and kata
  // type 1 gives 33 + 1 = 34. Grade 0 has pictures of its own, but an empty grade counts as an
  // ordinary one.
  const Case cases[] = {
      {"individual rhythmic", g(ofp(F), est(F), grp(0)), 12},
      {"group exercise", g(ofp(F), est(F), grp(1)), 16},
      {"duets", g(ofp(F), est(F), grp(1), type(1)), 48},
      {"trios", g(ofp(F), est(F), grp(1), type(2)), 49},
      {"aesthetic", g(ofp(F), est(T), grp(1)), 28},
      {"aerobics", g(ofp(F), est(F), grp(0), aer(T)), 29},
      {"fitness tests", g(ofp(T)), 25},
      {"fitness tests beat aerobics", g(ofp(T), aer(T)), 25},
      {"men beat aerobics", g(ofp(F), est(F), aer(T), man(T), manCat(1)), 31},
      {"men category 2", g(ofp(F), est(F), grp(0), man(T), manCat(2)), 32},
      {"kata individual", g(ofp(F), est(F), grp(0), kat(T), katType(0)), 33},
      {"kata group", g(ofp(F), kat(T), katType(1)), 34},
      {"artistic men by grade", g(ofp(T), man(T), manCat(0), art(T), artMan(T), grade(3)), 37},
      {"artistic women by grade", g(ofp(F), est(T), art(T), artMan(F), grade(1)), 38},
      {"artistic men, grade 0", g(art(T), artMan(T), grade(0)), 39},
      {"artistic women, grade 0", g(art(T), artMan(F), grade(0)), 40},
      {"artistic, empty grade", g(art(T), artMan(T), grade(N)), 37},
      {"all fields empty", g(), 12},
  };
  for (const Case& c : cases) EXPECT_EQ(groupPicture(c.g), c.picture) << c.what;
}

TEST(TreePictures, ScheduleItemsAndFinals) {
  // Break types start at 1 and the array at 0, so type 3 is looked up at index 2 and gives 14. A
  // Null type and one past the end share picture 9 with type 6.
  const int expected[] = {3, 5, 14, 6, 13, 9, 18, 19, 21, 41, 42};
  for (int t = 1; t <= 11; ++t) EXPECT_EQ(breakPicture(t), expected[t - 1]) << t;
  EXPECT_EQ(breakPicture(std::nullopt), 9);
  EXPECT_EQ(breakPicture(12), 9);

  EXPECT_EQ(eventPicture(std::nullopt, std::nullopt), 10);
  // The number of the final arrives as text and counts only when the first argument is true, so
  // "2" without the flag still gives the plain competition picture.
  EXPECT_EQ(eventPicture(false, QStringLiteral("2")), 10);
  EXPECT_EQ(eventPicture(true, std::nullopt), 47);
  EXPECT_EQ(eventPicture(true, QStringLiteral("0")), 47);
  EXPECT_EQ(eventPicture(true, QStringLiteral("1")), 47);
  EXPECT_EQ(eventPicture(true, QStringLiteral("2")), 50);
  EXPECT_EQ(eventPicture(true, QStringLiteral("3")), 51);
}

TEST(TreePictures, EveryPictureIsDrawnInBothSizes) {
  for (int n = 1; n <= kTreePictureCount; ++n)
    for (int size : {16, 32}) {
      const QImage img = treePicture(n, size).toImage();
      // A wrong size has to stop the test here, because the loops below read pixels up to size - 1
      // in both directions.
      ASSERT_EQ(img.size(), QSize(size, size)) << n;
      int inked = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) inked += qAlpha(img.pixel(x, y)) > 0;
      // A blank or nearly blank picture fails: more than 256 / 12 = 21 pixels must be inked at
      // size 16, and more than 1024 / 12 = 85 at size 32.
      EXPECT_GT(inked, size * size / 12) << "tree picture " << n << " at " << size;
    }
  EXPECT_TRUE(treePicture(0, 16).isNull());
  EXPECT_TRUE(treePicture(52, 16).isNull());
}

// Pictures that stand for different things are different images: the node
// kinds, the disciplines of a group, the finals and the schedule items.
// A node's picture is drawn when first painted; it shows as an icon made
// from the two pixmaps would, in every mode, size and painted rectangle.
TEST(TreePictures, NodeIconAsIfMadeFromPixmaps) {
  for (const int size : {16, 32}) {
    // The reference icon gets pixmaps for Normal and Selected alone. For Disabled and Active QIcon
    // has to derive an image itself, and treeIcon must come to the same one.
    QIcon made;
    made.addPixmap(treePicture(5, size), QIcon::Normal);
    made.addPixmap(treePicture(6, size), QIcon::Selected);
    const QIcon icon = treeIcon(5, 6, size);
    ASSERT_FALSE(icon.isNull());
    for (const QIcon::Mode m : {QIcon::Normal, QIcon::Selected, QIcon::Disabled, QIcon::Active})
      for (const int ask : {8, 16, 24, 32, 48}) {
        SCOPED_TRACE(
            QStringLiteral("size %1, mode %2, asked %3").arg(size).arg(m).arg(ask).toStdString());
        EXPECT_EQ(icon.actualSize(QSize(ask, ask), m), made.actualSize(QSize(ask, ask), m));
        EXPECT_EQ(icon.pixmap(ask, m).toImage(), made.pixmap(ask, m).toImage());
        // A new QImage holds undefined pixels, so both are filled before painting; otherwise the
        // comparison could fail on leftovers. Filling b gives it data of its own, apart from a.
        QImage a(40, 40, QImage::Format_ARGB32_Premultiplied), b = a;
        a.fill(Qt::white);
        b.fill(Qt::white);
        {
          // The inner block ends both painters before the images are compared. The rectangle
          // starts at (3, 2) in a 40 by 40 image, so the request for 48 also runs over the edge.
          QPainter pa(&a), pb(&b);
          icon.paint(&pa, QRect(3, 2, ask, ask), Qt::AlignCenter, m);
          made.paint(&pb, QRect(3, 2, ask, ask), Qt::AlignCenter, m);
        }
        EXPECT_EQ(a, b);
      }
  }
  // A number outside the list gives no picture, as before.
  EXPECT_TRUE(treeIcon(0, 1, 16).isNull());
  // Valid numbers with a size of 0 must give a null icon too.
  EXPECT_TRUE(treeIcon(1, 2, 0).isNull());
}

TEST(TreePictures, EachMeaningHasItsOwnPicture) {
  const std::pair<int, const char*> meanings[] = {{1, "flow"},
                                                  {2, "selected flow"},
                                                  {10, "competition"},
                                                  {17, "day"},
                                                  {45, "results day"},
                                                  {47, "final"},
                                                  {50, "final 2"},
                                                  {51, "final 3"},
                                                  {12, "rhythmic"},
                                                  {16, "group exercise"},
                                                  {48, "duets"},
                                                  {49, "trios"},
                                                  {25, "fitness"},
                                                  {28, "aesthetic"},
                                                  {29, "aerobics"},
                                                  {30, "men 0"},
                                                  {31, "men 1"},
                                                  {32, "men 2"},
                                                  {33, "kata 0"},
                                                  {34, "kata 1"},
                                                  {37, "artistic men"},
                                                  {38, "artistic women"},
                                                  {39, "artistic men, grade 0"},
                                                  {40, "artistic women, grade 0"},
                                                  {3, "opening"},
                                                  {5, "break"},
                                                  {14, "parade"},
                                                  {6, "awards"},
                                                  {13, "show"},
                                                  {9, "other"},
                                                  {18, "judges' meeting"},
                                                  {19, "arrival"},
                                                  {21, "floor trial"},
                                                  {41, "warm-up"},
                                                  {42, "shift"}};
  // With j below i each pair is compared once per size: 35 meanings make 35 * 34 / 2 = 595 pairs.
  // Both sizes are needed, as two pictures may differ at 32 and look the same at 16.
  for (int size : {16, 32})
    for (size_t i = 0; i < std::size(meanings); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(treePicture(meanings[i].first, size).toImage(),
                  treePicture(meanings[j].first, size).toImage())
            << meanings[i].second << " and " << meanings[j].second << " at " << size;
}

TEST(ListPictureSet, FiveColouringsOfOneFigure) {
  for (int n = 1; n <= kListPictureCount; ++n) EXPECT_EQ(listPicture(n).size(), QSize(16, 16)) << n;
  EXPECT_TRUE(listPicture(64).isNull());
  // Each row is one figure in the order plain, first, second, third place, not performing. The
  // order cannot be worked out from the numbers: the first row begins 1, 3, 4 and the third 15,
  // 12, 13. Numbers missing here, such as 2, are checked for size alone.
  const int sets[][5] = {{1, 3, 4, 5, 10},     {6, 7, 8, 9, 11},     {15, 12, 13, 14, 16},
                         {17, 18, 19, 20, 21}, {22, 23, 24, 25, 26}, {27, 28, 29, 30, 31},
                         {32, 33, 34, 35, 36}, {37, 38, 39, 40, 41}, {42, 43, 44, 45, 46},
                         {47, 48, 49, 50, 51}, {52, 53, 54, 55, 56}};
  // Runs parallel to the columns of the table above, so both have to change together.
  const Tint tints[5] = {Tint::Plain, Tint::Place1, Tint::Place2, Tint::Place3,
                         Tint::NotPerforming};
  for (const auto& set : sets) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(listPictureMeaning(set[i]).tint, tints[i]) << set[i];
      EXPECT_EQ(listPictureMeaning(set[i]).figure, listPictureMeaning(set[0]).figure) << set[i];
      for (int j = 0; j < i; ++j)
        EXPECT_NE(listPicture(set[i]).toImage(), listPicture(set[j]).toImage())
            << set[i] << " " << set[j];
    }
  }
  // The figures differ too: a men's entry does not look like a gymnast's.
  for (size_t i = 0; i < std::size(sets); ++i)
    for (size_t j = 0; j < i; ++j)
      for (int k = 0; k < 5; ++k)
        EXPECT_NE(listPicture(sets[i][k]).toImage(), listPicture(sets[j][k]).toImage())
            << sets[i][k] << " " << sets[j][k];
  // The red of a first place is red.
  const QImage first = listPicture(3).toImage();
  // Counts pixels that are nearly opaque, strong in red and weak in green. More than 10 of the 256
  // are asked for, so edges and outlines may have other colours.
  int red = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QColor c = first.pixelColor(x, y);
      red += c.alpha() > 200 && c.red() > 150 && c.green() < 100;
    }
  EXPECT_GT(red, 10);
}

// Every node kind, a final, a results day, a row of an unknown kind and
// rows whose parent is gone.
struct TreeFixture : Fixture {
  data::NewRow ev, fin, day, res, grp, art, brk, fl1, fl2, item;
  TreeFixture() {
    ev = event(QStringLiteral("2026.03.01-2026.03.02, Кубок"));
    // For a final EVENT_PARENT holds the number that picks the picture, so "3" leads to 51.
    fin = event(QStringLiteral("Финал"),
                {{"EVENT_FINAL", true}, {"EVENT_PARENT", QStringLiteral("3")}});
    day = Fixture::day(ev, QStringLiteral("1-й день: 01.03.2026. Время: 09:00-12:00"));
    // The letter gives the row's kind: 'V' is a results day and gets picture 45 where an ordinary
    // day gets 17. The 'X' in the next row belongs to no known kind, and that row must turn up
    // neither as a node nor among the skipped keys.
    res = Fixture::day(ev, QStringLiteral("Итоги: 02.03.2026"), 'V');
    data::addTreeRow(*db, Table::DATES, 'X', ev.fullKey, {{"DATE_NAME", QStringLiteral("чужая")}});
    grp = rhythmic(day, QStringLiteral("10:00-11:00 Группа: Юниорки"));
    // The artistic group hangs under the results day, so that kind of day is shown to take
    // children as well. Men with grade 0 lead to picture 39.
    art = group(res, QStringLiteral("09:00-10:00 Группа: МС"),
                {{"FLOW_ART", true}, {"FLOW_ART_MAN", true}, {"FLOW_ART_GRADE_NUMBER", 0}});
    brk = data::addTreeRow(
        *db, Table::FLOWS, 'B', day.fullKey,
        {{"FLOW_FULLNAME", QStringLiteral("09:00-09:30 Открытие")}, {"BRAKE_TYPE", 1}});
    // The later flow is written first on purpose: row order and sorted order then differ, and the
    // sort has something to change.
    fl1 = flow(grp, QStringLiteral("Поток 2"), QStringLiteral("10:30-11:00 Поток 2"));
    // A flow whose group row was deleted, read before the good ones that follow.
    db->insert(Table::SUBFLOWS, {{"SUBFLOW_KEY", QStringLiteral("999S")},
                                 {"SUBFLOW_PARENT", QStringLiteral("998F")},
                                 {"SUBFLOW_FULLNAME", QStringLiteral("сирота")}});
    // A group whose day 996D does not exist, the same case one level higher than the flow above.
    db->insert(Table::FLOWS, {{"FLOW_KEY", QStringLiteral("997F")},
                              {"FLOW_PARENT", QStringLiteral("996D")},
                              {"FLOW_FULLNAME", QStringLiteral("группа без дня")}});
    fl2 = flow(grp, QStringLiteral("Поток 1"), QStringLiteral("10:00-10:30 Поток 1"));
    item = data::addTreeRow(
        *db, Table::SUBFLOWS, 'K', grp.fullKey,
        {{"SUBFLOW_FULLNAME", QStringLiteral("10:45 Разминка")}, {"SUB_BRAKE_TYPE", 10}});
  }
};

TEST(BuildTree, EveryKindWithItsPicturesAndOrphansSkipped) {
  TreeFixture f;
  platform::ScriptedDialogs dialogs;
  QTreeWidget tv;
  const qint32 blue = platform::rgbValue(0, 0, 200);
  const BuildResult r = BuildTree(tv, *f.db, blue, 1);

  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_TRUE(r.error.isEmpty());
  // The group comes first although its row was written after the flow's, because groups are read
  // before flows.
  EXPECT_EQ(r.skipped, (QStringList{QStringLiteral("997F"), QStringLiteral("999S")}));
  ASSERT_EQ(tv.topLevelItemCount(), 2);

  struct Expect {
    QString key;
    QString parent;
    int picture, selected;
  };
  // Key, parent key, picture and selected picture. The two numbers differ only for flows, which
  // show 1 and turn to 2 when selected.
  const Expect expected[] = {
      {f.ev.key, QString(), 10, 10},  {f.fin.key, QString(), 51, 51},
      {f.day.key, f.ev.key, 17, 17},  {f.res.key, f.ev.key, 45, 45},
      {f.grp.key, f.day.key, 12, 12}, {f.art.key, f.res.key, 39, 39},
      {f.brk.key, f.day.key, 3, 3},   {f.fl1.key, f.grp.key, 1, 2},
      {f.fl2.key, f.grp.key, 1, 2},   {f.item.key, f.grp.key, 41, 41},
  };
  int nodes = 0;
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) {
    ++nodes;
    // Right after a build the tag and the caption are equal. They part later, when CalcGirls adds
    // a count to the caption.
    EXPECT_EQ(nodeTag(*it), (*it)->text(0));
    EXPECT_EQ((*it)->foreground(0).color(), QColor(0, 0, 200));
    EXPECT_FALSE((*it)->isExpanded());
  }
  // Without the total an extra node, such as one made from the 'X' row, would go unnoticed, since
  // the loop below only looks up the keys it expects.
  EXPECT_EQ(nodes, int(std::size(expected)));
  for (const Expect& e : expected) {
    QTreeWidgetItem* n = FindNode(tv, e.key);
    ASSERT_TRUE(n) << e.key;
    // A competition has no parent item, so nodeKey is given null here and has to return an empty
    // key.
    EXPECT_EQ(nodeKey(n->parent()), e.parent) << e.key;
    EXPECT_EQ(pictureOf(n), e.picture) << e.key;
    EXPECT_EQ(selectedPictureOf(n), e.selected) << e.key;
  }
  // Children stand in row order until the caller sorts them.
  QTreeWidgetItem* g = FindNode(tv, f.grp.key);
  EXPECT_EQ(nodeKey(g->child(0)), f.fl1.key);
  SortTree(tv);
  EXPECT_EQ(nodeKey(g->child(0)), f.fl2.key);
  EXPECT_EQ(nodeKey(tv.topLevelItem(0)), f.ev.key);  // competitions keep their order

  // The flow shows its second picture while selected.
  QTreeWidgetItem* fl = FindNode(tv, f.fl1.key);
  const QIcon icon = fl->icon(0);
  EXPECT_EQ(icon.pixmap(16, QIcon::Normal).toImage(), treePicture(1, 16).toImage());
  EXPECT_EQ(icon.pixmap(16, QIcon::Selected).toImage(), treePicture(2, 16).toImage());
}

TEST(SortTree, GroupNamesInAlphabeticalOrder) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto d = f.day(ev, QStringLiteral("1-й день"));
  // Written in neither the expected nor the code point order. By code points the result would be
  // Ёжики, Жуки, Яблоко, аэробика, ели. The expected order ignores case and places "ё" with "е",
  // so "Ёжики" comes just before "ели".
  for (const char* name : {"Жуки", "ели", "Ёжики", "аэробика", "Яблоко"})
    f.rhythmic(d, QString::fromUtf8(name));
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  SortTree(tv);
  QTreeWidgetItem* day = FindNode(tv, d.key);
  ASSERT_TRUE(day);
  QStringList names;
  for (int i = 0; i < day->childCount(); ++i) names << day->child(i)->text(0);
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("аэробика"), QStringLiteral("Ёжики"), QStringLiteral("ели"),
                         QStringLiteral("Жуки"), QStringLiteral("Яблоко")}));
}

TEST(BuildTree, AFailingReadStopsWithTheMessageAndKeepsWhatWasBuilt) {
  TreeFixture f;
  // Competitions, days and groups are read before the flows, so dropping this table makes the
  // build fail halfway, with part of the tree already in place.
  f.db->exec(QStringLiteral("DROP TABLE SUBFLOWS"));
  platform::ScriptedDialogs dialogs;
  QTreeWidget tv;
  const BuildResult r = BuildTree(tv, *f.db, platform::rgbValue(200, 0, 0), 1);
  // Checked with ASSERT because first() on an empty list is not allowed. Only the start of the
  // message is compared, as the rest depends on the database error.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages().first().startsWith(QStringLiteral("BuildTree: Ошибка ")))
      << dialogs.messages().first();
  EXPECT_EQ(r.error, dialogs.messages().first());
  EXPECT_TRUE(FindNode(tv, f.grp.key));
  EXPECT_FALSE(FindNode(tv, f.fl1.key));
  // No colour step after a failed build.
  EXPECT_NE(FindNode(tv, f.ev.key)->foreground(0).color(), QColor(200, 0, 0));
}

TEST(BuildTree, EmptyDatabaseAndCompetitionsWithoutDays) {
  Fixture f;
  platform::ScriptedDialogs dialogs;
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  EXPECT_EQ(tv.topLevelItemCount(), 0);
  f.event(QStringLiteral("Первенство"));
  f.event(QStringLiteral("Кубок"));
  // The second build runs on the same widget, now with two competitions that have no days.
  BuildTree(tv, *f.db, 0, 1);
  ASSERT_EQ(tv.topLevelItemCount(), 2);
  EXPECT_EQ(tv.topLevelItem(0)->childCount(), 0);
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(BuildTree, PictureSizesFollowTheSetting) {
  TreeFixture f;
  QTreeWidget tv;
  // Setting 2 builds the nodes without icons, and 0 asks for pictures of 32 pixels.
  BuildTree(tv, *f.db, 0, 2);
  EXPECT_TRUE(FindNode(tv, f.day.key)->icon(0).isNull());
  // This call gets no database, so the picture numbers must already be in the nodes, even after a
  // build that showed none.
  SetTreePictures(tv, 0);
  EXPECT_EQ(tv.iconSize(), QSize(32, 32));
  EXPECT_EQ(FindNode(tv, f.day.key)->icon(0).pixmap(32).toImage(), treePicture(17, 32).toImage());
}

// A competition of one day with a group of two flows.
struct TwoFlows : Fixture {
  // The initialisers run in the order of declaration and each uses the row made before it, so the
  // members must not be reordered.
  data::NewRow ev = event(QStringLiteral("Кубок"));
  data::NewRow day = Fixture::day(ev, QStringLiteral("1-й день"));
  data::NewRow grp = rhythmic(day, QStringLiteral("Группа"));
  data::NewRow fl1 = flow(grp, QStringLiteral("Поток 1"));
  data::NewRow fl2 = flow(grp, QStringLiteral("Поток 2"));
};

TEST(CalcGirls, CountsDistinctAthletesUnderEachNode) {
  TwoFlows f;
  const auto &ev = f.ev, &grp = f.grp, &fl1 = f.fl1, &fl2 = f.fl2;
  const data::FieldValues same = {{"GIRL_TEAM", QStringLiteral("Олимп")},
                                  {"GIRL_DOB", QStringLiteral("2012")}};
  // The athlete entered in both flows counts once in each of them but once in total above them:
  // flow 1 has 1, flow 2 has 2, and the group and the competition have 2 rather than 3.
  f.girl(fl1, QStringLiteral("Иванова Анна"), 1, same);
  f.girl(fl2, QStringLiteral("ИВАНОВА АННА"), 1, same);  // the same athlete in another flow
  f.girl(fl2, QStringLiteral("Петрова Ольга"), 2);
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  // A caption changed since the build is read again.
  f.db->updateWhere(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, fl2.key),
                    {{"SUBFLOW_FULLNAME", QStringLiteral("Поток 2б")}});
  CalcGirls(tv, *f.db);
  EXPECT_EQ(FindNode(tv, ev.key)->text(0), QStringLiteral("Кубок (2)"));
  EXPECT_EQ(FindNode(tv, grp.key)->text(0), QStringLiteral("Группа (2)"));
  EXPECT_EQ(FindNode(tv, fl1.key)->text(0), QStringLiteral("Поток 1 (1)"));
  EXPECT_EQ(FindNode(tv, fl2.key)->text(0), QStringLiteral("Поток 2б (2)"));
  // The tag keeps the caption of the build, although the visible text now shows the one read
  // again.
  EXPECT_EQ(nodeTag(FindNode(tv, fl2.key)), QStringLiteral("Поток 2"));
}

// An athlete is her five fields with letter case folded (a code point at a
// time, also beyond the 16-bit range), a Null field apart from an empty one.
// The count right after a build, from the captions the build read, shows
// the same as the one that reads them again.
TEST(CalcGirls, AthletesAreTheirFoldedFieldsWithNullApartFromEmpty) {
  TwoFlows f;
  const auto &ev = f.ev, &day = f.day, &grp = f.grp, &fl1 = f.fl1, &fl2 = f.fl2;
  struct Entry {
    const data::NewRow* flow;
    const char* name;
    data::FieldValues more;
  };
  // Flow 1 comes to 5. The first two entries are one athlete, the third stands apart because its
  // coach is empty and not Null, the two Deseret spellings are one, and "Straße" and "STRASSE" are
  // two. Flow 2 repeats the first athlete, so it shows 1 and adds nothing to the group's 5.
  const Entry entries[] = {
      {&fl1, "Ёлкина Ия", {{"GIRL_TEAM", QStringLiteral("Олимп")}}},
      {&fl1, "ёлкина ия", {{"GIRL_TEAM", QStringLiteral("ОЛИМП")}}},  // the same
      {&fl1,
       "Ёлкина Ия",
       {{"GIRL_TEAM", QStringLiteral("Олимп")}, {"GIRL_COACH", QStringLiteral("")}}},
      {&fl1, "\U00010400bc", {}},  // DESERET CAPITAL LONG I
      {&fl1, "\U00010428BC", {}},  // its small letter: the same
      {&fl1, "Straße", {}},
      {&fl1, "STRASSE", {}},  // no full folding: another athlete
      {&fl2, "ЁЛКИНА ИЯ", {{"GIRL_TEAM", QStringLiteral("олимп")}}},  // the first again
  };
  // Every entry gets its own position, so entries 1, 2 and 8 can only count as one athlete if the
  // position is no part of the comparison.
  int n = 0;
  for (const Entry& e : entries) f.girl(*e.flow, QString::fromUtf8(e.name), ++n, e.more);
  const QStringList expected{QStringLiteral("Кубок (5)"), QStringLiteral("1-й день (5)"),
                             QStringLiteral("Группа (5)"), QStringLiteral("Поток 1 (5)"),
                             QStringLiteral("Поток 2 (1)")};
  // Each way of counting starts from a freshly built tree, so that the second one does not begin
  // with captions the first has changed.
  for (const auto count : {&CalcGirls, &CalcGirlsFromTags}) {
    QTreeWidget tv;
    BuildTree(tv, *f.db, 0, 1);
    count(tv, *f.db);
    QStringList shown;
    for (const QString& key : {ev.key, day.key, grp.key, fl1.key, fl2.key})
      shown << FindNode(tv, key)->text(0);
    EXPECT_EQ(shown, expected);
  }
}

// Entries that differ in a field count apart, whatever characters the
// fields hold: a separator inside a field, U+0001 against Null, two
// different malformed bytes.
TEST(CalcGirls, FieldsThatDifferOnlyInOddCharactersCountApart) {
  Fixture f;
  const auto ev = f.event(QStringLiteral("Кубок"));
  const auto grp = f.rhythmic(f.day(ev, QStringLiteral("1-й день")), QStringLiteral("Группа"));
  const auto split = f.flow(grp, QStringLiteral("Поток 1"));
  const auto null = f.flow(grp, QStringLiteral("Поток 2"));
  const auto bytes = f.flow(grp, QStringLiteral("Поток 3"));
  // Joined with U+001F between the fields, this entry and the next would give the same text, "А",
  // "Б" and "В" with a separator after each of the first two. A key made by plain joining would
  // count them as one.
  f.girl(split,
         QStringLiteral("А\x1F"
                        "Б"),
         1, {{"GIRL_TEAM", QStringLiteral("В")}});
  f.girl(split, QStringLiteral("А"), 2,
         {{"GIRL_TEAM", QStringLiteral("Б\x1F"
                                       "В")}});
  f.girl(null, QStringLiteral("Г"), 1);
  f.girl(null, QStringLiteral("Г"), 2, {{"GIRL_COACH", QStringLiteral("\x01")}});
  // The names are only handles for the two updates below. A QString cannot carry malformed UTF-8,
  // so the raw bytes are set through SQL.
  f.girl(bytes, QStringLiteral("bad1"), 1);
  f.girl(bytes, QStringLiteral("bad2"), 2);
  f.db->exec(
      QStringLiteral("UPDATE GIRLS SET GIRL_NAME = CAST(x'44FE' AS TEXT) "
                     "WHERE GIRL_NAME = 'bad1'"));
  // FE and FF are both invalid in UTF-8 and decode to the same replacement character, so names
  // compared after decoding would be equal. The count of 2 requires a comparison that keeps the
  // bytes apart.
  f.db->exec(
      QStringLiteral("UPDATE GIRLS SET GIRL_NAME = CAST(x'44FF' AS TEXT) "
                     "WHERE GIRL_NAME = 'bad2'"));
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  CalcGirls(tv, *f.db);
  EXPECT_EQ(FindNode(tv, split.key)->text(0), QStringLiteral("Поток 1 (2)"));
  EXPECT_EQ(FindNode(tv, null.key)->text(0), QStringLiteral("Поток 2 (2)"));
  EXPECT_EQ(FindNode(tv, bytes.key)->text(0), QStringLiteral("Поток 3 (2)"));
  // No athlete occurs in two flows, so the group's count is the plain sum 2 + 2 + 2.
  EXPECT_EQ(FindNode(tv, grp.key)->text(0), QStringLiteral("Группа (6)"));
}

TEST(SelectNode, ExpandsTheWayAndBoldsOnFocusLoss) {
  TreeFixture f;
  QTreeWidget tv;
  BuildTree(tv, *f.db, 0, 1);
  // An unknown key is answered with false and not with an error.
  EXPECT_FALSE(SelectNode(tv, QStringLiteral("12345S")));
  ASSERT_TRUE(SelectNode(tv, f.fl2.key));
  EXPECT_EQ(SelectedKey(tv), f.fl2.key);
  EXPECT_TRUE(FindNode(tv, f.grp.key)->isExpanded());
  // The current item is a flow, three levels below its competition, so the climb has to pass the
  // group and the day.
  EXPECT_EQ(nodeKey(competitionNode(tv.currentItem())), f.ev.key);
  BoldSelectedOnly(tv);
  int bold = 0;
  for (QTreeWidgetItemIterator it(&tv); *it; ++it) bold += (*it)->font(0).bold();
  // The count goes over all nodes, so it also fails if an ancestor expanded on the way was made
  // bold.
  EXPECT_EQ(bold, 1);
  EXPECT_TRUE(tv.currentItem()->font(0).bold());
}

}  // namespace
