/*
 * Points the settings store at a file in a temporary directory, checks what several keys give
 * while nothing is stored, then checks that a written value reads back. The chosen store path
 * outlives the test, so the earlier one is kept and put back at the end.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/settingkeys.h"
#include "platform/settings.h"
#include "support/printers.h"

using namespace core;

TEST(SettingKeys, EmptyStoreGivesTheDefaults) {
  QTemporaryDir dir;
  const QString saved = platform::settings::storeFile();
  platform::settings::setStoreFile(dir.filePath(QStringLiteral("k.ini")));
  EXPECT_EQ(keys::read(keys::WinState), QStringLiteral("0"));
  EXPECT_DOUBLE_EQ(keys::read(keys::MainWidth), 19200);
  EXPECT_DOUBLE_EQ(keys::read(keys::MainHeight), 10665);
  EXPECT_EQ(keys::read(keys::TreeFontName), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(keys::read(keys::tvForeColor), -2147483640);
  EXPECT_EQ(keys::read(keys::ListBackColor), -2147483643);
  EXPECT_TRUE(keys::read(keys::doBeep));
  EXPECT_EQ(keys::read(keys::ColPos).size(), 34);
  EXPECT_EQ(keys::read(keys::ColWidth).size(), 34);
  // ColPos is a permutation of 1..34.
  QList<int> pos;
  for (const QString& p : keys::read(keys::ColPos)) pos << p.toInt();
  std::sort(pos.begin(), pos.end());
  // Once sorted, slot 0 must hold 1 and slot 33 must hold 34, so a repeated or absent position
  // shows.
  for (int i = 0; i < 34; ++i) EXPECT_EQ(pos[i], i + 1);

  keys::write(keys::ShowAdvice, 1);
  EXPECT_EQ(keys::read(keys::ShowAdvice), 1);
  platform::settings::setStoreFile(saved);
}
