#include "participants/namecleaning.h"

#include <QList>

namespace participants {

namespace {

// Only the space itself: a tab at either end survives until it is a space.
QString trimSpaces(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

}  // namespace

QString cleanName(const QString& text, bool finalTrim) {
  QString t = trimSpaces(text);
  QList<qsizetype> quotes;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c == QLatin1Char('"'))
      quotes << i;
    else if (c.unicode() < 32)
      t[i] = QLatin1Char(' ');
    else if (c == QLatin1Char('#'))
      t[i] = QChar(0x2116);
  }
  const QChar open(0x00AB), close(0x00BB);
  // Judged before any quote is replaced: a space or a straight quote just
  // before the second quote opens a nested pair.
  auto nested = [&] {
    const qsizetype p = quotes[1] - 1;
    return p >= 0 && (t[p] == QLatin1Char(' ') || t[p] == QLatin1Char('"'));
  };
  QList<QChar> marks;
  switch (quotes.size()) {
    case 0: break;
    case 1: marks = {open}; break;
    case 2: marks = {open, close}; break;
    case 3: marks = {open, nested() ? open : close, close}; break;
    case 4:
      marks = nested() ? QList<QChar>{open, open, close, close}
                       : QList<QChar>{open, close, open, close};
      break;
    case 5: marks = {open, open, open, close, close}; break;
    case 6: marks = {open, open, open, close, close, close}; break;
    default: marks = QList<QChar>(quotes.size(), QLatin1Char('\'')); break;
  }
  for (qsizetype i = 0; i < marks.size(); ++i) t[quotes[i]] = marks[i];
  return finalTrim ? trimSpaces(t) : t;
}

}  // namespace participants
