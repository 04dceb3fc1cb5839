#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QString>
#include <string>

#include "data/database.h"
#include "data/text.h"

namespace {

using namespace std::string_view_literals;

// The one fold: of stored bytes, of program text and in SQL, a character
// at a time (simple folding), a malformed byte standing for the character
// of its value.
TEST(TextFold, OneRuleForBytesTextAndQueries) {
  struct Case {
    std::string_view utf8;
    std::u32string_view folded;
    bool valid = true;  // well-formed UTF-8, also program text
  };
  const Case cases[] = {
      {""sv, U""sv},
      {"AbZ09 -"sv, U"abz09 -"sv},
      {"ЁЛКА Ия"sv, U"ёлка ия"sv},
      {"Straße"sv, U"straße"sv},  // no full folding
      {"ΣΑΣ ς"sv, U"σασ σ"sv},    // final sigma with sigma
      {"\U00010400x"sv, U"\U00010428x"sv},
      {"a\0B"sv, U"a\0b"sv},
      {"\xFF"sv, U"\u00FF"sv, false},
      {"\xC3"sv, U"\u00E3"sv, false},  // a lead byte at the end
      {"\xC3("sv, U"\u00E3("sv, false},
      {"\xE2\x82"sv, U"\u00E2\u0082"sv, false},  // a sequence cut short
  };
  auto db = data::Database::createInMemory();
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "SELECT textfold(CAST(? AS TEXT))", -1, &st, nullptr),
            SQLITE_OK);
  for (const Case& c : cases) {
    const QByteArrayView bytes(c.utf8.data(), qsizetype(c.utf8.size()));
    const QString text = QString::fromUcs4(c.folded.data(), qsizetype(c.folded.size()));
    std::u32string out = U"*";  // appended to what is there
    data::appendFolded(out, bytes);
    EXPECT_EQ(out.substr(1), c.folded) << c.utf8;
    if (c.valid) {
      EXPECT_EQ(data::foldText(QString::fromUtf8(bytes)), text) << c.utf8;
    }

    sqlite3_reset(st);
    sqlite3_bind_blob(st, 1, c.utf8.data(), int(c.utf8.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                sqlite3_column_bytes(st, 0)),
              text)
        << c.utf8;
  }
  sqlite3_finalize(st);
}

}  // namespace
