/*
 * Checks that a widget array with a hole in its numbering returns null for indices never added,
 * names widgets after array and index, and visits the added ones alone.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "scoring/cellarray.h"

// An array with gaps: Label28 of the artistic panels has 0..7 and 9..16.
TEST(CellArray, GapsNameNoWidgetAndLoopsSkipThem) {
  QWidget parent;
  scoring::CellArray<QLabel> a(QStringLiteral("Label28"));
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16})
    a.add(i, new QLabel(&parent));
  // The indices run up to 16, but 8 is left out.
  EXPECT_EQ(a.count(), 16);
  EXPECT_EQ(a(8), nullptr);
  EXPECT_EQ(a(17), nullptr);
  EXPECT_EQ(a(-1), nullptr);
  ASSERT_NE(a(9), nullptr);
  EXPECT_EQ(a(9)->objectName(), QStringLiteral("Label28(9)"));
  EXPECT_EQ(parent.findChild<QLabel*>(QStringLiteral("Label28(16)")), a(16));
  int seen = 0;
  a.forEach([&](int i, QLabel*) {
    EXPECT_NE(i, 8);
    ++seen;
  });
  EXPECT_EQ(seen, 16);
}
