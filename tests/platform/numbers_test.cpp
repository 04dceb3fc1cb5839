/*
 * Checks rounding, number parsing, number formatting and twip conversion against fixed expected
 * values. Rounding is table-driven, with each value going through both the half-even and the
 * half-away rule.
 */
#include <gtest/gtest.h>

#include "platform/numbers.h"
#include "platform/twips.h"
#include "support/printers.h"

using namespace platform;

struct RoundCase {
  double x;
  int digits;
  double even;
  double away;
};

class Rounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Rounding, HalfEvenAndHalfAway) {
  const auto& c = GetParam();
  EXPECT_DOUBLE_EQ(roundHalfEven(c.x, c.digits), c.even) << c.x;
  EXPECT_DOUBLE_EQ(roundHalfAway(c.x, c.digits), c.away) << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rounding,
    ::testing::Values(RoundCase{2.5, 0, 2, 3}, RoundCase{3.5, 0, 4, 4}, RoundCase{-2.5, 0, -2, -3},
                      RoundCase{-3.5, 0, -4, -4}, RoundCase{2.4, 0, 2, 2}, RoundCase{2.6, 0, 3, 3},
                      // decimal halves whose binary form is a hair below the half
                      RoundCase{2.675, 2, 2.68, 2.68}, RoundCase{1.005, 2, 1.0, 1.01},
                      RoundCase{8.125, 2, 8.12, 8.13}, RoundCase{0.285, 2, 0.28, 0.29},
                      RoundCase{-0.0049, 2, 0, 0}, RoundCase{12.3449999, 3, 12.345, 12.345},
                      RoundCase{7.0, 3, 7.0, 7.0}));

TEST(Rounding, SinglePrecisionHalves) {
  // 2.675f is 2.67499995..., still a half to the user who typed it.
  EXPECT_FLOAT_EQ(roundHalfEven(2.675f, 2), 2.68f);
  // 8.125 is exact in binary, a true tie: away from zero gives 8.13, the even last digit 8.12.
  EXPECT_FLOAT_EQ(roundHalfAway(8.125f, 2), 8.13f);
  EXPECT_FLOAT_EQ(roundHalfEven(8.125f, 2), 8.12f);
  // Just under the half, so it must go down. Tolerance for inexact halves may not reach this far.
  EXPECT_FLOAT_EQ(roundHalfEven(8.1249f, 2), 8.12f);
}

TEST(Numbers, ParseAcceptsCommaAndRejectsJunk) {
  struct {
    const char* text;
    // An empty optional marks a text that must be refused.
    std::optional<double> v;
  } cases[] = {{"8,5", 8.5},
               {" 8.50 ", 8.5},
               {"-1", -1.0},
               {"+2", 2.0},
               {"1e3", 1000.0},
               {",5", 0.5},
               {"", std::nullopt},
               {"abc", std::nullopt},
               {"1.2.3", std::nullopt},
               {"1 000", std::nullopt},
               {"inf", std::nullopt},
               {"8,5,1", std::nullopt}};
  for (const auto& c : cases) {
    const auto got = parseNumber(QString::fromUtf8(c.text));
    // Asserted before the value is read, since dereferencing an empty optional is undefined.
    ASSERT_EQ(got.has_value(), c.v.has_value()) << c.text;
    if (c.v) {
      EXPECT_DOUBLE_EQ(*got, *c.v) << c.text;
    }
  }
  // Unreadable text yields the caller's fallback.
  EXPECT_DOUBLE_EQ(toNumber(u"x", -7), -7);
  EXPECT_EQ(commaToDot(QStringLiteral("1,5;2,5")), QStringLiteral("1.5;2.5"));
}

TEST(Numbers, FormatIsFixedPointWithDot) {
  EXPECT_EQ(formatFixed(8.5, 2), QStringLiteral("8.50"));
  EXPECT_EQ(formatFixed(2.675, 2), QStringLiteral("2.68"));
  // A negative value that rounds to zero loses its sign.
  EXPECT_EQ(formatFixed(-0.001, 2), QStringLiteral("0.00"));
  EXPECT_EQ(formatFixed(12.0, 0), QStringLiteral("12"));
  // Small numbers are written out in full, without an exponent.
  EXPECT_EQ(formatNumber(0.00001), QStringLiteral("0.00001"));
  EXPECT_EQ(formatNumber(19200), QStringLiteral("19200"));
  EXPECT_EQ(formatNumber(8.25), QStringLiteral("8.25"));
}

TEST(Numbers, FormatIgnoresTheLocale) {
  // The default locale is process-wide, so it is put back at the end. Russian writes a decimal
  // comma, which must not show up here.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  EXPECT_EQ(formatFixed(8.5, 3), QStringLiteral("8.500"));
  EXPECT_EQ(formatNumber(9.75), QStringLiteral("9.75"));
  EXPECT_DOUBLE_EQ(toNumber(u"9.75"), 9.75);
  QLocale::setDefault(saved);
}

// Converts to the nearest pixel: 7 / 15 is 0.47 and gives 0, 8 / 15 is 0.53 and gives 1.
TEST(Twips, FifteenPerPixel) {
  EXPECT_EQ(twips(1440), 96);
  EXPECT_EQ(twips(19200), 1280);
  EXPECT_EQ(twips(7), 0);
  EXPECT_EQ(twips(8), 1);
  EXPECT_DOUBLE_EQ(toTwips(100), 1500);
}
