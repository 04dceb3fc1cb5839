/*
 * Computes a formula's number by recursive descent, straight from its text, without building a
 * tree. Control runs from expression through term to primary, which gives * and / precedence over
 * + and -, and primary goes back to expression for brackets and function arguments. All these
 * steps share one cursor into the text and take cell contents from the sheet. A cell that itself
 * holds a formula gets a parser of its own with one level less depth. Failure travels up as
 * nullopt, so a formula gives either a complete number or none.
 */
#include "office/formulaeval.h"

#include <cmath>
#include <vector>

#include "office/workbook.h"

namespace office {
namespace {

// Aggregate whose field order matters: it is brace-initialised as sheet, text, cursor, depth. The
// cursor i only moves back where a reading is tried and given up.
struct Parser {
  const Sheet& sheet;
  QString s;
  int i = 0;
  int depth;
  bool failed = false;

  void skip() {
    while (i < s.size() && s[i].isSpace()) ++i;
  }
  bool eat(QChar c) {
    skip();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  // Marks a definite failure. reference() does not call it, so a caller can try a reference and
  // then read the same text otherwise.
  std::nullopt_t fail() {
    failed = true;
    return std::nullopt;
  }

  // The value of one cell in arithmetic: empty 0, a number, a formula's value.
  std::optional<double> cellValue(int r, int c) {
    const CellValue v = sheet.value(r, c);
    switch (v.type) {
      case CellValue::Empty: return 0.0;
      case CellValue::Number: return v.number;
      case CellValue::Bool: return v.boolean ? 1.0 : 0.0;
      case CellValue::Formula:
        // The depth limit also ends circular references: if A1 holds =A1, each level passes on
        // depth - 1 until 0 fails.
        if (depth > 0) {
          Parser inner{sheet, v.text.mid(1), 0, depth - 1};
          auto x = inner.expression();
          inner.skip();
          // The referenced formula must be used up to its last character, or a readable beginning
          // would pass for its value.
          if (x && !inner.failed && inner.i == inner.s.size()) return x;
        }
        return fail();
      case CellValue::Text: return fail();
    }
    return fail();
  }

  // A reference at the current place: "A1", "$B$2", "A1:B3".
  std::optional<Rect> reference() {
    skip();
    auto one = [&](int& r, int& c) {
      const int start = i;
      while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'$')) ++i;
      if (!parseCell(QStringView(s).mid(start, i - start), r, c)) {
        i = start;
        return false;
      }
      return true;
    };
    Rect rc;
    const int start = i;
    if (!one(rc.row1, rc.col1)) return std::nullopt;
    rc.row2 = rc.row1;
    rc.col2 = rc.col1;
    skip();
    if (i < s.size() && s[i] == u':') {
      ++i;
      skip();
      if (!one(rc.row2, rc.col2)) {
        i = start;
        return std::nullopt;
      }
    }
    // Corners may come in either order: B3:A1 becomes A1:B3, which the loops and the size check in
    // function() rely on.
    if (rc.row1 > rc.row2) std::swap(rc.row1, rc.row2);
    if (rc.col1 > rc.col2) std::swap(rc.col1, rc.col2);
    return rc;
  }

