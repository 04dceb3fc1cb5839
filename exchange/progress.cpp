/*
 * Turns a count of finished units and the time of the last one into the percent and remaining-time
 * texts of the progress display, and reduces a text to a usable file name.
 */
#include "exchange/progress.h"

#include <cmath>

#include "platform/numbers.h"

namespace exchange {

namespace {

QString remainingText(qint64 s) {
  const qint64 minutes = s >= 60 ? s / 60 : 0;
  const qint64 seconds = s >= 60 ? s % 60 : s;
  return QStringLiteral("Оставшееся время: %1 мин. %2 сек.").arg(minutes).arg(seconds);
}

}  // namespace

ProgressLabels MakeLabels(qint64 done, qint64 total, double seconds) {
  if (total <= 0) return finishedLabels();
  const double estimate = seconds * double(total - done);
  // With 30 of 80 units done at 1.3 s each, 50 * 1.3 gives 65 s, shown as 1 min 5 s, and 37.5 %
  // rounds to the even 38. An infinite or negative estimate counts as 0.
  const qint64 s =
      std::isfinite(estimate) && estimate > 0 ? qint64(platform::roundHalfEven(estimate)) : 0;
  const qint64 pct = qint64(platform::roundHalfEven(double(done) / double(total) * 100.0));
  return {QString::number(pct) + QLatin1Char('%'), remainingText(s)};
}

ProgressLabels finishedLabels() { return {QStringLiteral("100%"), remainingText(0)}; }

QString CleanFileName(const QString& text) {
  QString s = text;
  s.remove(QLatin1Char('\r'));
  s.remove(QLatin1Char('\n'));
  for (QChar& c : s)
    if (QStringView(u"/\\\":|*?><[]").contains(c)) c = QLatin1Char(' ');
  if (s.endsWith(QLatin1String("..."))) s.chop(3);
  return s;
}

}  // namespace exchange
