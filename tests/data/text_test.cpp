#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QString>
#include <string>

#include "data/database.h"
#include "data/text.h"

namespace {

using namespace std::string_view_literals;

// The one fold and the one reading: of stored bytes, of program text and
// in SQL, a character at a time (simple folding), a malformed byte standing
// for the character of its value.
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
      {"\xC0x"sv, U"\u00E0x"sv, false},
      {"\xC1\x81nna"sv, U"anna"sv, false},  // "A" written in two bytes
      {"\xD0"sv, U"\u00F0"sv, false},
      {"\xED\xA0\x80"sv, U"\u00ED\u00A0\u0080"sv, false},            // a surrogate is no character
      {"\xF4\x90\x80\x80"sv, U"\u00F4\u0090\u0080\u0080"sv, false},  // past U+10FFFF
      {"\xEF\xBF\xBD\xFF"sv, U"\uFFFD\u00FF"sv, false},
      {"\xEF\xBB\xBF\x61"sv, U"\uFEFFa"sv},  // a leading BOM is a character of the text
  };
  auto db = data::Database::createInMemory();
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->handle(), "SELECT textfold(CAST(? AS TEXT))", -1, &st, nullptr),
            SQLITE_OK);
  // The text as read, written back: the same to the collation, its fold
  // the stored one's to the byte.
  sqlite3_stmt* back = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db->handle(),
                               "SELECT CAST(?1 AS TEXT) = CAST(?2 AS TEXT) COLLATE TEXTORDER, "
                               "isfold(textfold(CAST(?2 AS TEXT)), CAST(?1 AS TEXT))",
                               -1, &back, nullptr),
            SQLITE_OK);
  for (const Case& c : cases) {
    const QByteArrayView bytes(c.utf8.data(), qsizetype(c.utf8.size()));
    QString text;  // not fromUcs4, which drops a leading BOM
    for (char32_t ch : c.folded) text += QChar::fromUcs4(ch);
    std::u32string out = U"*";  // appended to what is there
    data::appendFolded(out, bytes);
    EXPECT_EQ(out.substr(1), c.folded) << c.utf8;
    if (c.valid && !bytes.startsWith("\xEF\xBB\xBF")) {
      EXPECT_EQ(data::foldText(QString::fromUtf8(bytes)), text) << c.utf8;
    }
    const QString read = data::decodeText(bytes);
    EXPECT_EQ(data::foldText(read), text) << c.utf8;
    const QByteArray written = read.toUtf8();
    sqlite3_reset(back);
    sqlite3_bind_blob(back, 1, c.utf8.data(), int(c.utf8.size()), SQLITE_STATIC);
    sqlite3_bind_blob(back, 2, written.constData(), int(written.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(back), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(back, 0), 1) << c.utf8;
    EXPECT_EQ(sqlite3_column_int(back, 1), 1) << c.utf8;

    sqlite3_reset(st);
    sqlite3_bind_blob(st, 1, c.utf8.data(), int(c.utf8.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(data::decodeText(QByteArrayView(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                              sqlite3_column_bytes(st, 0))),
              text)
        << c.utf8;
  }
  sqlite3_finalize(st);
  sqlite3_finalize(back);
}

// Stored text read by the one rule, UTF-8 or UTF-16 in either byte order:
// what starts the text is its first character, read once, whatever Qt's own
// decoders make of a byte-order mark.
TEST(TextRead, WhatStartsATextIsACharacterOfIt) {
  struct Case {
    std::string_view utf8;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF\x61"sv, u"\uFEFFa"sv},  // read once
      {"\xEF\xBB\xBF\xEF\xBB\xBF\x61"sv, u"\uFEFF\uFEFFa"sv},
      {"\xEF\xBB\xBF"sv, u"\uFEFF"sv},       // the whole text
      {"a\xEF\xBB\xBF"sv, u"a\uFEFF"sv},     // at the end
      {"\xEF\xBF\xBE\x61"sv, u"\uFFFEa"sv},  // no mark of the other byte order
      {"\xE2\x80\x8B\x61"sv, u"\u200Ba"sv},  // a zero-width space
      {"\xD0\x98\xD0\xB2\xD0\xB0"sv, u"\u0418\u0432\u0430"sv},
  };
  for (const Case& c : cases) {
    const QString text = QStringView(c.text).toString();  // every unit as written
    EXPECT_EQ(data::decodeText(QByteArrayView(c.utf8.data(), qsizetype(c.utf8.size()))), text)
        << c.utf8;
    QByteArray le, be;
    for (char16_t u : c.text) {
      le += char(u & 0xFF), le += char(u >> 8);
      be += char(u >> 8), be += char(u & 0xFF);
    }
    EXPECT_EQ(data::decodeText16(le), text) << c.utf8;
    EXPECT_EQ(data::decodeText16(be, QSysInfo::BigEndian), text) << c.utf8;
  }
  // Malformed bytes after a leading BOM, and a BOM cut short, read as any
  // malformed byte does.
  EXPECT_EQ(data::decodeText("\xEF\xBB\xBF\xFF\x61"), QStringLiteral("\uFEFF\u00FFa"));
  EXPECT_EQ(data::decodeText("\xEF\xBB\x61"), QStringLiteral("\u00EF\u00BBa"));
  // UTF-16: a lone surrogate stands for itself; half a unit at the end is none.
  EXPECT_EQ(data::decodeText16(QByteArrayView("\x00\xD8\x61\x00", 4)),
            QString(QChar(0xD800)) + u'a');
  EXPECT_EQ(data::decodeText16(QByteArrayView("a\x00\x62", 3)), QStringLiteral("a"));
}

}  // namespace
