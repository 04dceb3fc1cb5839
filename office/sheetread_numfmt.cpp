#include "office/sheetread_numfmt.h"

#include <QStringList>
#include <cmath>

#include "platform/numbers.h"

namespace office::sheetread {

QString builtinFormat(int id) {
  switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("#,##0\\ \"₽\";\\-#,##0\\ \"₽\"");
    case 6: return QStringLiteral("#,##0\\ \"₽\";[Red]\\-#,##0\\ \"₽\"");
    case 7: return QStringLiteral("#,##0.00\\ \"₽\";\\-#,##0.00\\ \"₽\"");
    case 8: return QStringLiteral("#,##0.00\\ \"₽\";[Red]\\-#,##0.00\\ \"₽\"");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("dd.mm.yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("dd.mm.yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 41: return QStringLiteral("_-* #,##0_-;\\-* #,##0_-;_-* \"-\"_-;_-@_-");
    case 42:
      return QStringLiteral(
          "_-* #,##0\\ \"₽\"_-;\\-* #,##0\\ \"₽\"_-;_-* \"-\"\\ \"₽\"_-;_-@_-");
    case 43: return QStringLiteral("_-* #,##0.00_-;\\-* #,##0.00_-;_-* \"-\"?\??_-;_-@_-");
    case 44:
      return QStringLiteral(
          "_-* #,##0.00\\ \"₽\"_-;\\-* #,##0.00\\ \"₽\"_-;_-* \"-\"?\??\\ \"₽\"_-;_-@_-");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mm:ss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: break;
  }
  // East Asian date and time ids.
  if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58)) return QStringLiteral("dd.mm.yyyy");
  return QStringLiteral("General");
}

namespace {

// Splits a code into its ";" sections, leaving quoted text and brackets whole.
QStringList sections(QStringView code) {
  QStringList out;
  QString cur;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      const qsizetype end = code.indexOf(u'"', i + 1);
      const qsizetype stop = end < 0 ? code.size() - 1 : end;
      cur += code.mid(i, stop - i + 1);
      i = stop;
    } else if (c == u'\\' && i + 1 < code.size()) {
      cur += code.mid(i, 2);
      ++i;
    } else if (c == u'[') {
      const qsizetype end = code.indexOf(u']', i + 1);
      const qsizetype stop = end < 0 ? code.size() - 1 : end;
      cur += code.mid(i, stop - i + 1);
      i = stop;
    } else if (c == u';') {
      out << cur;
      cur.clear();
    } else {
      cur += c;
    }
  }
  out << cur;
  return out;
}

bool startsWithCI(QStringView s, qsizetype i, QLatin1StringView word) {
  return s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

}  // namespace

DateParts dateParts(QStringView code) {
  DateParts p;
  bool month = false;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      const qsizetype end = code.indexOf(u'"', i + 1);
      if (end < 0) break;
      i = end;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;
    } else if (c == u'[') {
      const qsizetype end = code.indexOf(u']', i + 1);
      if (end < 0) break;
      const QStringView inner = code.mid(i + 1, end - i - 1);
      if (!inner.isEmpty()) {
        const QChar k = inner[0].toLower();
        if (k == u'h' || k == u'm' || k == u's') {
          p.time = p.elapsed = true;
          if (k == u's') p.seconds = true;
        }
      }
      i = end;
    } else if (startsWithCI(code, i, QLatin1StringView("general"))) {
      i += 6;
    } else if (startsWithCI(code, i, QLatin1StringView("am/pm")) ||
               startsWithCI(code, i, QLatin1StringView("a/p"))) {
      p.time = true;
      i += code[i + 1] == u'/' ? 2 : 4;
    } else {
      switch (c.toLower().unicode()) {
        case 'y':
        case 'd': p.date = true; break;
        case 'm': month = true; break;
        case 'h': p.time = true; break;
        case 's': p.time = p.seconds = true; break;
        default: break;
      }
    }
  }
  // "m" is minutes next to hours or seconds, else the month.
  if (month && !p.time) p.date = true;
  return p;
}

QString generalNumber(double v, QChar point) {
  if (!std::isfinite(v)) return QStringLiteral("#NUM!");
  if (v == 0) return QStringLiteral("0");
  QString s = QString::number(v, 'g', 15);
  const qsizetype e = s.indexOf(u'e');
  if (e >= 0) s[e] = u'E';
  if (point != u'.') s.replace(u'.', point);
  return s;
}

namespace {

enum class Tok { Literal, IntDigit, FracDigit, ExpDigit, Point, Exp, General };
struct Token {
  Tok kind;
  QString text;  // literal text, the placeholder, or the exponent sign
};

struct Parsed {
  std::vector<Token> tokens;
  int percent = 0;
  int scale = 0;  // trailing commas: divide by 1000 each
  bool grouping = false;
  bool fraction = false;
  bool anyDigit = false;
};

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'?'; }

