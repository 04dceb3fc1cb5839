// The progress window: the percent rule as a plain function, and the real
// window driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "documents/dialogs/frmwait.h"
#include "platform/twips.h"
#include "support/printers.h"

using documents::frmWait;
using documents::waitPercent;

TEST(WaitPercent, RoundsHalvesToEven) {
  struct Case {
    int k, max, percent;
  };
  const Case cases[] = {{1, 3, 33},
                        {2, 3, 67},
                        {3, 3, 100},
                        {1, 8, 12},
                        {3, 8, 38},
                        {5, 8, 62},
                        {7, 8, 88},
                        {0, 7, 0},
                        {0, 1, 0},
                        {1, 200, 0},
                        {3, 200, 2},
                        // outside the range: the nearest end; no steps at all: one
                        {-1, 5, 0},
                        {9, 5, 100},
                        {0, 0, 0},
                        {1, 0, 100}};
  for (const Case& c : cases) EXPECT_EQ(waitPercent(c.k, c.max), c.percent) << c.k << "/" << c.max;
}

TEST(FrmWait, LayoutAndStepsOfARun) {
  frmWait::unload();
  ASSERT_EQ(frmWait::loaded(), nullptr);
  frmWait& w = frmWait::get();
  EXPECT_EQ(w.size(), QSize(platform::twips(5010), platform::twips(2160)));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);  // no title bar, no close button
  EXPECT_EQ(w.Frame1->title(), "Формирование документа");
  EXPECT_EQ(w.Label1->text(), "Пожалуйста, подождите, документ формируется...");
  EXPECT_EQ(w.Label3->text(), "Документ");
  EXPECT_EQ(w.Label2->text(), "0%");
  EXPECT_EQ(w.ProgressBar1->maximum(), 100);
  EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(w.Label3->palette().color(QPalette::WindowText), QColor(128, 0, 0));

  w.start("Стартовый протокол");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Label3->text(), "Стартовый протокол");
  w.setRange(8);
  for (int k : {1, 3, 5, 7}) {
    w.setStep(k);
    EXPECT_EQ(w.ProgressBar1->value(), k);
  }
  EXPECT_EQ(w.Label2->text(), "88%");
  w.setStep(3);
  EXPECT_EQ(w.Label2->text(), "38%");

  // The indicator moves while events run (a conversion, a wait).
  EXPECT_TRUE(w.Animation1->running());
  const int before = w.Animation1->frame();
  QTest::qWait(250);
  EXPECT_NE(w.Animation1->frame(), before);

  // Unloading twice is harmless; the next load starts from the layout.
  frmWait::unload();
  frmWait::unload();
  EXPECT_EQ(frmWait::loaded(), nullptr);
  frmWait& again = frmWait::get();
  again.showWait();
  EXPECT_EQ(again.Label3->text(), "Документ");
  EXPECT_EQ(again.Label2->text(), "0%");
  EXPECT_EQ(again.ProgressBar1->value(), 0);
  EXPECT_EQ(again.Animation1->frame(), 0);
  frmWait::unload();
}

TEST(FrmWait, ScopeUnloadsAlsoWhenTheWriterFails) {
  try {
    documents::WaitScope wait("Выгрузка в Excel");
    ASSERT_NE(frmWait::loaded(), nullptr);
    EXPECT_EQ(wait->Label3->text(), "Выгрузка в Excel");
    wait->setRange(0);  // an empty job still has a range
    wait->setStep(0);
    EXPECT_EQ(wait->Label2->text(), "0%");
    throw std::runtime_error("step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(frmWait::loaded(), nullptr);
}
