/*
 * Builds file names from the performance on screen and turns an interval text into seconds. A
 * performance name is joined from the row text and the discipline's part, filtered, and then given
 * a time stamp by a separate call. The functions hold no state, so equal input gives equal output.
 */
#include "media/cameranames.h"

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace media {

QString MainName(const Performance& p) {
  if (p.rowText.isEmpty()) return {};
  QString name = p.rowText;
  switch (p.kind) {
    case Performance::Rhythmic:
    case Performance::Artistic: name += QStringLiteral(". ") + p.apparatus; break;
    case Performance::Aesthetic:
      name += p.preliminary ? QStringLiteral(". Предварительные") : QStringLiteral(". Финал");
      break;
    case Performance::Aerobics: break;
    case Performance::Kata: name += QStringLiteral(". ") + p.kataRound; break;
    // The noun follows the Russian plural for 1, for 2 to 4 and for 5 to 15; another count leaves
    // the bare number.
    case Performance::Fitness: {
      name += QStringLiteral(". ") + QString::number(p.tests);
      if (p.tests == 1)
        name += QStringLiteral(" упражнение");
      else if (p.tests >= 2 && p.tests <= 4)
        name += QStringLiteral(" упражнения");
      else if (p.tests >= 5 && p.tests <= 15)
        name += QStringLiteral(" упражнений");
      break;
    }
  }
  QString out;
  out.reserve(name.size());
  // Filtering comes after the joining, so the apparatus and the round caption are covered as well
  // as the row text.
  for (QChar c : name)
    if (!QStringView(u"\\/:*?\"<>|").contains(c) && c.unicode() >= 0x20) out += c;
  return out;
}

QString baseName(const QString& mainName, const QDateTime& now) {
  // The stamp is added after MainName has filtered the name, so it must itself keep to underscores
  // instead of colons.
  const QString stamp = now.toString(QStringLiteral("dd_MM_yyyy")) + QLatin1Char(' ') +
                        now.toString(QStringLiteral("H_mm_ss"));
  return mainName.isEmpty() ? stamp : mainName + QLatin1Char('_') + stamp;
}

QString kataRoundCaption(int markerTop, const std::vector<std::pair<int, QString>>& rounds,
                         const QString& head) {
  for (const auto& [top, caption] : rounds)
    if (top == markerTop) return caption.trimmed();
  return head.trimmed();
}

namespace {

// The number at the start of a part: blanks skipped, "." as the point, none 0.
double leadingNumber(QStringView s) {
  qsizetype i = 0;
  while (i < s.size() && s[i].isSpace()) ++i;
  qsizetype j = i;
  if (j < s.size() && (s[j] == u'-' || s[j] == u'+')) ++j;
  while (j < s.size() && s[j].isDigit()) ++j;
  if (j < s.size() && s[j] == u'.') {
    ++j;
    while (j < s.size() && s[j].isDigit()) ++j;
  }
  // A lone sign or point does not convert and counts as 0; "2.5x" gives 2.5.
  bool ok = false;
  const double v = s.mid(i, j - i).toString().toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

std::optional<qint64> TimeToSeconds(const QString& text) {
  if (text.isEmpty()) return 0;
  QStringList parts = text.split(QLatin1Char(':'));
  // "1:2:3:4" becomes "1", "2" and "3:4"; the last reads as 3, giving 3600 + 120 + 3 = 3723.
  if (parts.size() > 3) parts = {parts[0], parts[1], parts.mid(2).join(QLatin1Char(':'))};
  constexpr double kMax = double(std::numeric_limits<qint32>::max());
  std::vector<double> v;
  for (const QString& p : parts) {
    // Each part is rounded before it is weighted: "0.5:00" is 0 minutes, not 30 seconds.
    const double n = platform::roundHalfEven(leadingNumber(p));
    if (!std::isfinite(n) || std::fabs(n) > kMax) return std::nullopt;
    v.push_back(n);
  }
  double total = v.back();
  if (v.size() >= 2) total += v[v.size() - 2] * 60;
  if (v.size() == 3) total += v[0] * 3600;
  // Parts that fit can still add up to too much: "600000:00:00" is 2160000000 seconds.
  if (std::fabs(total) > kMax) return std::nullopt;
  return qint64(total);
}

}  // namespace media
