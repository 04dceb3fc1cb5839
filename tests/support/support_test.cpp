/*
 * Exercises the test helpers themselves: the database builder, the text dumps and reference files,
 * the child-process memory measure, the simulated clicks and the layout checks. Each test builds a
 * small real object, such as a workbook, a window or a mapped file, runs a helper on it and
 * compares exact text, event letters or numbers. Where a helper must fail, its result is read as a
 * value or its reported failure is caught, so an expected failure does not fail the test. MouseLog
 * and CoveredList serve the first click test: the one records the events a widget gets, the other
 * supplies a widget partly under another.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <vector>

#include "office/workbook.h"
#include "platform/clicks.h"
#include "support/builder.h"
#include "support/child.h"
#include "support/click.h"
#include "support/layoutcheck.h"
#include "support/printers.h"
#include "support/references.h"

using data::Table;

namespace {

// Builds one chain from event down to girl and reads it back, through the row handles and through
// plain queries on the database. A full key is the keys of the whole chain joined by dots, from
// the event down.
TEST(Builder, ChainKeysEveryRowUnderItsParent) {
  support::Builder b;
  // EVENT_NAME is passed explicitly and differs from the name argument, so the checks below can
  // tell a given field from one the builder filled in.
  const auto ev = b.event(QStringLiteral("Кубок"), {{"EVENT_NAME", QStringLiteral("К")}});
  const auto day = ev.day(QStringLiteral("1-й день"));
  const auto g =
      day.group(QStringLiteral("Юниорки"), support::Sport::Aesthetic, {{"FLOW_GROUP", 1}});
  const auto fl = g.flow(QStringLiteral("Поток 1"));
  const auto anna = fl.girl(QStringLiteral("Анна"), 1, {{"girl_perform", false}});
  anna.marks({{"RES_V1D1", 2.5}}).team({QStringLiteral("Анна"), QStringLiteral("Вера")});

  EXPECT_TRUE(ev.key.endsWith(u'R'));
  EXPECT_TRUE(g.key.endsWith(u'F'));
  EXPECT_EQ(anna.fullKey, ev.key + u'.' + day.key + u'.' + g.key + u'.' + fl.key + u'.' + anna.key);

  const data::Row e = ev.row();
  EXPECT_EQ(e.text("EVENT_NAME"), QStringLiteral("К"));  // the test's value wins
  EXPECT_EQ(e.text("EVENT_FULLNAME"), QStringLiteral("Кубок"));
  const data::Row gr = g.row();
  // The group was made with Sport::Aesthetic, so its flag alone is set and the other five sport
  // flags read as off.
  EXPECT_TRUE(gr.yes("FLOW_EST"));
  for (const char* off : {"FLOW_OFP", "FLOW_AER", "FLOW_MAN", "FLOW_KAT", "FLOW_ART"})
    EXPECT_FALSE(gr.yes(off)) << off;
  EXPECT_EQ(gr.integer("FLOW_GROUP"), 1);
  EXPECT_FALSE(anna.row().yes("GIRL_PERFORM"));  // field names match in any letter case

  data::Database& db = b.database();
  // Result and team rows point to the girl by her own key, not by the dotted full key.
  const auto res = db.first(Table::RES, data::Where::eq("RES_PARENT", anna.key));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->real("RES_V1D1"), 2.5);
  const auto team = db.first(Table::TEAMS, data::Where::eq("TEAM_PARENT", anna.key));
  ASSERT_TRUE(team);
  EXPECT_EQ(team->text("TEAM_MEMBER2"), QStringLiteral("Вера"));
  // Two members were given, so the third column must be null, which is not the same as holding an
  // empty text.
  EXPECT_TRUE(team->isNull("TEAM_MEMBER3"));
}

// Sets one example of nearly each fact the dump can print, then compares the whole text. An extra
// line, a missing line or another order of lines therefore fails as well.
TEST(References, DumpShowsWhatDiffersFromANewSheet) {
  office::Workbook wb;
  office::Sheet& s = wb.sheet(1);
  // The quotes and the line break must come out escaped, or one cell would spread over two lines
  // of the dump.
  s.setText(1, 1, QStringLiteral("Итог \"А\"\nдалее"));
  s.range(QStringLiteral("A1:C1")).merge();
  s.setNumber(2, 2, 12.5);
  s.cell(2, 2).setNumberFormat(QStringLiteral("0.00")).setBold();
  // C2 gets a border and no value, so it shows that a cell with only a format is listed too, as
  // empty.
  s.cell(2, 3).setBorder(office::Edge::Bottom, office::mediumLine(office::rgb(255, 0, 0)));
  s.setColumnWidth(2, 20);
  s.setColumnHidden(4, true);
  s.setRowHeight(3, 30);
  office::FontPatch italic;
  italic.italic = true;
  s.setRichText(3, 1, QStringLiteral("ab"), {{1, 1, italic}});
  s.pageSetup().orientation = office::Orientation::Landscape;
  s.pageSetup().fitToPages(1, 0);
  // The added sheet becomes the active one, which is why the word active stands on the second
  // sheet's line and not on the first.
  wb.addSheet(QStringLiteral("Второй"));
  EXPECT_EQ(support::dumpWorkbook(wb), QStringLiteral("sheet 1 \"Лист1\"\n"
                                                      "column B width 20.00\n"
                                                      "column D hidden\n"
                                                      "row 3 height 30.00\n"
                                                      "merge A1:C1\n"
                                                      "page landscape fit=1x0\n"
                                                      "A1 text \"Итог \\\"А\\\"\\nдалее\"\n"
                                                      "B2 number 12.5 | bold numfmt=\"0.00\"\n"
                                                      "C2 empty | bottom=medium#FF0000\n"
                                                      "A3 text \"ab\" runs=[1+1 italic]\n"
                                                      "sheet 2 \"Второй\" active\n"));
}

// Walks a reference through its life: missing, written by the switch, matched, then differing. The
// steps build on each other, as the later ones read the file that the switch wrote.
TEST(References, MismatchNamesTheLineAndTheSwitchRewrites) {
  QTemporaryDir dir;
  // The temporary folder has no references subfolder yet, so the rewriting step also proves that
  // the folder is created.
  const QString ref = dir.filePath(QStringLiteral("references/doc.txt"));
  const QString text = QStringLiteral("a\nb\n");
  const auto missing = support::matchesReference(text, ref);
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("TARVEX_UPDATE_REFERENCES=1"), std::string::npos);

  qputenv("TARVEX_UPDATE_REFERENCES", "1");
  EXPECT_TRUE(support::matchesReference(text, ref));
  // The variable holds for the whole process. Left set, it would make the comparisons below
  // rewrite the file and pass whatever the text.
  qunsetenv("TARVEX_UPDATE_REFERENCES");
  EXPECT_TRUE(support::matchesReference(text, ref));
  const auto changed = support::matchesReference(QStringLiteral("a\nc\n"), ref);
  EXPECT_FALSE(changed);
  EXPECT_NE(std::string(changed.message()).find("differs at line 2"), std::string::npos)
      << changed.message();
}

// The memory bounds of the readers' tests rest on this: what the child's
// work grew by, even when the parent holds file pages the child never
// touches (before, 64 MB of them hid 64 MB of growth).
TEST(InChild, GrowthIsCountedWhateverTheParentHolds) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("pages")));
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const qint64 size = 64 << 20;
  // Growing the new file fills it with zeros, so the sum of the bytes read below must be 0.
  ASSERT_TRUE(f.resize(size));
  const uchar* pages = f.map(0, size);
  ASSERT_TRUE(pages);
  long sum = 0;
  // One read in each 4096 bytes is enough to bring the mapped pages into the parent's memory
  // before the child starts.
  for (qint64 i = 0; i < size; i += 4096) sum += pages[i];
  EXPECT_EQ(sum, 0);
  for (const int mb : {0, 48}) {
    const support::Outcome out = support::inChild([mb] {
      std::vector<char> v(size_t(mb) << 20);
      // Writing the bytes makes the system back them with real memory; a mere allocation might not
      // count as growth.
      if (!v.empty()) memset(v.data(), 1, v.size());
      // The middle byte becomes the child's exit code, 1 for 48 MB and 0 for the empty vector,
      // which proves that the work ran.
      return v.empty() ? 0 : v[v.size() / 2];
    });
    EXPECT_EQ(out.code, mb ? 1 : 0);
    // Some slack for the process's own use: 48 MB must be measured as 46 to 56, and no work as -2
    // to 8.
    EXPECT_GE(out.grownMb, mb - 2) << mb;
    EXPECT_LE(out.grownMb, mb + 8) << mb;
  }
}

// The mouse events a widget gets, one letter each: p press, r release,
// d double click.
struct MouseLog : QObject {
  QString got;
  explicit MouseLog(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: got += u'p'; break;
      case QEvent::MouseButtonRelease: got += u'r'; break;
      case QEvent::MouseButtonDblClick: got += u'd'; break;
      default: break;
    }
    // False lets each event go on to the widget, so the list still acts on the clicks that are
    // logged here.
    return false;
  }
};

// A window with a list whose left half a frame covers.
struct CoveredList {
  QWidget window;
  QListWidget* list = new QListWidget(&window);
  // Made after the list, so it lies above it in the stacking order of the window's children.
  QWidget* cover = new QWidget(&window);
  // An item view gets its mouse events on the viewport, so that is the widget to watch. The member
  // stands after list because it needs it made.
  MouseLog log{list->viewport()};
  CoveredList() {
    window.resize(300, 200);
    list->setGeometry(0, 0, 300, 200);
    list->addItem(QStringLiteral("Анна"));
    cover->setObjectName(QStringLiteral("cover"));
    cover->setGeometry(0, 0, 150, 200);
    window.show();
  }
  // x = 40 falls under the cover, which spans 0 to 149; x = 250 in rightHalf is clear of it. The
  // height comes from the item's own rectangle, so both points hit the row.
  QPoint leftHalf() const { return {40, list->visualItemRect(list->item(0)).center().y()}; }
  QPoint rightHalf() const { return {250, leftHalf().y()}; }
};

TEST(ClickAt, ACoveredDoubleClickTargetFailsAndGetsNothing) {
  CoveredList w;
  int opened = 0;
  QObject::connect(w.list, &QListWidget::itemDoubleClicked, [&] { ++opened; });
  // The macro wants exactly one failure with this text. The inner EXPECT_FALSE therefore checks
  // the return value as well: a true result would add a second failure.
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(support::doubleClickAt(w.list->viewport(), Qt::LeftButton,
                                                              Qt::NoModifier, w.leftHalf())),
                          "meets cover");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(support::pressAt(w.list->viewport(), Qt::LeftButton,
                                                        Qt::NoModifier, w.leftHalf())),
                          "meets cover");
  EXPECT_EQ(w.log.got, QString());
  EXPECT_EQ(opened, 0);
  // Where it shows, it gets a pointer's double click, and the press alone.
  EXPECT_TRUE(
      support::doubleClickAt(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, w.rightHalf()));
  EXPECT_EQ(w.log.got, QStringLiteral("prdr"));
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(support::pressAt(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, w.rightHalf()));
  EXPECT_EQ(w.log.got, QStringLiteral("prdrp"));
  // pressAt leaves the button down, so the release is sent here to end the click.
  QTest::mouseRelease(w.list->viewport(), Qt::LeftButton, Qt::NoModifier, w.rightHalf());
}

// While a modal window shows, a click meant for a window under it fails
// and reaches nothing; the modal window and a window opened from it take
// theirs.
TEST(ClickAt, AWindowAModalWindowBlocksTakesNoClick) {
  QWidget main;
  main.setObjectName(QStringLiteral("main"));
  auto* button = new QPushButton(QStringLiteral("Пуск"), &main);
  button->setObjectName(QStringLiteral("Command1"));
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  main.show();
  QDialog modal(&main);
  modal.setObjectName(QStringLiteral("modal"));
  modal.setWindowModality(Qt::ApplicationModal);
  auto* ok = new QPushButton(QStringLiteral("OK"), &modal);
  modal.show();
  // An assertion that stops the test, since the clicks below prove nothing unless the dialog
  // really is the active modal window.
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(support::clickAt(button)), "modal window modal");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(support::doubleClickAt(button)), "modal window modal");
  EXPECT_EQ(clicks, 0);
  int oks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
  EXPECT_TRUE(support::clickAt(ok));
  // A child of the modal dialog, so the dialog does not block it, although it is not modal itself.
  QDialog over(&modal);
  auto* inner = new QPushButton(QStringLiteral("Да"), &over);
  over.show();
  EXPECT_TRUE(support::clickAt(inner));
  over.hide();
  modal.hide();
  // With the dialog hidden the main window takes clicks again. The total of one click also
  // confirms that the two blocked attempts did not reach the button.
  EXPECT_TRUE(support::clickAt(button));
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(clicks, 1);
}

// A label that takes clicks is a control to the layout checks: covered,
// or cut by the window's edge, it is named; a plain label is not.
TEST(LayoutCheck, SeesLabelsAndPicturesThatTakeClicks) {
  QWidget window;
  window.setObjectName(QStringLiteral("w"));
  window.resize(200, 100);
  auto label = [&](const char* name, QRect at, bool clicks) {
    auto* l = new QLabel(QStringLiteral("D1 D2"), &window);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(at);
    if (clicks) platform::takeClicks(l, nullptr);
    return l;
  };
  label("Label3(1)", QRect(0, 0, 40, 20), true);
  // Lies under the cover just like the first label but takes no clicks, so it must be absent from
  // the result.
  label("Label3(2)", QRect(0, 30, 40, 20), false);
  label("Label4(0)", QRect(180, 60, 40, 20), true);  // past the right edge
  // Created after the labels, so it is stacked above them.
  auto* cover = new QWidget(&window);
  cover->setObjectName(QStringLiteral("Picture16"));
  cover->setGeometry(0, 0, 100, 50);
  window.show();
  // The point is the label's centre as QRect counts it: (0 + 39) / 2 = 19 and (0 + 19) / 2 = 9.
  EXPECT_EQ(support::coveredControls(window),
            QStringList{QStringLiteral("Label3(1) at 19,9 lies under Picture16")});
  // The window is 200 wide and the label starts at 180, so 20 of its 40 pixels remain, with the
  // height untouched.
  EXPECT_EQ(support::controlsOutOfView(window),
            QStringList{QStringLiteral("Label4(0) at 180,60 40x20 is cut to 20x20")});
}

}  // namespace
