#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QSysInfo>
#include <string>

// How the program reads stored text, and how it compares and orders text:
// letter case ignored in every alphabet, and names in alphabetical order
// ("Ё" with "Е"). The database file itself declares no collation, so that
// any SQLite tool can read it; the program's queries name kTextCollation
// where they compare text fields.
namespace data {

// The text with its letter case folded, character by character: two texts
// are equal as the program compares them exactly when their folds are.
QString foldText(QStringView s);

// Stored UTF-8 text as the program reads it everywhere: the database's
// fields and every spreadsheet reader's texts alike. A QString as the
// collation and the folds see the bytes: a malformed byte stands for the
// character of its value ("\xC0x" reads as "Àx"). Well-formed text reads as
// QString::fromUtf8 reads it but for a leading U+FEFF, which is read here,
// never by Qt: in stored text it is the first character, where
// QString::fromUtf8 takes it for a byte-order mark (and drops it, or keeps
// it, as its version does). Written back, the text compares equal to the
// bytes it was read from.
QString decodeText(QByteArrayView utf8);

// Stored UTF-16 text, two bytes a unit in the given order, read by the same
// rule: every unit as it stands, whatever starts the text. U+FEFF and
// U+FFFE at its start are characters (QString::fromUtf16 drops the one and
// takes the other for the opposite byte order), a lone surrogate stands for
// itself as the collation reads it, and an odd last byte, half a unit, is
// left out. A file's own byte-order mark is its reader's to pass over.
QString decodeText16(QByteArrayView bytes, QSysInfo::Endian order = QSysInfo::LittleEndian);

// The same fold of stored UTF-8 text, appended a character at a time and
// read as the collation reads it: a malformed byte stands for the
// character of its value. Two texts compare equal exactly when these are.
void appendFolded(std::u32string& out, QByteArrayView utf8);

// One field of a key made of several: its kind, then the length of its fold
// and the fold (appendFolded), so that no field's text can pass for
// another's, nor for Null, whatever characters the fields hold.
enum class KeyField : char32_t { Null = 0, Text = 1, Other = 2 };
void appendFoldedField(std::u32string& out, KeyField kind, QByteArrayView utf8 = {});

// Alphabetical order: case ignored, "Ё" sorted with "Е" (and, between two
// texts that differ only there, "Е" first). Returns 0 only for texts equal
// but for letter case.
int compareText(QStringView a, QStringView b);
inline bool textLess(QStringView a, QStringView b) { return compareText(a, b) < 0; }

// A key whose plain QString order is compareText's order (for texts without
// U+0000): sorting many texts by keys made once folds each text only once.
// Two texts have equal keys exactly when compareText calls them equal.
QString textSortKey(QStringView s);

// The SQL collation the program registers for compareText.
inline constexpr char kTextCollation[] = "TEXTORDER";

}  // namespace data
