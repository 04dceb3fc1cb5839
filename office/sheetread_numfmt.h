#pragma once

// Number formats of spreadsheet cells: which codes show dates, and the text
// a number shows under a code. Codes follow the Office Open XML syntax,
// which .ods styles are turned into as well.

#include <QDate>
#include <QDateTime>
#include <QString>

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

// A number the way a spreadsheet writes it in General: up to 15
// significant digits, no trailing zeros, an exponent only for very large or
// very small numbers.
QString generalNumber(double v, QChar point);
// A number under a (non-date) format code.
QString formatNumber(double v, QStringView code, QChar point);

// Dates are day counts since 30.12.1899, the time of day the fraction.
double serialOf(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);
QDateTime dateTimeOf(double serial);
// "dd.mm.yyyy", "dd.mm.yyyy hh:mm[:ss]" or "hh:mm[:ss]".
QString dateText(double serial, bool withDate, bool withTime, bool withSeconds,
                 bool elapsed = false);

}  // namespace office::sheetread
