/*
 * Works out the text of a number under a spreadsheet format code, and converts between day counts
 * and calendar dates. A code is cut into sections at ";", and each section is parsed into a list
 * of tokens with its placeholder counts, which NumberFormat keeps beside the date flags found by a
 * separate scan of the whole code. format() then picks a section by the number's sign, scales and
 * rounds the number, fits its digits to the placeholders and writes the tokens in order. It does
 * not consult the date flags: letters such as "d" are plain literals to it, so a caller asks
 * isDate() first and takes dates to dateText().
 */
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
      // A quote left open takes the rest of the code, so a ";" after it does not split.
      const qsizetype stop = end < 0 ? code.size() - 1 : end;
      cur += code.mid(i, stop - i + 1);
      i = stop;
    } else if (c == u'\\' && i + 1 < code.size()) {
      // The backslash is copied along with its character, since parseSection() has to see the
      // escape again; "\;" therefore neither splits here nor loses its meaning there.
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
  // The last section is added even when empty: an empty code gives one empty section, and "0;"
  // gives two. The list is never empty.
  out << cur;
  return out;
}

// Near the end of the text mid() returns fewer characters than the word has, so the comparison
// fails without reading past the end.
bool startsWithCI(QStringView s, qsizetype i, QLatin1StringView word) {
  return s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

}  // namespace

// One walk over all the sections together, passing over quoted and escaped characters so that
// their letters do not count as date parts. A quote or bracket left open ends the walk, and what
// was found before it stands.
DateParts dateParts(QStringView code) {
  DateParts p;
  // An "m" is only noted during the walk, because the "s" that makes it minutes may come later:
  // "mm:ss" ends with time and seconds set and no date.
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
      // Six here and one from the loop's own step pass the seven letters.
      i += 6;
    } else if (startsWithCI(code, i, QLatin1StringView("am/pm")) ||
               startsWithCI(code, i, QLatin1StringView("a/p"))) {
      p.time = true;
      // Passes the whole marker, so that the "m" in "AM/PM" is not noted as a month: 4 + 1
      // characters for "am/pm", 2 + 1 for "a/p".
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
  // Negative zero compares equal to 0 as well, so it never shows a sign.
  if (v == 0) return QStringLiteral("0");
  // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3. An exponent appears from 1E+15
  // upwards.
  QString s = QString::number(v, 'g', 15);
  const qsizetype e = s.indexOf(u'e');
  if (e >= 0) s[e] = u'E';
  if (point != u'.') s.replace(u'.', point);
  return s;
}

namespace {

using Tok = NumberFormat::Tok;
using Section = NumberFormat::Section;

bool isPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'?'; }

