/*
 * Checks the settings store and the colour values kept in it. Each fixture test writes to an ini
 * file in its own temporary folder, so it starts with no keys and leaves the real settings alone.
 * Values are stored as text and turned into typed values on reading, which is where defaults,
 * locale and unreadable input matter.
 */
#include <gtest/gtest.h>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/colors.h"
#include "platform/settings.h"
#include "support/printers.h"

using namespace platform;
namespace s = platform::settings;

namespace {

// Each test works on a fresh store file.
class Settings : public ::testing::Test {
 protected:
  // Remembers the store in use before switching, so that `TearDown` can give it back. The path is
  // a process-wide setting.
  void SetUp() override {
    saved_ = s::storeFile();
    s::setStoreFile(dir_.filePath(QStringLiteral("s.ini")));
  }
  void TearDown() override { s::setStoreFile(saved_); }
  QTemporaryDir dir_;
  QString saved_;
};

}  // namespace

TEST_F(Settings, MissingKeysReadAsTheirDefaults) {
  EXPECT_EQ(s::read("WinState", QStringLiteral("0")), QStringLiteral("0"));
  EXPECT_EQ(s::readInt("ShowAdvice", 0), 0);
  EXPECT_DOUBLE_EQ(s::readNumber("MainWidth", 19200), 19200);
  EXPECT_TRUE(s::readBool("ListGreedLines", true));
  // A system colour is the top bit of a signed 32-bit value plus an index: -2147483648 + 8 is
  // -2147483640.
  EXPECT_EQ(s::readColor("tvForeColor", sysColor(kColorWindowText)), -2147483640);
  EXPECT_EQ(s::readList("ColPos", QStringLiteral("3|4|8"), QLatin1Char('|')),
            (QStringList{"3", "4", "8"}));
  EXPECT_FALSE(s::contains("WinState"));
}

TEST_F(Settings, KeysIgnoreLetterCase) {
  s::write("TreeFontName", QStringLiteral("Arial"));
  EXPECT_EQ(s::read("treefontname"), QStringLiteral("Arial"));
  s::write("TREEFONTNAME", QStringLiteral("Tahoma"));
  EXPECT_EQ(s::read("TreeFontName"), QStringLiteral("Tahoma"));
  // One value, not two.
  QSettings raw(s::storeFile(), QSettings::IniFormat);
  // Reads the file past the settings functions, since a second key differing only in case would
  // not show through them.
  raw.beginGroup(QStringLiteral("Settings"));
  EXPECT_EQ(raw.childKeys().size(), 1);
}

TEST_F(Settings, ValuesAreTextInTheirForms) {
  s::writeBool("TreeFontBold", true);
  s::writeInt("TreeIml", 2);
  s::writeColor("ListBackColor", sysColor(kColorWindow));
  s::writeList("ColWidth", {"2000", "600"}, QLatin1Char('|'));
  EXPECT_EQ(s::read("TreeFontBold"), QStringLiteral("True"));
  EXPECT_EQ(s::read("TreeIml"), QStringLiteral("2"));
  EXPECT_EQ(s::read("ListBackColor"), QStringLiteral("-2147483643"));
  EXPECT_EQ(s::read("ColWidth"), QStringLiteral("2000|600"));
  EXPECT_TRUE(s::readBool("TreeFontBold", false));
  EXPECT_EQ(s::readColor("ListBackColor", 0), sysColor(kColorWindow));
}

TEST_F(Settings, FractionsRoundTripUnderACommaLocale) {
  const QLocale saved;
  // German uses a decimal comma, so a number written by locale would come out as "9,75".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  s::writeNumber("TreeFontSize", 9.75);
  EXPECT_EQ(s::read("TreeFontSize"), QStringLiteral("9.75"));
  EXPECT_DOUBLE_EQ(s::readNumber("TreeFontSize", 8), 9.75);
  // A value written by hand with a comma reads the same.
  s::write("ListFontSize", QStringLiteral("10,5"));
  EXPECT_DOUBLE_EQ(s::readNumber("ListFontSize", 8), 10.5);
  QLocale::setDefault(saved);
}

TEST_F(Settings, UnreadableTextsThrow) {
  s::write("TreeIml", QStringLiteral("x1"));
  // Present but unreadable text throws instead of falling back: the default is for missing keys
  // only.
  EXPECT_THROW(s::readInt("TreeIml", 1), SettingsError);
  s::write("TreeFontBold", QStringLiteral("maybe"));
  EXPECT_THROW(s::readBool("TreeFontBold", false), SettingsError);
  s::write("MainLeft", QStringLiteral("left"));
  EXPECT_THROW(s::readNumber("MainLeft", 1000), SettingsError);
  // A fraction in a whole-number key is rounded, not refused.
  s::write("MainTop", QStringLiteral("1000.5"));
  // 1000.5 lies exactly between two whole numbers and goes to the even one, 1000.
  EXPECT_EQ(s::readInt("MainTop", 0), 1000);
}

TEST_F(Settings, ApplicationsDoNotShareValues) {
  const QString savedApp = s::applicationName();
  // Drops the fixture's fixed path so that the file follows the application name. The
  // configuration folder is pointed at the temporary one to keep the user's own out of it.
  s::setStoreFile(QString());
  qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
  s::setApplicationName(QStringLiteral("Tarvex Organizer 2022"));
  const QString mainFile = s::storeFile();
  s::setApplicationName(QStringLiteral("Pellory"));
  EXPECT_NE(s::storeFile(), mainFile);
  s::setApplicationName(savedApp);
}

TEST(Colors, ValuesAndSystemColours) {
  EXPECT_EQ(rgbValue(255, 0, 0), 255);
  // Red sits in the lowest byte and blue in the third, so pure blue is 0xFF0000, the reverse of
  // the usual web order.
  EXPECT_EQ(rgbValue(0, 0, 255), 0xFF0000);
  EXPECT_EQ(toQColor(rgbValue(10, 20, 30)), QColor(10, 20, 30));
  EXPECT_EQ(fromQColor(QColor(10, 20, 30)), rgbValue(10, 20, 30));
  EXPECT_TRUE(isSysColor(sysColor(kColorWindowText)));
  // White fills all three colour bytes but leaves the top bit clear, so it is not taken for a
  // system colour.
  EXPECT_FALSE(isSysColor(rgbValue(255, 255, 255)));
  EXPECT_TRUE(toQColor(sysColor(kColorWindow)).isValid());
}
