// In the real program: the card button of an entry's card writes the card
// document of the entry's own event and leaves it open, unsaved.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frmmain.h"
#include "core/card.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "opened.h"
#include "participants/frmgirl.h"
#include "platform/shell.h"
#include "realprogram.h"
#include "support/click.h"
#include "support/docxread.h"

using data::Table;

namespace {

// The literals are UTF-8, so Cyrillic text is converted explicitly before it is stored or
// compared.
QString S(const char* s) { return QString::fromUtf8(s); }

TEST(CardDocumentInTheProgram, TheCardButtonOpensTheEntrysCard) {
  QString flowKey;
  // The lambda fills the database for the program to start on. It also sets `flowKey` through the
  // reference capture, so that key may be read only after `p` has been constructed.
  RealProgram p([&](data::Database& db) {
    // Another event first: the card must take its entry's own.
    data::addTreeRow(db, Table::EVENTS, 'R', QString(), {{"EVENT_NAME", S("Первенство")}});
    const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                     {{"EVENT_FULLNAME", S("Кубок")},
                                      {"EVENT_NAME", S("Кубок города")},
                                      {"EVENT_CITY", S("Тверь")},
                                      {"EVENT_START", S("10.05.2026")},
                                      {"EVENT_END", S("11.05.2026")}});
    // Each row is attached under its parent's `fullKey`, so the rows have to be added from the
    // event downwards. The plain `key` is what the tree and list clicks take later.
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g = data::addTreeRow(
        db, Table::FLOWS, 'F', d.fullKey,
        {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Дети")}, {"FLOW_V1", 1}, {"FLOW_V2", 2}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                     {{"GIRL_NAME", S("Анна")},
                      {"GIRL_DOB", "2014"},
                      {"GIRL_V1", 2},
                      {"GIRL_RESULT_V2", 8.35},
                      {"GIRL_POS_V2", 1},
                      {"GIRL_START_N", 1},
                      {"GIRL_PERFORM", true}});
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  p.clickNode(flowKey);
  QTreeWidget* lv = core::mainWindow()->listView();
  ASSERT_EQ(lv->topLevelItemCount(), 1);

  bool seen = false, stayed = false;
  // The card is modal, so the double click below does not return until the card closes. The timer
  // is queued first and fires inside the card's own event loop, which is the only chance to work
  // with it.
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen = true;
    p.dialogs.answer(platform::Answer::Yes);
    support::clickAt(card->Command1[2], Qt::LeftButton);
    // This is read between the two clicks: after the document has been written and before the card
    // is closed.
    stayed = card->isVisible() && card->isModal();
    // Closing the card ends its modal loop; without this the double click would never return.
    support::clickAt(card->Command1[1], Qt::LeftButton);
  });
  QTreeWidgetItem* row = lv->topLevelItem(0);
  // The point is the middle of the first column and of the row, in viewport coordinates, because
  // item views receive their mouse events on the viewport.
  const QPoint at(lv->header()->sectionViewportPosition(0) + lv->header()->sectionSize(0) / 2,
                  lv->visualItemRect(row).center().y());
  support::doubleClickAt(lv->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // If the double click opened no card, the timer is still pending. It runs here, while the locals
  // it captured by reference are alive, and `seen` stays false.
  QCoreApplication::processEvents();
  ASSERT_TRUE(seen) << "the double click opened no card";
  EXPECT_TRUE(stayed);
  // The list must hold the question alone, so neither an error nor a prompt to save appeared while
  // the card was used and closed.
  EXPECT_EQ(p.dialogs.messages(), QStringList{S("Cформировать документ 'Карточка спортсмена'?")});
  EXPECT_EQ(documents::frmWait::loaded(), nullptr);

  const QStringList opened = platform::openedDocuments();
  ASSERT_EQ(opened.size(), 1);
  EXPECT_TRUE(opened[0].endsWith(S("/Карточка Анна.docx"))) << opened[0].toStdString();
  EXPECT_FALSE(opened[0].startsWith(p.dataDir()));
  const support::Docx d = support::readDocx(opened[0]);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  const QStringList texts = d.texts();
  ASSERT_GE(texts.size(), 4);
  // The heading takes EVENT_NAME, "Кубок города", and not EVENT_FULLNAME, "Кубок". The other
  // event, "Первенство", was added first, so a writer that simply took the first event would fail
  // here.
  EXPECT_EQ(texts.mid(0, 4),
            (QStringList{S("Кубок города"), S("10.05.2026 - 11.05.2026"), S("Тверь"), ""}));
  EXPECT_TRUE(texts.contains(S("Анна")));
  EXPECT_TRUE(texts.contains(S("2014")));
  ASSERT_EQ(d.tables().size(), 3u);
  EXPECT_EQ(d.tables()[2]->rows[2][0].text(), S("Скакалка"));
  EXPECT_EQ(d.tables()[2]->rows[2][2].text(), "1");
  // This deletes the folder with the document, so it has to come after the file has been read.
  cardtest::removeOpenedCards();
  p.close();
}

// A kata entry looked at in the score panel, then a new entry added: the
// new entry's card prints no marks, not those the panel holds.
TEST(CardDocumentInTheProgram, ANewKataEntrysCardShowsNoOtherEntrysMarks) {
  QString flowKey, kimKey;
  RealProgram p([&](data::Database& db) {
    const auto ev = data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                                     {{"EVENT_FULLNAME", S("Кубок")}, {"EVENT_NAME", S("Кубок")}});
    const auto d = data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                                    {{"DATE_NAME", S("1-й день")}, {"DATE_N", 1}});
    const auto g = data::addTreeRow(db, Table::FLOWS, 'F', d.fullKey,
                                    {{"FLOW_FULLNAME", S("10:00-11:00 Группа: Ката")},
                                     {"FLOW_KAT", true},
                                     {"FLOW_KAT_TYPE", 0},
                                     {"FLOW_KAT_EX", 2}});
    const auto f = data::addTreeRow(db, Table::SUBFLOWS, 'S', g.fullKey,
                                    {{"SUBFLOW_NAME", "1"}, {"SUBFLOW_FULLNAME", S("Поток 1")}});
    flowKey = f.key;
    // Only round 1 is stored, which is enough to fill the score panel with marks that could leak
    // into another entry's card.
    kimKey = data::addTreeRow(db, Table::GIRLS, 'G', f.fullKey,
                              {{"GIRL_NAME", S("Ким")},
                               {"GIRL_START_N", 1},
                               {"GIRL_PERFORM", true},
                               {"GIRL_KAT", true},
                               {"GIRL_KAT_1_RES_0", 8.5},
                               {"GIRL_KAT_1_RES_1", 8.2},
                               {"GIRL_KAT_1_RES_2", 8.0},
                               {"GIRL_KAT_1_RES_3", 7.9},
                               {"GIRL_KAT_1_RES_4", 8.3}})
                 .key;
  });
  ASSERT_TRUE(p.started());
  platform::clearOpenedDocuments();
  p.clickNode(flowKey);
  // Selecting Kim's row loads the marks into the panel, and the check on the first box below
  // proves it. With an empty panel the test would pass without testing anything.
  ASSERT_TRUE(p.clickListRow(kimKey));
  auto* mark = p.main().findChild<QLineEdit*>(QStringLiteral("Text23(0)"));
  ASSERT_TRUE(mark);
  ASSERT_EQ(mark->text(), "8.5");  // the panel holds Kim's marks

  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* card = core::Card::current<participants::frmGirl>();
    if (!card) return;
    seen = true;
    card->Text1[0]->setText(S("Пак"));
    p.dialogs.answer(platform::Answer::Yes);
    support::clickAt(card->Command1[2], Qt::LeftButton);
    // `reject()` closes the new card without saving and lets `trigger()` return, so the name "Пак"
    // exists only in the card and in the document.
    card->reject();
  });
  QAction* add = core::popupHost()->item(QStringLiteral("mnuAddGirl"));
  ASSERT_TRUE(add);
  // Adding an entry opens its card modally from inside this call, so the timer above must already
  // be queued.
  add->trigger();
  QCoreApplication::processEvents();
  ASSERT_TRUE(seen) << "no card for the new entry";

  const QStringList opened = platform::openedDocuments();
  ASSERT_EQ(opened.size(), 1);
  const support::Docx d = support::readDocx(opened[0]);
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  ASSERT_EQ(d.tables().size(), 3u);
  const auto& r = d.tables()[2]->rows;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0][1].text(), S("Рефери"));
  // Column 0 is skipped because the round labels are printed in any case; the cells to the right
  // of them must be empty in all three rounds.
  for (size_t row = 1; row < 4; ++row)
    for (size_t c = 1; c < r[row].size(); ++c) EXPECT_EQ(r[row][c].text(), "") << row << "," << c;
  EXPECT_TRUE(d.texts().contains(S("Пак")));
  cardtest::removeOpenedCards();
  p.close();
}

}  // namespace
