/*
 * Checks the popup menus the host serves and the pictures drawn for menus, toolbars and lists. The
 * PopupHost tests build an AppFixture first, reach the shared host through core::popupHost() and
 * look items up by object name; procedures replaced on the fixture show where a choice ends up.
 * The Pictures tests render icons to images and compare pixels, so a blank or repeated picture
 * shows as a failure. Only their checks of the protocol pictures need the host.
 */
#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "app/icons.h"
#include "data/database.h"
#include "fixture.h"
#include "pictures/apparatus.h"
#include "tree/icons.h"

using platform::ScriptedDialogs;

namespace {

// Stops at the first pixel that is not fully transparent. An image of size 0 by 0 has no pixels
// and gives false, so a null pixmap fails the same check as a blank one.
bool hasInk(const QImage& img) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) return true;
  return false;
}

}  // namespace

TEST(PopupHost, TwentyPopupsWithTheirItemsAndStartStates) {
  AppFixture f;
  core::PopupHost* host = core::popupHost();
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->popup(20));
  EXPECT_FALSE(host->popup(21));
  EXPECT_EQ(host->popup(3)->actions().size(), 13);
  EXPECT_EQ(host->popup(5)->actions().size(), 22);
  for (const char* n : {"mnuPasteGirl", "mnuPasteBalls", "mnuPasteCell", "mnuPasteAllMarks"})
    EXPECT_FALSE(host->item(n)->isEnabled()) << n;
  EXPECT_FALSE(host->item("mnuCalcD_WA")->isVisible());
  EXPECT_FALSE(host->item("mnuSep3")->isVisible());
  EXPECT_TRUE(host->item("mnuCalcD_WA")->icon().isNull() == false);
  EXPECT_EQ(host->item("mnuAddGirl5")->text(), "Добавьть спортсмена");
  // Every item but the beep switch carries its picture.
  for (int n = 1; n <= 20; ++n)
    for (QAction* a : host->popup(n)->actions())
      if (!a->isSeparator() && a->objectName() != "mnuBeep") {
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
      }
  EXPECT_TRUE(static_cast<QWidget*>(dynamic_cast<app::frmMnuPict*>(host))->isHidden());
}

TEST(PopupHost, ItemsForwardToTheirProcedures) {
  AppFixture f;
  auto* host = dynamic_cast<app::frmMnuPict*>(core::popupHost());
  QStringList log;
  for (const char* n : {"frmFlow.mnuOFP_Click", "frmMain.mnuCalcResults_Click", "frmEventUnload",
                        "frmEvent.mnuAddJ_Click"})
    f.record(n, log);
  // The index in brackets travels on as the procedure's argument: mnuOFP(1) is logged as
  // frmFlow.mnuOFP_Click(1). mnuCalcRes and mnuReculcRes share one procedure, which is why its
  // name stands twice in the expected log.
  host->choose("mnuOFP(1)");
  host->choose("mnuCalcRes");
  host->choose("mnuReculcRes");
  host->choose("mnuUnloadEvent1");
  host->item("mnuAddJ")->trigger();
  EXPECT_EQ(log, (QStringList{"frmFlow.mnuOFP_Click(1)", "frmMain.mnuCalcResults_Click",
                              "frmMain.mnuCalcResults_Click", "frmEventUnload",
                              "frmEvent.mnuAddJ_Click"}));
  // The document commands end silently on an error, the others show it.
  f.set("frmMain.mnuInfo1_Click",
        [] { throw data::DbError(3021, QStringLiteral("Нет текущей записи")); });
  f.set("frmMain.mnuDelEvent_Click",
        [] { throw data::DbError(3021, QStringLiteral("Нет текущей записи")); });
  ScriptedDialogs dialogs;
  host->choose("mnuInfo1");
  EXPECT_TRUE(dialogs.shown().empty());
  host->choose("mnuDelEvent");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].text.contains("3021"));
}

TEST(PopupHost, UnhandledItemsShowDisabledOnlyWhileOpen) {
  AppFixture f;
  core::PopupHost* host = core::popupHost();
  f.set("frmMain.mnuEditTime_Click", [] {});
  QMenu* day = host->popup(3);
  // Both flags start at the opposite of what is expected, so the test fails if the timer's code
  // never runs.
  bool editLive = false, delLive = true;
  // exec() blocks in an event loop of its own, so the probe is queued before it and runs while the
  // menu is open. Closing the menu there is what lets exec() return.
  QTimer::singleShot(0, [&] {
    editLive = host->item("mnuEditTime")->isEnabled();
    delLive = host->item("mnuDelDate")->isEnabled();
    day->close();
  });
  day->exec(QPoint(10, 10));
  EXPECT_TRUE(editLive);
  EXPECT_FALSE(delLive);
  EXPECT_TRUE(host->item("mnuDelDate")->isEnabled());  // the state others see is untouched
}

TEST(PopupHost, BeepSwitchShowsAndStoresTheSetting) {
  AppFixture f;
  f.putTemplate(f.dbFile);
  // Stored before the start, so that the item begins unchecked; each trigger below then flips both
  // the check mark and the stored text.
  platform::settings::write("doBeep", "False");
  auto r = f.start();
  auto* host = dynamic_cast<app::frmMnuPict*>(core::popupHost());
  QAction* beep = host->item("mnuBeep");
  EXPECT_FALSE(beep->isChecked());
  beep->trigger();
  EXPECT_TRUE(beep->isChecked());
  EXPECT_EQ(platform::settings::read("doBeep"), "True");
  beep->trigger();
  EXPECT_EQ(platform::settings::read("doBeep"), "False");
  r.window->close();
}

