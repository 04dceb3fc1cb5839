#include <gtest/gtest.h>
#include <string>

#include "tree/interner.h"

namespace {

using tree::Interner;
using namespace std::string_view_literals;

// Each text gets the number of its first coming; a repeat gets it again.
TEST(Interner, NumbersTextsInTheOrderTheyFirstCome) {
  struct Case {
    std::string_view text;
    int id;
  };
  const Case cases[] = {
      {"Анна"sv, 0}, {"Вера"sv, 1}, {"Анна"sv, 0},  // a repeat
      {""sv, 2},                                    // the empty text is a text
      {""sv, 2},     {"a\0b"sv, 3},                 // NUL inside
      {"a"sv, 4},                                   // not the same as a text it begins
      {"a\0"sv, 5},                                 // nor as one with a NUL after it
      {"a\0b"sv, 3}, {"\0"sv, 6},   {"Вера"sv, 1},
  };
  Interner<char> in(1);
  for (const Case& c : cases) {
    EXPECT_EQ(in.intern(c.text), c.id) << c.text;
    EXPECT_EQ(in.at(c.id), c.text);
  }
  EXPECT_EQ(in.size(), 7);
}

// Far more texts than the table was made for: every number and text stays.
TEST(Interner, KeepsEveryTextAcrossGrowth) {
  Interner<char32_t> in(1);
  const auto text = [](int i) { return std::u32string(size_t(i % 7), U'я') + char32_t(i); };
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(in.intern(text(i)), i);
  for (int i = 0; i < 5000; ++i) {
    EXPECT_EQ(in.intern(text(i)), i);
    EXPECT_EQ(in.at(i), text(i));
  }
  EXPECT_EQ(in.size(), 5000);
}

}  // namespace
