/*
 * Reads one field of a query row as an optional bool, integer or double; the readers share one
 * lookup that gives the same empty result for an unselected column and for Null.
 */
#include "data/values.h"

#include "platform/numbers.h"

namespace data {

namespace {
const QVariant* valueOf(const Row& r, QAnyStringView field) {
  const int c = r.column(field);
  if (c < 0) return nullptr;
  const QVariant& v = r.value(c);
  return v.isNull() ? nullptr : &v;
}
}  // namespace

std::optional<bool> optYes(const Row& r, QAnyStringView field) {
  const QVariant* v = valueOf(r, field);
  if (!v) return std::nullopt;
  // The double test keeps text such as "0.3" true, though it does not parse as an integer;
  // non-numeric text gives false, not nullopt.
  return v->toLongLong() != 0 || v->toDouble() != 0.0;
}

std::optional<qint64> optInt(const Row& r, QAnyStringView field) {
  const QVariant* v = valueOf(r, field);
  if (!v) return std::nullopt;
  bool ok = false;
  const qint64 i = v->toLongLong(&ok);
  if (ok) return i;
  const double d = v->toDouble(&ok);
  if (ok) return qint64(platform::roundHalfEven(d));
  return std::nullopt;
}

std::optional<double> optReal(const Row& r, QAnyStringView field) {
  const QVariant* v = valueOf(r, field);
  if (!v) return std::nullopt;
  bool ok = false;
  const double d = v->toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

}  // namespace data
