#pragma once

#include <QString>

// Dates in document titles: day, month as a word of the document language,
// four-digit year.
namespace documents {

// "05.03.2021" -> "05 марта 2021" (language 0 Russian), "05 березня 2021"
// (1 Ukrainian), "05 MAR 2021" (2 English). A text of neither 8 nor 10
// characters gives an empty text; one of that length with fewer than three
// "."-separated parts throws WriterError 9. A two-digit year gets "20" in
// front; a month part that is not "01".."12", or another language, gives
// no month word.
QString lngDate(const QString& strDate, int language);
// The same in the program's document language (core::app().DocLanguage).
QString lngDate(const QString& strDate);

}  // namespace documents
