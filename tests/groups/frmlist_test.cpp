#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "support/fakemain.h"

#include "core/mainstate.h"
#include "groups/frmlist.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "support/shots.h"

using namespace groups;
using platform::Answer;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct FrmListTest : ::testing::Test {
  platform::ScriptedDialogs dialogs;
  QTemporaryDir dir;
  QString oldStore;
  std::unique_ptr<TreeFakeMain> main;
  void SetUp() override {
    oldStore = platform::settings::storeFile();
    platform::settings::setStoreFile(dir.filePath("s.ini"));
    core::state() = core::MainState{};
    main = std::make_unique<TreeFakeMain>();
  }
  void TearDown() override {
    main.reset();
    platform::settings::setStoreFile(oldStore);
  }
};

int shownSeconds(const frmList& w) {
  int shown = -1;
  for (int i = 0; i < 9; ++i)
    if (!w.FrameSec[size_t(i)]->isHidden()) {
      EXPECT_EQ(shown, -1) << "two seconds frames shown";
      shown = i;
    }
  return shown;
}

TEST_F(FrmListTest, OpensWithSavedDefaultsAndBrokenOnesFallBack) {
  platform::settings::write("INDsec", "95");
  platform::settings::write("sfNum", "abc");
  platform::settings::write("sfMin", "5");
  frmList w;
  EXPECT_EQ(w.windowTitle(), S("Создание групп и потоков"));
  EXPECT_EQ(w.SecBox[0]->text(), "95");
  EXPECT_EQ(w.SecBox[7]->text(), "180");
  EXPECT_EQ(w.Text6[0]->text(), "8");
  EXPECT_EQ(w.Text6[1]->text(), "5");
  EXPECT_EQ(w.ListView2->count(), 23);
  EXPECT_EQ(w.Label9->text(), "0");
  EXPECT_EQ(w.Combo1->count(), 17);
  EXPECT_EQ(w.discipline(), 1);
  EXPECT_EQ(shownSeconds(w), 0);
}

TEST_F(FrmListTest, DisciplineSwitchShowsItsPanelAndSeconds) {
  frmList w;
  struct Case {
    int item;
    int seconds;
    QGroupBox* frmList::*panel;
    int members;
  };
  const Case cases[] = {
      {1, 0, nullptr, 1},
      {2, 1, nullptr, 9},
      {3, 2, &frmList::FrameOFP, 1},
      {4, 3, &frmList::FrameEST, 15},
      {5, 5, &frmList::FrameAER, 1},
      {6, 6, nullptr, 1},
      {7, 7, &frmList::FrameKAT, 3},
      {8, 8, &frmList::FrameART, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    w.ImageCombo2->setCurrentIndex(c.item - 1);
    w.ImageCombo2_Click();
    EXPECT_EQ(shownSeconds(w), c.seconds);
    for (QGroupBox* p : {w.FrameOFP, w.FrameEST, w.FrameAER, w.FrameKAT, w.FrameART})
      EXPECT_EQ(!p->isHidden(), c.panel && p == w.*(c.panel)) << p->objectName().toStdString();
    EXPECT_EQ(!w.FrameOrder->isHidden(), c.item == 1 || c.item == 2 || c.item == 6);
    EXPECT_EQ(w.memberSlots(), c.members);
    support::shot(w, QStringLiteral("builder-%1").arg(c.item));
  }
  EXPECT_EQ(w.Panel[4]->text(), S("Количество команд:"));
  EXPECT_EQ(w.ListView1->headerItem()->text(7), S("Команда"));
  w.Check7->setChecked(true);
  w.ImageCombo2->setCurrentIndex(3);
  w.ImageCombo2_Click();
  EXPECT_EQ(shownSeconds(w), 4);
  EXPECT_EQ(w.Panel[4]->text(), S("Количество потоков:"));
}

TEST_F(FrmListTest, ListSplitsIntoFlowsAndTheCloseQuestion) {
  frmList w;
  w.UpDown1[0]->setValue(3);
  w.UpDown1[1]->setValue(1);
  for (const char* n : {"A", "B", "C", "D"}) {
    BuilderRow r;
    r.name = n;
    w.list().add(r);
  }
  w.CalcLabels();
  ASSERT_EQ(w.ListView1->topLevelItemCount(), 4);
  EXPECT_EQ(w.ListView1->topLevelItem(3)->text(7), "2");
  // Three of 120 s from 09:00: six minutes, rounded to five.
  EXPECT_EQ(w.ListView1->topLevelItem(0)->text(8), "09:00 - 09:05");
  EXPECT_EQ(w.ListView1->topLevelItem(3)->text(8), "09:05 - 09:10");

  w.selectRow(2);
  dialogs.answer(Answer::Yes);
  w.mnuDel_Click();
  EXPECT_EQ(dialogs.shown().back().text, S("Удалить спортсмена \"C\" ?"));
  EXPECT_EQ(w.ListView1->topLevelItem(2)->text(0), "3");
  EXPECT_EQ(w.ListView1->topLevelItem(2)->text(1), "D");

  w.show();
  dialogs.answer(Answer::No);
  EXPECT_FALSE(w.closeStep());
  EXPECT_EQ(dialogs.shown().back().text,
            S("Вы действительно хотите закрыть форму без сохранения?"));
  EXPECT_TRUE(w.isVisible());
  dialogs.answer(Answer::Yes);
  EXPECT_TRUE(w.closeStep());
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FrmListTest, SixteenthTickIsRefused) {
  frmList w;
  for (int i = 0; i < 16; ++i) w.ListView2->item(i)->setCheckState(Qt::Checked);
  EXPECT_EQ(dialogs.shown().back().text, S("Максимальное количество элементов в зачете - 15!"));
  EXPECT_EQ(w.ListView2->item(15)->checkState(), Qt::Unchecked);
  EXPECT_EQ(w.Label9->text(), "15");
}

}  // namespace