TEST(Pictures, EveryPictureIsDrawn) {
  auto drawn = [](const QIcon& i) { return hasInk(i.pixmap(16, 16).toImage()); };
  for (int n = 0; n <= 60; ++n) EXPECT_TRUE(drawn(app::icons::popupPicture(n))) << "popup " << n;
  for (int n = 0; n <= 25; ++n) EXPECT_TRUE(drawn(app::icons::menuPicture(n))) << "menu " << n;
  for (int n : {2, 6, 8, 10, 11, 12, 13, 14, 15, 17, 19})
    EXPECT_TRUE(hasInk(app::icons::toolbarPicture(n).pixmap(32, 32).toImage())) << "toolbar " << n;
  // Menu items with different pictures get different images.
  for (int i = 0; i <= 25; ++i)
    for (int j = 0; j < i; ++j)
      EXPECT_NE(app::icons::menuPicture(i).pixmap(16, 16).toImage(),
                app::icons::menuPicture(j).pixmap(16, 16).toImage())
          << "menu " << i << " and " << j;
  const int toolbar[] = {2, 6, 8, 10, 11, 12, 13, 14, 15, 17, 19};
  for (size_t i = 0; i < std::size(toolbar); ++i)
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(app::icons::toolbarPicture(toolbar[i]).pixmap(32, 32).toImage(),
                app::icons::toolbarPicture(toolbar[j]).pixmap(32, 32).toImage())
          << "toolbar " << toolbar[i] << " and " << toolbar[j];
  AppFixture f;
  core::PopupHost* host = core::popupHost();
  // Picture7 has pictures for 7 to 34 only; the numbers just outside give null.
  EXPECT_FALSE(host->Picture7(6));
  EXPECT_FALSE(host->Picture7(35));
  // The protocols' picture bytes, in both programs, are the host's pictures.
  EXPECT_TRUE(pictures::apparatusPng(6).isEmpty());
  EXPECT_TRUE(pictures::apparatusPng(35).isEmpty());
  for (int i = 7; i <= 34; ++i) {
    // Numbers 24 to 27 and 31 to 34 exist at full size but are wholly transparent, so ink is
    // expected for 7 to 23 and 28 to 30 only.
    const bool empty = (i >= 24 && i <= 27) || i >= 31;
    ASSERT_TRUE(host->Picture7(i));
    EXPECT_EQ(host->Picture7(i)->size(), QSize(32, 32));
    EXPECT_EQ(hasInk(host->Picture7(i)->toImage()), !empty) << i;
    // QImage equality fails on differing pixel formats, so both sides are converted to one before
    // comparing.
    EXPECT_EQ(QImage::fromData(pictures::apparatusPng(i)).convertToFormat(QImage::Format_ARGB32),
              host->Picture7(i)->toImage().convertToFormat(QImage::Format_ARGB32))
        << i;
  }
  // A disabled picture is a grey one.
  const QImage off = app::icons::menuPicture(3).pixmap(QSize(16, 16), QIcon::Disabled).toImage();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QColor c = off.pixelColor(x, y);
      // Faint pixels are skipped, since colour read back at low alpha is coarse. For the rest the
      // channel gaps may add up to 6: (100, 103, 101) gives 3 + 2 = 5 and passes, (100, 104, 101)
      // gives 4 + 3 = 7 and fails.
      if (c.alpha() > 40) {
        EXPECT_LE(std::abs(c.red() - c.green()) + std::abs(c.green() - c.blue()), 6);
      }
    }
}

// The shared painter must not make two different meanings look the same.
TEST(Pictures, DifferentMeaningsAreDifferentImages) {
  // Compares each picture with those before it, so a pair is checked once; the number kept beside
  // the image names the pair in the failure message.
  auto distinct = [](const std::vector<std::pair<int, QImage>>& pics, const char* what) {
    for (size_t i = 0; i < pics.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        EXPECT_NE(pics[i].second, pics[j].second)
            << what << " " << pics[i].first << " and " << pics[j].first;
  };
  for (int size : {16, 32}) {
    std::vector<std::pair<int, QImage>> treePics;
    for (int n = 1; n <= tree::kTreePictureCount; ++n)
      treePics.push_back({n, tree::treePicture(n, size).toImage()});
    distinct(treePics, "tree picture");
  }
  std::vector<std::pair<int, QImage>> listPics;
  for (int n = 1; n <= tree::kListPictureCount; ++n)
    listPics.push_back({n, tree::listPicture(n).toImage()});
  distinct(listPics, "list picture");
  // Edit, add and delete of one thing share a base and differ by the badge;
  // the judging button looks different when pressed.
  auto popups = [](std::initializer_list<int> ns) {
    std::vector<std::pair<int, QImage>> v;
    for (int n : ns) v.push_back({n, app::icons::popupPicture(n).pixmap(16, 16).toImage()});
    return v;
  };
  for (auto set :
       {popups({0, 1, 2}), popups({7, 8, 9, 10}), popups({3, 13, 14, 43}), popups({11, 15, 16}),
        popups({12, 18, 19}), popups({17, 20, 24}), popups({26, 27}), popups({36, 38})})
    distinct(set, "popup picture");
  // Compared at 16 pixels here, where less detail survives than at the 32 pixels used in
  // EveryPictureIsDrawn.
  EXPECT_NE(app::icons::toolbarPicture(11).pixmap(16, 16).toImage(),
            app::icons::toolbarPicture(12).pixmap(16, 16).toImage());
}
