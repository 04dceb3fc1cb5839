/*
 * Builds the title form of a dotted date by splitting it at the points, looking the month number
 * up in a table of words per language, and joining day, word and year again. The one-argument form
 * reads the language from the application object and hands over to the other.
 */
#include "documents/texts/lngdate.h"

#include <QStringList>

#include "core/app.h"
#include "documents/frame/writererror.h"

namespace documents {

QString lngDate(const QString& strDate, int language) {
  // The length test comes before the split, so an empty date gives an empty text and does not
  // reach the throw.
  if (strDate.size() != 10 && strDate.size() != 8) return QString();
  const QStringList parts = strDate.split(u'.');
  if (parts.size() < 3) throw WriterError(kErrSubscript, QString::fromUtf8(kErrSubscriptText));
  static const char* const kMonths[3][12] = {
      {" января ", " февраля ", " марта ", " апреля ", " мая ", " июня ", " июля ", " августа ",
       " сентября ", " октября ", " ноября ", " декабря "},
      {" січня ", " лютого ", " березня ", " квітня ", " травня ", " червня ", " липня ",
       " серпня ", " вересня ", " жовтня ", " листопада ", " грудня "},
      {" JAN ", " FEB ", " MAR ", " APR ", " MAY ", " JUN ", " JUL ", " AUG ", " SEP ", " OCT ",
       " NOV ", " DEC "},
  };
  static const char* const kParts[12] = {"01", "02", "03", "04", "05", "06",
                                         "07", "08", "09", "10", "11", "12"};
  QString month;
  if (language >= 0 && language <= 2) {
    // The table words carry their own spaces on both sides, which is why the parts are joined
    // without separators.
    for (int m = 0; m < 12; ++m)
      if (parts[1] == QLatin1String(kParts[m])) month = QString::fromUtf8(kMonths[language][m]);
  }
  QString year = parts[2];
  if (year.size() == 2) year.prepend(QStringLiteral("20"));
  return parts[0] + month + year;
}

QString lngDate(const QString& strDate) { return lngDate(strDate, core::app().DocLanguage); }

}  // namespace documents
