#include "platform/numbers.h"

#include <QLocale>
#include <cfloat>
#include <cmath>

namespace platform {
namespace {

// `ulps` sets how far from an exact half (in units of the type's precision)
// a scaled value may lie and still count as a half, so that 2.675 rounds as
// the decimal number it was typed as, not as 2.67499999999999982236431605997495353221893310546875.
double roundImpl(double x, int digits, bool halfEven, double eps) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, digits);
  const double y = x * scale;
  if (!std::isfinite(y) || std::fabs(y) >= 1e15) return x;
  const double fl = std::floor(y);
  const double frac = y - fl;
  const double tol = eps * std::max(1.0, std::fabs(y));
  double r;
  if (std::fabs(frac - 0.5) <= tol) {
    if (halfEven)
      r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
    else
      r = (y >= 0) ? fl + 1.0 : fl;
  } else {
    r = frac < 0.5 ? fl : fl + 1.0;
  }
  const double out = r / scale;
  return out == 0.0 ? 0.0 : out;  // no negative zero
}

constexpr double kDoubleEps = 64 * DBL_EPSILON;
constexpr double kFloatEps = 4 * FLT_EPSILON;

}  // namespace

double roundHalfEven(double x, int digits) { return roundImpl(x, digits, true, kDoubleEps); }
float roundHalfEven(float x, int digits) {
  return static_cast<float>(roundImpl(x, digits, true, kFloatEps));
}
double roundHalfAway(double x, int digits) { return roundImpl(x, digits, false, kDoubleEps); }
float roundHalfAway(float x, int digits) {
  return static_cast<float>(roundImpl(x, digits, false, kFloatEps));
}

std::optional<double> parseNumber(QStringView text) {
  QString t = text.trimmed().toString();
  if (t.isEmpty()) return std::nullopt;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

double toNumber(QStringView text, double fallback) {
  const auto v = parseNumber(text);
  return v ? *v : fallback;
}

QString commaToDot(QString text) {
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  return text;
}

QString formatFixed(double x, int decimals) {
  double r = roundHalfAway(x, decimals);
  if (r == 0.0) r = 0.0;
  return QString::number(r, 'f', decimals);
}

QString formatNumber(double x) {
  if (x == 0.0) return QStringLiteral("0");
  return QString::number(x, 'f', QLocale::FloatingPointShortest);
}

}  // namespace platform
