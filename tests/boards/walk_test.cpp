#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeWidget>

#include <QFontMetricsF>
#include <QLabel>

#include "app/frmmain.h"
#include "boards/board.h"
#include "core/popuphost.h"
#include "platform/numbers.h"
#include "realprogram.h"
#include "support/builder.h"
#include "support/click.h"
#include "support/shots.h"
#include "tree/participantlist.h"

namespace {

QString S(const char* t) { return QString::fromUtf8(t); }

}  // namespace

// In the real program: judging started from the menu, a gymnast clicked,
// the board switch clicked; marks typed into the panel reach the board with
// the refresh button; the switch clicked again unloads the board, and Esc on
// the board turns the switch off.
TEST(BoardsInTheProgram, ATypedMarkReachesTheBoard) {
  QString group, anna;
  RealProgram p([&](data::Database& db) {
    support::Builder b(db);
    const auto day = b.event(S("Кубок")).day(S("1-й день"));
    const auto g = day.group(S("Юниорки"), support::Sport::Rhythmic, {{"FLOW_MAX_D", 10}});
    anna = g.flow(S("Поток 1"))
               .girl(S("Анна Петрова"), 1,
                     {{"GIRL_CITY", S("Вельск")}, {"GIRL_V1", 1}, {"GIRL_V2", 3}})
               .key;
    group = g.key;
  });
  ASSERT_TRUE(p.started());
  app::frmMain& w = p.main();
  w.resize(1366, 740);
  w.action(QStringLiteral("Start"))->trigger();
  QCoreApplication::processEvents();
  p.clickNode(group);
  QTreeWidget* list = w.lvListView;
  ASSERT_EQ(list->topLevelItemCount(), 1);
  const QRect r = list->visualItemRect(list->topLevelItem(0));
  support::clickAt(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                   QPoint(list->viewport()->width() / 2, r.center().y()));
  QCoreApplication::processEvents();

  auto* boardSwitch = w.findChild<QCheckBox*>(QStringLiteral("Check5"));
  auto* refresh = w.findChild<QPushButton*>(QStringLiteral("Command3"));
  ASSERT_TRUE(boardSwitch && refresh);
  // The switch has no caption: the user clicks its box.
  QStyleOptionButton box;
  box.initFrom(boardSwitch);
  const QPoint onBox = boardSwitch->style()
                           ->subElementRect(QStyle::SE_CheckBoxIndicator, &box, boardSwitch)
                           .center();
  auto toggle = [&] {
    support::clickAt(boardSwitch, Qt::LeftButton, Qt::NoModifier, onBox);
    QCoreApplication::processEvents();
  };
  ASSERT_TRUE(boardSwitch->isVisible() && boardSwitch->isEnabled());
  EXPECT_FALSE(refresh->isVisible());
  toggle();
  boards::Board* b = boards::board(boards::Kind::NEW);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  // The offscreen platform has one screen: the notice, then the whole screen.
  ASSERT_EQ(p.dialogs.messages().size(), 1);
  EXPECT_TRUE(p.dialogs.messages()[0].startsWith(S("Второй экран не обнаружен")));
  EXPECT_TRUE(refresh->isVisible());
  EXPECT_EQ(b->model.scene[S("Label1(0)")].text, S("Анна Петрова"));
  EXPECT_EQ(b->model.scene[S("Label1(1)")].text, S("Вельск"));
  EXPECT_EQ(b->model.scene[S("Label1(11)")].text, S("Кубок"));
  EXPECT_FALSE(b->model.scene[S("Picture1")].visible);  // no scored row yet

  // A click on the main window activates it on a desktop; the offscreen
  // platform leaves the board active, so the test does what the click would.
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  QCoreApplication::processEvents();

  // The rope's row: D1 D2, A1 A2, E1 E2 and the penalty, typed as the secretary does.
  auto cell = [&](const char* array, int i) {
    return w.findChild<QLineEdit*>(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i));
  };
  const std::pair<std::pair<const char*, int>, const char*> typed[] = {
      {{"Text1", 5}, "45"}, {{"Text1", 6}, "43"}, {{"Text8", 5}, "03"}, {{"Text8", 6}, "04"},
      {{"Text2", 5}, "05"}, {{"Text2", 6}, "05"}, {{"Text6", 1}, "03"}};
  for (const auto& [at, text] : typed) {
    QLineEdit* c = cell(at.first, at.second);
    ASSERT_TRUE(c && c->isVisible()) << at.first << at.second;
    support::clickAt(c, Qt::LeftButton, Qt::NoModifier, c->rect().center());
    QTest::keyClicks(c, QString::fromLatin1(text));
    QTest::keyClick(c, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  // Nothing refreshes the board but its button.
  EXPECT_FALSE(b->model.scene[S("Picture1")].visible);
  support::clickAt(refresh, Qt::LeftButton);
  ASSERT_EQ(boards::board(boards::Kind::NEW), b);
  const boards::Scene& s = b->model.scene;
  EXPECT_TRUE(s.find(S("Picture1"))->visible);
  EXPECT_EQ(s.find(S("Label4(0)"))->text, S("4.50"));  // D1
  EXPECT_EQ(s.find(S("Label5(0)"))->text, S("4.30"));  // D2
  EXPECT_EQ(s.find(S("Label9(0)"))->text, S("0.30"));  // penalty
  // 4.5 + 4.3 + (10 - 0.35) + (10 - 0.5) - 0.3
  EXPECT_EQ(platform::commaToDot(s.find(S("Label10(0)"))->text), S("27.650"));
  EXPECT_EQ(platform::commaToDot(s.find(S("Label1(7)"))->text), S("27.650"));  // the total
  EXPECT_FALSE(s.find(S("Label3(1)"))->visible);  // one scored row only
  support::shot(*b, QStringLiteral("board_rhythmic"));

  // The switch clicked off unloads the board and hides the refresh button.
  toggle();
  EXPECT_FALSE(boardSwitch->isChecked());
  EXPECT_FALSE(boards::board(boards::Kind::NEW));
  EXPECT_FALSE(refresh->isVisible());
  // On again; Esc on the board closes it and turns the switch off.
  toggle();
  b = boards::board(boards::Kind::NEW);
  ASSERT_TRUE(b);
  QTest::keyClick(b, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(boards::board(boards::Kind::NEW));
  EXPECT_FALSE(boardSwitch->isChecked());
  EXPECT_FALSE(refresh->isVisible());
  p.close();
}

namespace {

// Where a board's text is drawn on a window of `size`, as its painting lays it
// out: from the top of its capitals to the bottom of its descenders.
QRectF drawnText(const boards::Board& b, const QString& name, QSize size) {
  const boards::Scene& s = b.model.scene;
  const boards::Item& it = *s.find(name);
  const QSizeF d = boards::designSize(b.kind());
  const double k =
      boards::fitTo(size.width(), size.height(), d.width(), d.height()).pixelsPerTwip();
  const QRectF box = s.absBox(it);
  const QRectF inner = QRectF(box.left() * k, box.top() * k, box.width() * k, box.height() * k)
                           .adjusted(2, 0, -2, 0);
  QFont f(it.font.startsWith(QLatin1Char('@')) ? it.font.mid(1) : it.font);
  f.setBold(it.bold);
  f.setItalic(it.italic);
  f.setPixelSize(
      boards::fitPixelSize(it.text, f, it.pt * 20 * k, inner.width(), inner.height(), it.wrap));
  const QFontMetricsF fm(f);
  QRectF r = fm.boundingRect(inner, it.align | (it.wrap ? Qt::TextWordWrap : 0), it.text);
  r.setTop(r.top() + fm.ascent() - fm.capHeight());
  return r;
}

struct BoardsProgram : ::testing::Test {
  QString kata1, kata2, kataEntry2, aerFlow, aerEntry, rg, rgEntry;
  std::unique_ptr<RealProgram> p;
  QCheckBox* boardSwitch = nullptr;
  QPushButton* refresh = nullptr;

  void SetUp() override {
    p = std::make_unique<RealProgram>([this](data::Database& db) {
      support::Builder b(db);
      const auto day =
          b.event(S("Открытое первенство города по каратэ и художественной гимнастике"))
              .day(S("1-й день"));
      auto kata = [&](const char* name, const char* kataName, const char* who, double score) {
        const auto g = day.group(
            S(name), support::Sport::Kata,
            {{"FLOW_KAT_EX", 3}, {"FLOW_KAT_NAME", S(name)}, {"FLOW_KAT_KATA_NAME1", S(kataName)}});
        const auto e = g.flow(S("Поток 1")).girl(S(who), 1, {{"GIRL_KAT_1_RES", score}});
        return std::pair{g.key, e.key};
      };
      kata1 = kata("Дети 10-11 лет", "Хэйан Шодан", "Иван Смирнов", 17.0).first;
      std::tie(kata2, kataEntry2) = kata("Взрослые", "Канку Дай", "Олег Орлов", 18.5);
      const auto a =
          day.group(S("Аэробика ИМ"), support::Sport::Aerobics,
                    {{"FLOW_AER_CAT", 0}, {"FLOW_FULLNAME", S("09:00-10:00 Группа: Аэробика ИМ")}});
      const auto af = a.flow(S("Поток 1"));
      aerEntry = af.girl(S("Анна Сидорова"), 7, {{"GIRL_AER", true}}).key;
      aerFlow = af.key;
      const auto r = day.group(S("Юниорки"));
      rgEntry = r.flow(S("Поток 1")).girl(S("Вера"), 1, {{"GIRL_V1", 2}}).key;
      rg = r.key;
    });
    ASSERT_TRUE(p->started());
    p->main().resize(1366, 740);
    p->main().action(QStringLiteral("Start"))->trigger();
    QCoreApplication::processEvents();
    boardSwitch = p->main().findChild<QCheckBox*>(QStringLiteral("Check5"));
    refresh = p->main().findChild<QPushButton*>(QStringLiteral("Command3"));
    ASSERT_TRUE(boardSwitch && refresh);
  }
  void TearDown() override { p->close(); }
  void clickEntry(const QString& key) { ASSERT_TRUE(p->clickListRow(key)) << key.toStdString(); }
  void toggle() {
    QStyleOptionButton box;
    box.initFrom(boardSwitch);
    support::clickAt(boardSwitch, Qt::LeftButton, Qt::NoModifier,
                     boardSwitch->style()
                         ->subElementRect(QStyle::SE_CheckBoxIndicator, &box, boardSwitch)
                         .center());
    QCoreApplication::processEvents();
    p->main().activateWindow();
    QApplication::setActiveWindow(&p->main());
  }
  QString text(boards::Kind k, const char* item) {
    boards::Board* b = boards::board(k);
    return b ? b->model.scene[S(item)].text : QStringLiteral("<no board>");
  }
  // The board at both screen sizes: `check` runs on each, a picture is taken.
  void shots(boards::Board& b, const QString& name, const std::function<void(QSize)>& check = {}) {
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768)}) {
      b.showNormal();
      b.resize(size);
      QCoreApplication::processEvents();
      if (check) check(size);
      support::shot(b, QStringLiteral("%1_%2").arg(name).arg(size.width()));
    }
  }
};

}  // namespace