// Reads the section left to right, the flags telling which part of the number a placeholder
// belongs to. "#,##0.00" gives intPlaceholders "###0" with grouping and one intZeros, a Point,
// then fracPlaceholders "00". Each integer or fraction placeholder adds both a character there and
// a token, and format() relies on the two staying in step.
Section parseSection(QStringView s) {
  Section p;
  p.empty = s.isEmpty();
  bool afterPoint = false, inExp = false, sawInt = false, anyDigit = false;
  // Neighbouring literals share one token. Its range stays contiguous because p.literals grows
  // only here, while that token is the last one. Offsets are kept, not pointers, as the string may
  // move when it grows.
  auto lit = [&p](QStringView t) {
    if (p.tokens.empty() || p.tokens.back().kind != Tok::Literal)
      p.tokens.push_back({Tok::Literal, 0, uint32_t(p.literals.size()), 0});
    p.literals += t;
    p.tokens.back().size += uint32_t(t.size());
  };
  auto token = [&p](Tok kind, QChar c = QChar()) { p.tokens.push_back({kind, c.unicode()}); };
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    if (c == u'"') {
      qsizetype end = s.indexOf(u'"', i + 1);
      if (end < 0) end = s.size();
      lit(s.mid(i + 1, end - i - 1));
      i = end;
    } else if (c == u'\\') {
      if (i + 1 < s.size()) lit(s.mid(++i, 1));
    } else if (c == u'_') {
      ++i;
      // The code asks for a gap as wide as the next character; plain text gets one blank.
      lit(u" ");
    } else if (c == u'*') {
      ++i;  // fill character: the column width is not known here
    } else if (c == u'[') {
      qsizetype end = s.indexOf(u']', i + 1);
      if (end < 0) end = s.size();
      const QStringView inner = s.mid(i + 1, end - i - 1);
      if (inner.startsWith(u'$')) {
        const qsizetype dash = inner.indexOf(u'-');
        // "[$₽-419]" shows "₽": the text between "$" and the dash, or all after "$" when there is
        // no dash. Other brackets, such as a colour, leave no token.
        lit(inner.mid(1, dash < 0 ? -1 : dash - 1));
      }
      i = end;
    } else if (startsWithCI(s, i, QLatin1StringView("general"))) {
      token(Tok::General);
      i += 6;
    } else if (c == u'@') {
      token(Tok::General);
    } else if (isPlaceholder(c)) {
      anyDigit = true;
      const Tok k = inExp ? Tok::ExpDigit : afterPoint ? Tok::FracDigit : Tok::IntDigit;
      if (k == Tok::IntDigit) {
        sawInt = true;
        p.intPlaceholders += c;
        if (c == u'0') ++p.intZeros;
      } else if (k == Tok::FracDigit) {
        p.fracPlaceholders += c;
      } else {
        ++p.expDigits;
      }
      token(k, c);
    } else if (c == u'.' && !afterPoint && !inExp) {
      afterPoint = true;
      token(Tok::Point);
    } else if (c == u',' && (sawInt || afterPoint) && !inExp) {
      // A comma with a placeholder right after it groups thousands; any other one scales. "#,##0,"
      // does both, so 1234567 shows as 1,235.
      if (!afterPoint && i + 1 < s.size() && isPlaceholder(s[i + 1]))
        p.grouping = true;
      else
        ++p.scale;
    } else if (c == u'%') {
      ++p.percent;
      lit(u"%");
    } else if ((c == u'E' || c == u'e') && i + 1 < s.size() &&
               (s[i + 1] == u'+' || s[i + 1] == u'-') && anyDigit) {
      inExp = true;
      p.exponent = true;
      token(Tok::Exp, s[++i]);
    } else if (c == u'/' && anyDigit) {
      // A slash after a digit placeholder marks a fraction code, which format() answers with the
      // General text: 0.5 under "# ?/?" shows as 0.5.
      p.fraction = true;
      lit(u"/");
    } else {
      lit(s.mid(i, 1));
    }
  }
  return p;
}

QString groupDigits(const QString& digits, QChar sep) {
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A separator goes wherever the digits still to come are a multiple of three: in "1234567"
    // before the 2 (six left) and the 5 (three left).
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return out;
}

QString numError() { return QStringLiteral("#NUM!"); }

}  // namespace

NumberFormat::NumberFormat(QStringView code) : date_(office::sheetread::dateParts(code)) {
  // Leaves sections_ empty, which format() takes as General; date_ is already filled by then.
  if (code.size() > kMaxCodeChars) return;
  for (const QString& sec : sections(code)) sections_.push_back(parseSection(sec));
}