Parsed parseSection(QStringView s) {
  Parsed p;
  bool afterPoint = false, inExp = false, sawInt = false;
  auto lit = [&p](const QString& t) {
    if (!p.tokens.empty() && p.tokens.back().kind == Tok::Literal)
      p.tokens.back().text += t;
    else
      p.tokens.push_back({Tok::Literal, t});
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'"') {
      qsizetype end = s.indexOf(u'"', i + 1);
      if (end < 0) end = s.size();
      lit(s.mid(i + 1, end - i - 1).toString());
      i = end;
    } else if (c == u'\\') {
      if (i + 1 < s.size()) lit(QString(s[++i]));
    } else if (c == u'_') {
      ++i;
      lit(QStringLiteral(" "));
    } else if (c == u'*') {
      ++i;  // fill character: the column width is not known here
    } else if (c == u'[') {
      qsizetype end = s.indexOf(u']', i + 1);
      if (end < 0) end = s.size();
      const QStringView inner = s.mid(i + 1, end - i - 1);
      if (inner.startsWith(u'$')) {
        const qsizetype dash = inner.indexOf(u'-');
        lit(inner.mid(1, dash < 0 ? -1 : dash - 1).toString());
      }
      i = end;
    } else if (startsWithCI(s, i, QLatin1StringView("general"))) {
      p.tokens.push_back({Tok::General, {}});
      i += 6;
    } else if (c == u'@') {
      p.tokens.push_back({Tok::General, {}});
    } else if (isPlaceholder(c)) {
      p.anyDigit = true;
      const Tok k = inExp ? Tok::ExpDigit : afterPoint ? Tok::FracDigit : Tok::IntDigit;
      if (k == Tok::IntDigit) sawInt = true;
      p.tokens.push_back({k, QString(c)});
    } else if (c == u'.' && !afterPoint && !inExp) {
      afterPoint = true;
      p.tokens.push_back({Tok::Point, {}});
    } else if (c == u',' && (sawInt || afterPoint) && !inExp) {
      if (!afterPoint && i + 1 < s.size() && isPlaceholder(s[i + 1]))
        p.grouping = true;
      else
        ++p.scale;
    } else if (c == u'%') {
      ++p.percent;
      lit(QStringLiteral("%"));
    } else if ((c == u'E' || c == u'e') && i + 1 < s.size() &&
               (s[i + 1] == u'+' || s[i + 1] == u'-') && p.anyDigit) {
      inExp = true;
      p.tokens.push_back({Tok::Exp, QString(s[++i])});
    } else if (c == u'/' && p.anyDigit) {
      p.fraction = true;
      lit(QStringLiteral("/"));
    } else {
      lit(QString(c));
    }
  }
  return p;
}

QString groupDigits(const QString& digits, QChar sep) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

}  // namespace