// The kata board opened on one group shows the next group's name, kata and
// ranking once that group is selected and the board refreshed; its event
// name stands at the top of its box, clear of the group and kata lines.
TEST_F(BoardsProgram, KataBoardFollowsTheSelectedGroup) {
  p->clickNode(kata1);
  toggle();
  ASSERT_TRUE(boards::board(boards::Kind::KAT));
  EXPECT_EQ(text(boards::Kind::KAT, "Label1(3)"), S("Дети 10-11 лет"));
  EXPECT_EQ(text(boards::Kind::KAT, "Label4(0)"), S("1.  Иван Смирнов"));
  p->clickNode(kata2);
  clickEntry(kataEntry2);
  support::clickAt(refresh, Qt::LeftButton);
  boards::Board* b = boards::board(boards::Kind::KAT);
  ASSERT_TRUE(b);
  EXPECT_EQ(text(boards::Kind::KAT, "Label1(3)"), S("Взрослые"));
  EXPECT_EQ(text(boards::Kind::KAT, "Label1(4)"), S("Ката: Канку Дай"));
  EXPECT_EQ(text(boards::Kind::KAT, "Label4(0)"), S("1.  Олег Орлов"));
  EXPECT_EQ(text(boards::Kind::KAT, "Label6(0)"), S("18.5"));
  EXPECT_TRUE(b->model.scene[S("Picture5")].visible);  // the current performer's mark
  // At both screen sizes, as the pictures show.
  shots(*b, QStringLiteral("board_kata"), [&](QSize size) {
    const QRectF event = drawnText(*b, S("Label1(5)"), size);
    for (const char* line : {"Label1(3)", "Label1(4)"})
      EXPECT_LE(event.bottom(), drawnText(*b, S(line), size).top()) << line << size.width();
  });
}