QString NumberFormat::format(double v, QChar point) const {
  if (!std::isfinite(v)) return numError();
  if (sections_.empty()) return generalNumber(v, point);
  size_t which = 0;
  bool minus = false;
  // A second section carries its own sign, so the number goes in without one: -5 under "0;(0)"
  // shows as (5). When that section is empty, as in "0;", the first one serves with a minus in
  // front.
  if (v < 0 && sections_.size() >= 2 && !sections_[1].empty) {
    which = 1;
    v = -v;
  } else if (v == 0 && sections_.size() >= 3) {
    // Taken even when empty; it then has no tokens, and zero shows as empty text.
    which = 2;
  } else if (v < 0) {
    minus = true;
    v = -v;
  }
  const Section& p = sections_[which];
  if (p.fraction) return (minus ? QStringLiteral("-") : QString()) + generalNumber(v, point);

  for (int i = 0; i < p.percent && std::isfinite(v); ++i) v *= 100;
  for (int i = 0; i < p.scale; ++i) v /= 1000;
  // Percent signs enough to take the number past any double: no text shows it.
  if (!std::isfinite(v)) return numError();

  const int nInt = p.intDigits(), nFrac = p.fracDigits();
  int exponent = 0;
  // Zero has no logarithm, so it keeps exponent 0. For 12345 under "0.00E+00" the logarithm gives
  // exponent 4 and the mantissa is 1.2345, shown as 1.23E+04.
  if (p.exponent && v != 0) {
    const int lead = std::max(nInt, 1);
    exponent = int(std::floor(std::log10(v))) - (lead - 1);
    // A trial mantissa, used only to test the carry: 9.999 under "0.00E+00" would round to 10.00,
    // so the exponent rises to 1 and the number shows as 1.00E+01.
    double m = v / std::pow(10.0, exponent);
    // Rounding may carry into one more digit.
    if (platform::parseNumber(platform::formatFixed(m, nFrac)).value_or(m) >= std::pow(10.0, lead))
      ++exponent;
    v = v / std::pow(10.0, exponent);
    // So many integer places that the mantissa leaves the doubles.
    if (!std::isfinite(v)) return numError();
  }

  const QString fixed = platform::formatFixed(v, nFrac);
  const qsizetype dot = fixed.indexOf(u'.');
  QString intDigits = dot < 0 ? fixed : fixed.left(dot);
  QString fracDigits = dot < 0 ? QString() : fixed.mid(dot + 1);
  // A lone zero is dropped so that the placeholders decide: 0.5 shows as 0.50 under "0.00" but as
  // .50 under "#.00".
  if (intDigits == QLatin1String("0")) intDigits.clear();
  bool zero = intDigits.isEmpty();
  for (QChar c : fracDigits)
    if (c != u'0') zero = false;
  // A number rounded away to nothing loses its sign: -0.004 under "0.00" shows as 0.00.
  if (zero) minus = false;

  // Trailing fraction digits under "#" vanish, under "?" become blanks.
  {
    const QString& ph = p.fracPlaceholders;
    for (qsizetype i = std::min(fracDigits.size(), ph.size()) - 1; i >= 0; --i) {
      if (fracDigits[i] != u'0' || ph[i] == u'0') break;
      // Null characters only mark what is to go. Removing them after the loop keeps the digit and
      // placeholder indexes aligned while it runs.
      fracDigits[i] = ph[i] == u'?' ? QChar(u' ') : QChar();
    }
    fracDigits.remove(QChar());
  }

  // Integer placeholders are filled from the right; the first takes every
  // digit left over.
  std::vector<QString> intOut(static_cast<size_t>(nInt));
  if (p.grouping) {
    QString digits = intDigits;
    // Zeros are added before grouping so that they are grouped too: 5 under "0,000" becomes
    // "0005", then 0,005.
    if (digits.size() < p.intZeros) digits.prepend(QString(p.intZeros - digits.size(), u'0'));
    if (nInt > 0) intOut[0] = groupDigits(digits, point == u',' ? QChar(0x00A0) : QChar(u','));
  } else {
    const QString& ph = p.intPlaceholders;
    // Counts the digits not yet placed. 1234567 under "000-00-00" fills from the right and shows
    // as 123-45-67, the literals staying between their placeholders.
    qsizetype left = intDigits.size();
    for (int k = nInt - 1; k >= 0; --k) {
      if (k == 0 && left > 0) {
        intOut[0] = intDigits.left(left);
        left = 0;
      } else if (left > 0) {
        intOut[size_t(k)] = intDigits[--left];
      } else {
        // The digits have run out: 7 under "000" shows as 007, while "#" adds nothing.
        intOut[size_t(k)] = ph[k] == u'0'   ? QStringLiteral("0")
                            : ph[k] == u'?' ? QStringLiteral(" ")
                                            : QString();
      }
    }
  }

  QString expDigits;
  if (p.exponent) {
    expDigits = QString::number(std::abs(exponent));
    if (expDigits.size() < p.expDigits)
      expDigits.prepend(QString(p.expDigits - expDigits.size(), u'0'));
  }

  QString out;
  int ii = 0, fi = 0;
  bool expWritten = false;
  for (const Token& t : p.tokens) {
    switch (t.kind) {
      case Tok::Literal: out += QStringView(p.literals).mid(t.from, t.size); break;
      case Tok::General: out += generalNumber(v, point); break;
      case Tok::IntDigit: out += intOut[size_t(ii++)]; break;
      case Tok::FracDigit:
        // The digits may be fewer than the placeholders once trailing zeros are removed.
        if (fi < fracDigits.size()) out += fracDigits[fi];
        ++fi;
        break;
      // Written even when no fraction digit is left: 5 under "0.##" shows as "5.".
      case Tok::Point: out += point; break;
      case Tok::Exp:
        out += u'E';
        out +=
            exponent < 0 ? QStringLiteral("-") : (t.ch == u'+' ? QStringLiteral("+") : QString());
        break;
      case Tok::ExpDigit:
        // The first placeholder writes the whole exponent, already padded, and the others add
        // nothing.
        if (!expWritten) out += expDigits;
        expWritten = true;
        break;
    }
  }
  // The sign goes before any leading literal: -5 under "\₽0" shows as -₽5.
  if (minus) out.prepend(u'-');
  return out;
}