  std::optional<double> function(const QString& name) {
    if (!eat(u'(')) return fail();
    std::vector<double> values;
    int count = 0;  // COUNT counts numbers only
    std::vector<std::optional<double>> args;
    do {
      const int save = i;
      // An argument is a plain reference only if a separator or bracket follows. In SUM(A1*2) the
      // * follows A1, so the cursor returns and expression() reads it all.
      if (auto ref = reference();
          ref && (skip(), i < s.size() && (s[i] == u',' || s[i] == u';' || s[i] == u')'))) {
        if ((ref->row2 - ref->row1 + 1) * qint64(ref->col2 - ref->col1 + 1) > 1'000'000)
          return fail();
        for (int r = ref->row1; r <= ref->row2; ++r)
          for (int c = ref->col1; c <= ref->col2; ++c) {
            // Text, booleans and empty cells are passed over here, whereas cellValue() takes them
            // as a failure, 1 or 0, and 0.
            const CellValue v = sheet.value(r, c);
            if (v.type == CellValue::Number) {
              values.push_back(v.number);
              ++count;
            } else if (v.type == CellValue::Formula) {
              auto x = cellValue(r, c);
              if (!x) return fail();
              values.push_back(*x);
              ++count;
            }
          }
        args.push_back(std::nullopt);
      } else {
        i = save;
        auto x = expression();
        if (!x) return fail();
        values.push_back(*x);
        ++count;
        args.push_back(x);
      }
    } while (eat(u',') || eat(u';'));
    if (!eat(u')')) return fail();
    const QString n = name.toUpper();
    if (n == u"SUM") {
      double t = 0;
      for (double v : values) t += v;
      return t;
    }
    if (n == u"COUNT") return double(count);
    if (n == u"MIN" || n == u"MAX") {
      if (values.empty()) return 0.0;
      double m = values[0];
      for (double v : values) m = n == u"MIN" ? std::min(m, v) : std::max(m, v);
      return m;
    }
    if (n == u"AVERAGE") {
      // Without numbers there is nothing to divide by, so this fails where MIN and MAX give 0.
      if (values.empty()) return fail();
      double t = 0;
      for (double v : values) t += v;
      return t / values.size();
    }
    if (n == u"ROUND" && args.size() == 2 && args[0] && args[1]) {
      // Negative places round left of the point: ROUND(1234, -2) has p = 0.01, 12.34 rounds to 12,
      // and the result is 1200.
      const double p = std::pow(10.0, std::round(*args[1]));
      return std::round(*args[0] * p) / p;
    }
    return fail();
  }

  std::optional<double> primary() {
    skip();
    if (i >= s.size()) return fail();
    if (eat(u'(')) {
      auto x = expression();
      if (!x || !eat(u')')) return fail();
      return x;
    }
    if (eat(u'-')) {
      auto x = primary();
      return x ? std::optional<double>(-*x) : fail();
    }
    if (eat(u'+')) return primary();
    if (s[i].isDigit() || s[i] == u'.') {
      const int start = i;
      while (i < s.size() && (s[i].isDigit() || s[i] == u'.')) ++i;
      if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
        while (i < s.size() && s[i].isDigit()) ++i;
      }
      bool ok = false;
      const double v = s.mid(start, i - start).toDouble(&ok);
      return ok ? std::optional<double>(v) : fail();
    }
    // A function name, or a reference.
    const int start = i;
    while (i < s.size() && s[i].isLetter() && s[i].unicode() < 128) ++i;
    const QString word = s.mid(start, i - start);
    skip();
    // Letters alone do not decide: for A1 the word is A with no bracket after it, so the cursor
    // goes back and the reference is read whole.
    if (!word.isEmpty() && i < s.size() && s[i] == u'(') return function(word);
    i = start;
    if (auto ref = reference(); ref && ref->isSingleCell()) return cellValue(ref->row1, ref->col1);
    return fail();
  }

  std::optional<double> term() {
    auto x = primary();
    // Looping rather than recursing groups from the left: 8/4/2 is 2/2 = 1.
    while (x) {
      if (eat(u'*')) {
        auto y = primary();
        if (!y) return fail();
        *x *= *y;
      } else if (eat(u'/')) {
        auto y = primary();
        if (!y || *y == 0.0) return fail();
        *x /= *y;
      } else {
        break;
      }
    }
    return x;
  }

  std::optional<double> expression() {
    auto x = term();
    while (x) {
      if (eat(u'+')) {
        auto y = term();
        if (!y) return fail();
        *x += *y;
      } else if (eat(u'-')) {
        auto y = term();
        if (!y) return fail();
        *x -= *y;
      } else {
        break;
      }
    }
    return x;
  }
};

}  // namespace

std::optional<double> evaluateFormula(const Sheet& sheet, const QString& formula) {
  QString f = formula.trimmed();
  if (f.startsWith(u'=')) f.remove(0, 1);
  // Formulas referring to other sheets or holding text are left to the reader.
  if (f.contains(u'!') || f.contains(u'"')) return std::nullopt;
  Parser p{sheet, f, 0, 8};
  auto x = p.expression();
  p.skip();
  // Leftover text such as the ^3 of 2^3 rejects the formula, as does a result that overflowed to
  // infinity.
  if (!x || p.failed || p.i != p.s.size() || !std::isfinite(*x)) return std::nullopt;
  return x;
}

}  // namespace office