QString formatNumber(double v, QStringView code, QChar point) {
  if (!std::isfinite(v)) return QStringLiteral("#NUM!");
  const QStringList secs = sections(code);
  qsizetype which = 0;
  bool minus = false;
  if (v < 0 && secs.size() >= 2 && !secs[1].isEmpty()) {
    which = 1;
    v = -v;
  } else if (v == 0 && secs.size() >= 3) {
    which = 2;
  } else if (v < 0) {
    minus = true;
    v = -v;
  }
  const Parsed p = parseSection(secs[which]);
  if (p.fraction) return (minus ? QStringLiteral("-") : QString()) + generalNumber(v, point);

  for (int i = 0; i < p.percent; ++i) v *= 100;
  for (int i = 0; i < p.scale; ++i) v /= 1000;

  int nInt = 0, nFrac = 0, nExp = 0;
  bool hasExp = false;
  for (const Token& t : p.tokens) {
    if (t.kind == Tok::IntDigit) ++nInt;
    if (t.kind == Tok::FracDigit) ++nFrac;
    if (t.kind == Tok::ExpDigit) ++nExp;
    if (t.kind == Tok::Exp) hasExp = true;
  }

  int exponent = 0;
  if (hasExp && v != 0) {
    const int lead = std::max(nInt, 1);
    exponent = int(std::floor(std::log10(v))) - (lead - 1);
    double m = v / std::pow(10.0, exponent);
    // Rounding may carry into one more digit.
    if (platform::parseNumber(platform::formatFixed(m, nFrac)).value_or(m) >= std::pow(10.0, lead))
      ++exponent;
    v = v / std::pow(10.0, exponent);
  }

  const QString fixed = platform::formatFixed(v, nFrac);
  const qsizetype dot = fixed.indexOf(u'.');
  QString intDigits = dot < 0 ? fixed : fixed.left(dot);
  QString fracDigits = dot < 0 ? QString() : fixed.mid(dot + 1);
  if (intDigits == QLatin1String("0")) intDigits.clear();
  bool zero = intDigits.isEmpty();
  for (QChar c : fracDigits)
    if (c != u'0') zero = false;
  if (zero) minus = false;

  // Trailing fraction digits under "#" vanish, under "?" become blanks.
  {
    std::vector<QChar> ph;
    for (const Token& t : p.tokens)
      if (t.kind == Tok::FracDigit) ph.push_back(t.text[0]);
    for (qsizetype i = fracDigits.size() - 1; i >= 0; --i) {
      if (fracDigits[i] != u'0' || ph[size_t(i)] == u'0') break;
      fracDigits[i] = ph[size_t(i)] == u'?' ? u' ' : QChar();
    }
    fracDigits.remove(QChar());
  }

  // Integer placeholders are filled from the right; the first takes every
  // digit left over.
  std::vector<QString> intOut(static_cast<size_t>(nInt));
  if (p.grouping) {
    int zeros = 0;
    for (const Token& t : p.tokens)
      if (t.kind == Tok::IntDigit && t.text[0] == u'0') ++zeros;
    QString digits = intDigits;
    while (digits.size() < zeros) digits.prepend(u'0');
    if (nInt > 0) intOut[0] = groupDigits(digits, point == u',' ? QChar(0x00A0) : QChar(u','));
  } else {
    std::vector<QChar> ph;
    for (const Token& t : p.tokens)
      if (t.kind == Tok::IntDigit) ph.push_back(t.text[0]);
    qsizetype left = intDigits.size();
    for (int k = nInt - 1; k >= 0; --k) {
      if (k == 0 && left > 0) {
        intOut[0] = intDigits.left(left);
        left = 0;
      } else if (left > 0) {
        intOut[size_t(k)] = intDigits[--left];
      } else {
        intOut[size_t(k)] = ph[size_t(k)] == u'0'   ? QStringLiteral("0")
                            : ph[size_t(k)] == u'?' ? QStringLiteral(" ")
                                                    : QString();
      }
    }
  }

  QString expDigits;
  if (hasExp) {
    expDigits = QString::number(std::abs(exponent));
    while (expDigits.size() < nExp) expDigits.prepend(u'0');
  }

  QString out;
  int ii = 0, fi = 0;
  bool expWritten = false;
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case Tok::Literal: out += t.text; break;
      case Tok::General: out += generalNumber(v, point); break;
      case Tok::IntDigit: out += intOut[size_t(ii++)]; break;
      case Tok::FracDigit:
        if (fi < fracDigits.size()) out += fracDigits[fi];
        ++fi;
        break;
      case Tok::Point: out += point; break;
      case Tok::Exp:
        out += u'E';
        out +=
            exponent < 0 ? QStringLiteral("-") : (t.text == u'+' ? QStringLiteral("+") : QString());
        break;
      case Tok::ExpDigit:
        if (!expWritten) out += expDigits;
        expWritten = true;
        break;
    }
  }
  if (minus) out.prepend(u'-');
  return out;
}

double serialOf(int year, int month, int day, int hour, int minute, double second) {
  static const QDate epoch(1899, 12, 30);
  const QDate d(year, month, day);
  const double days = d.isValid() ? double(epoch.daysTo(d)) : 0.0;
  return days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

QDateTime dateTimeOf(double serial) {
  static const QDate epoch(1899, 12, 30);
  qint64 ms = qint64(std::llround(serial * 86400000.0));
  qint64 days = ms / 86400000;
  ms %= 86400000;
  if (ms < 0) {
    ms += 86400000;
    --days;
  }
  return QDateTime(epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString dateText(double serial, bool withDate, bool withTime, bool withSeconds, bool elapsed) {
  static const QDate epoch(1899, 12, 30);
  qint64 secs = qint64(std::llround(serial * 86400.0));
  qint64 days = secs / 86400;
  secs %= 86400;
  if (secs < 0) {
    secs += 86400;
    --days;
  }
  auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
  QString out;
  if (withDate) {
    const QDate d = epoch.addDays(days);
    out = QStringLiteral("%1.%2.%3")
              .arg(two(d.day()), two(d.month()))
              .arg(d.year(), 4, 10, QChar(u'0'));
  }
  if (withTime) {
    if (!out.isEmpty()) out += u' ';
    const qint64 hours = elapsed && !withDate ? days * 24 + secs / 3600 : secs / 3600;
    out += two(hours) + u':' + two(secs / 60 % 60);
    if (withSeconds) out += u':' + two(secs % 60);
  }
  return out;
}

}  // namespace office::sheetread
