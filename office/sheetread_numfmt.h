#pragma once

// Number formats of spreadsheet cells: which codes show dates, and the text
// a number shows under a code. Codes follow the Office Open XML syntax,
// which .ods styles are turned into as well.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace office::sheetread {

// The code of a built-in format id (0-49, plus the East Asian date ids);
// "General" for an unknown id. Id 14 (the locale's short date) is dd.mm.yyyy.
QString builtinFormat(int id);

struct DateParts {
  bool date = false;  // shows a day, month or year
  bool time = false;  // shows hours, minutes or seconds
  bool seconds = false;
  bool elapsed = false;  // [h]: hours beyond a day
};
// What of a date a code shows; all false for a code that is no date format.
DateParts dateParts(QStringView code);
inline bool isDateFormat(QStringView code) {
  const DateParts p = dateParts(code);
  return p.date || p.time;
}

// A code parsed once, for every cell a read keeps under it: what of a date
// it shows, and the text of a number under it. A code longer than
// kMaxCodeChars (more than an .xls can hold, and far beyond what anyone
// types) shows numbers as General, so that no cell's text costs more than
// a short code's.
class NumberFormat {
 public:
  static constexpr qsizetype kMaxCodeChars = 65535;
  NumberFormat() = default;  // General
  explicit NumberFormat(QStringView code);
  const DateParts& dateParts() const { return date_; }
  bool isDate() const { return date_.date || date_.time; }
  // The number under the code; "#NUM!" for one no text can show (infinite,
  // or made so by the code's percent signs).
  QString format(double v, QChar point) const;

  enum class Tok : uint8_t { Literal, IntDigit, FracDigit, ExpDigit, Point, Exp, General };
  struct Token {
    Tok kind;
    char16_t ch = 0;              // the placeholder, or the exponent's sign
    uint32_t from = 0, size = 0;  // a literal's characters in Section::literals
  };
  struct Section {
    std::vector<Token> tokens;
    QString literals;
    int percent = 0;
    int scale = 0;                              // trailing commas: divide by 1000 each
    QString intPlaceholders, fracPlaceholders;  // "0", "#" or "?" each
    int intZeros = 0, expDigits = 0;
    int intDigits() const { return int(intPlaceholders.size()); }
    int fracDigits() const { return int(fracPlaceholders.size()); }
    bool empty = false;  // the code's text of the section is empty
    bool grouping = false;
    bool fraction = false;
    bool exponent = false;
  };

 private:
  DateParts date_;
  std::vector<Section> sections_;  // empty: General
};

// A number the way a spreadsheet writes it in General: up to 15
// significant digits, no trailing zeros, an exponent only for very large or
// very small numbers.
QString generalNumber(double v, QChar point);
// A number under a (non-date) format code; NumberFormat(code).format(v, point).
QString formatNumber(double v, QStringView code, QChar point);

// Dates are day counts since 30.12.1899, the time of day the fraction.
double serialOf(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
QDateTime dateTimeOf(double serial);
// Whether a day count falls in the years 1 to 9999, the dates a cell shows
// (four digits of year). A number past them under a date format is shown
// as the number it is, as no date can show it.
bool isShownDate(double serial);
// "dd.mm.yyyy", "dd.mm.yyyy hh:mm[:ss]" or "hh:mm[:ss]".
QString dateText(double serial, bool withDate, bool withTime, bool withSeconds,
                 bool elapsed = false);

}  // namespace office::sheetread
