/*
 * Checks the text a spreadsheet format code gives a double, and which codes count as dates or
 * times. Tables pair a value and a code with the expected result, and a loop passes each row to
 * the function under test; single facts are checked by direct calls. The decimal point is an
 * argument of each number call, so a row can pin the same value under two separators. The tests
 * share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "office/sheetread_numfmt.h"
#include "support/printers.h"

using namespace office::sheetread;

namespace {

struct FormatCase {
  double value;
  const char* code;
  // The code itself keeps '.' and ',' whatever this holds. Only the output changes, grouping
  // included: with ',' the thousands are parted by U+00A0 instead of a comma.
  char point;
  const char* shown;
};

TEST(SheetReadNumberFormat, NumbersShowAsTheirCodeSays) {
  // Scaling comes before rounding: 0.125 under "0%" becomes 12.5, then "13%". Each trailing comma
  // divides by 1000, so two turn 1500000 into 1.5.
  const FormatCase cases[] = {
      {8.5, "0.00", '.', "8.50"},
      {8.5, "0.00", ',', "8,50"},
      {8.125, "0.00", '.', "8.13"},  // halves away from zero, like the spreadsheet
      {-8.125, "0.00", '.', "-8.13"},
      {2.005, "0.00", '.', "2.01"},  // the decimal text counts, not its binary form
      {0.5, "#.00", '.', ".50"},
      {3, "0", '.', "3"},
      {2.5, "0", '.', "3"},
      {-0.001, "0.00", '.', "0.00"},  // no "-0.00"
      {7, "000", '.', "007"},
      {1234567.891, "#,##0.00", '.', "1,234,567.89"},
      {1234567.891, "#,##0.00", ',', "1\u00A0234\u00A0567,89"},
      {999, "#,##0", '.', "999"},
      {0.125, "0%", '.', "13%"},
      {0.125, "0.0%", ',', "12,5%"},
      {1.5, "0.0#", '.', "1.5"},
      {1.555, "0.0#", '.', "1.56"},
      {12345, "0.00E+00", '.', "1.23E+04"},
      {0.00012, "0.00E+00", '.', "1.20E-04"},
      {5, "0\" баллов\"", '.', "5 баллов"},
      {-5, "0;(0)", '.', "(5)"},
      {0, "0;-0;\"ноль\"", '.', "ноль"},
      {1500000, "0.0,,\" млн\"", '.', "1.5 млн"},
      {42, "[Red]0.0", '.', "42.0"},
      {42, "[$-419]0", '.', "42"},
      {3.5, "General", '.', "3.5"},
      {3.5, "# ?/?", '.', "3.5"},  // fractions fall back to General
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.code), QChar(c.point)),
              QString::fromUtf8(c.shown))
        << c.code << " " << c.value;
}

// Codes no one types, as a damaged or hostile file may hold them: a number
// they would take past any double shows the error "#NUM!", and a code
// longer than any file holds shows General.
TEST(SheetReadNumberFormat, CodesPastWhatADoubleShows) {
  // Each sign multiplies by 100, so 170 of them mean 10^340, past the largest double of about
  // 1.8e308. With 150 signs the factor is 10^300, and 5e-300 comes back to 5. Zero stays zero
  // under any factor.
  const QString percents(170, u'%');
  const struct {
    double value;
    QString code;
    QString shown;
  } cases[] = {
      {0.5, u'0' + percents, QStringLiteral("#NUM!")},
      {0.5, QStringLiteral("0.00E+00") + percents, QStringLiteral("#NUM!")},
      {-0.5, u'0' + percents, QStringLiteral("#NUM!")},
      {0, u'0' + percents, u'0' + percents},
      {5e-300, u'0' + QString(150, u'%'), QStringLiteral("5") + QString(150, u'%')},
      {1, QString(400, u'0') + QStringLiteral("E+0"), QStringLiteral("#NUM!")},
      {5, QString(NumberFormat::kMaxCodeChars + 1, u'0'), QStringLiteral("5")},
      {5, QString(1000, u'0'), QString(999, u'0') + u'5'},
  };
  // The codes run to a thousand characters and more, so a failure prints just the first 20.
  for (const auto& c : cases)
    EXPECT_EQ(formatNumber(c.value, c.code, u'.'), c.shown) << c.code.left(20).toStdString();
}

TEST(SheetReadNumberFormat, GeneralKeepsFifteenDigits) {
  // The sum is 0.30000000000000004 as a double; the fifteenth digit is where the tail drops off.
  EXPECT_EQ(generalNumber(0.1 + 0.2, u'.'), "0.3");
  EXPECT_EQ(generalNumber(2010, u'.'), "2010");
  EXPECT_EQ(generalNumber(8.5, u','), "8,5");
  EXPECT_EQ(generalNumber(-0.0, u'.'), "0");
  EXPECT_EQ(generalNumber(1e20, u'.'), "1E+20");
  // Fifteen integer digits still fit without an exponent, unlike 1e20 above.
  EXPECT_EQ(generalNumber(123456789012345.0, u'.'), "123456789012345");
}

TEST(SheetReadNumberFormat, DateCodesAreRecognised) {
  struct Case {
    const char* code;
    // "mm" depends on its neighbours: months in "dd.mm.yyyy", minutes in "mm:ss".
    bool date, time, seconds;
  } cases[] = {
      {"dd.mm.yyyy", true, false, false},
      {"d mmmm yyyy", true, false, false},
      {"[$-419]d mmm yy", true, false, false},
      {"h:mm", false, true, false},
      {"mm:ss", false, true, true},
      {"dd.mm.yyyy hh:mm:ss", true, true, true},
      {"[h]:mm", false, true, false},
      {"0.00", false, false, false},
      {"General", false, false, false},
      {"#,##0\" дней\"", false, false, false},  // letters in quotes are text
      {"0.00\\h", false, false, false},
      {"[Red]0", false, false, false},
  };
  for (const auto& c : cases) {
    const DateParts p = dateParts(QString::fromUtf8(c.code));
    EXPECT_EQ(p.date, c.date) << c.code;
    EXPECT_EQ(p.time, c.time) << c.code;
    EXPECT_EQ(p.seconds, c.seconds) << c.code;
  }
  EXPECT_TRUE(isDateFormat(builtinFormat(14)));
  EXPECT_FALSE(isDateFormat(builtinFormat(4)));
}

TEST(SheetReadNumberFormat, DayCountsAndDateTexts) {
  EXPECT_EQ(serialOf(1899, 12, 30), 0);
  EXPECT_EQ(serialOf(2010, 5, 12), 40310);
  // The fraction is the part of the day: 0.75 of 24 hours is 18:00.
  EXPECT_EQ(dateTimeOf(40310.75), QDateTime(QDate(2010, 5, 12), QTime(18, 0)));
  EXPECT_EQ(dateText(40310.75, true, true, false), "12.05.2010 18:00");
  EXPECT_EQ(dateText(40310, true, false, false), "12.05.2010");
  // The value is 0.6 s past noon, so cutting instead of rounding would give "12:00:00".
  EXPECT_EQ(dateText(0.5 + 1.0 / 86400 * 0.6, false, true, true),
            "12:00:01");                                         // rounds to the second
  // 1.25 days are 30 hours; the last flag keeps them from wrapping at 24.
  EXPECT_EQ(dateText(1.25, false, true, false, true), "30:00");  // elapsed hours
}

}  // namespace