// With a flow selected the aerobics board's group line names the group.
TEST_F(BoardsProgram, AerobicsBoardGroupLineWithAFlowSelected) {
  p->clickNode(aerFlow);
  clickEntry(aerEntry);
  toggle();
  boards::Board* b = boards::board(boards::Kind::AER);
  ASSERT_TRUE(b);
  EXPECT_EQ(text(boards::Kind::AER, "Label1(30)"), S("Аэробика ИМ (1)"));
  EXPECT_EQ(text(boards::Kind::AER, "Label1(38)"), S("7"));
  shots(*b, QStringLiteral("board_aerobics"));
}

// The rhythmic board shows the picture of the current apparatus (the hoop,
// the entry's only apparatus) as the popup host holds it.
TEST_F(BoardsProgram, RhythmicBoardShowsTheApparatusPicture) {
  p->clickNode(rg);
  clickEntry(rgEntry);
  toggle();
  boards::Board* b = boards::board(boards::Kind::NEW);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->model.apparatusRow, 2);
  QImage shown;
  ASSERT_TRUE(shown.loadFromData(b->model.scene[S("Image1")].picture));
  const QPixmap* hoop = core::popupHost()->Picture7(9);
  ASSERT_TRUE(hoop);
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
            hoop->toImage().convertToFormat(QImage::Format_ARGB32));
  shots(*b, QStringLiteral("board_rhythmic_picture"));
  // Its appearance dialog previews the picture and the marks table.
  boards::AppearanceDialog dlg(*b);
  dlg.show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(dlg.Image1 && dlg.Image3);
  EXPECT_TRUE(dlg.Image3->isVisible());
  EXPECT_FALSE(dlg.Image1->pixmap().isNull());
  QLabel* sample = dlg.findChild<QLabel*>(QStringLiteral("Label3(3)"));
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->text(), S("9.400"));
  support::shot(dlg, QStringLiteral("board_rhythmic_dialog"));
}