// Parses the code anew on each call; for many numbers under one code, a kept NumberFormat saves
// that work.
QString formatNumber(double v, QStringView code, QChar point) {
  return NumberFormat(code).format(v, point);
}

// An invalid date counts as day 0, leaving just the time. The time is not held to one day: 36
// hours add 1.5.
double serialOf(int year, int month, int day, int hour, int minute, double second) {
  static const QDate epoch(1899, 12, 30);
  const QDate d(year, month, day);
  const double days = d.isValid() ? double(epoch.daysTo(d)) : 0.0;
  return days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

// NaN fails both comparisons and gives false. dateTimeOf() and dateText() do not check the range
// themselves.
bool isShownDate(double serial) {
  // 01.01.0001 and 01.01.10000.
  return serial >= -693593.0 && serial < 2958466.0;
}

QDateTime dateTimeOf(double serial) {
  static const QDate epoch(1899, 12, 30);
  qint64 ms = qint64(std::llround(serial * 86400000.0));
  qint64 days = ms / 86400000;
  ms %= 86400000;
  // Division rounds toward zero, so a negative remainder borrows a day: -0.25 becomes day -1 at
  // 18:00, which is 29.12.1899.
  if (ms < 0) {
    ms += 86400000;
    --days;
  }
  return QDateTime(epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString dateText(double serial, bool withDate, bool withTime, bool withSeconds, bool elapsed) {
  static const QDate epoch(1899, 12, 30);
  // Rounded to whole seconds before the split, so that a carry reaches the day: 0.999999 becomes
  // day 1 at 00:00:00. Without seconds the minutes are cut, not rounded: 14:30:59 shows as 14:30.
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
    // Days turn into hours only when no date shows them: 1.5 is 36:00 elapsed and 12:00 otherwise.
    const qint64 hours = elapsed && !withDate ? days * 24 + secs / 3600 : secs / 3600;
    out += two(hours) + u':' + two(secs / 60 % 60);
    if (withSeconds) out += u':' + two(secs % 60);
  }
  return out;
}

}  // namespace office::sheetread
