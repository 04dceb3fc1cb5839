/*
 * Holds one process-wide QSettings object over an INI file, opened on first use and dropped when
 * the application name or file is set. Reads and writes go through storedKey(), which finds the
 * spelling already in the file, so a write reuses that entry instead of adding one in other case.
 * The number, boolean and colour readers check contains() first: the default serves only a missing
 * key, while an existing entry with unusable text, even an empty one, throws SettingsError. The
 * typed writers all end in write(), which saves at once.
 */
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/numbers.h"

namespace platform {

// The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the key or text
// stays as it is.
SettingsError::SettingsError(const QString& k, const QString& t)
    : std::runtime_error(
          QStringLiteral("Недопустимое значение параметра \"%1\": \"%2\"").arg(k, t).toStdString()),
      key(k),
      text(t) {}

namespace settings {
namespace {

const QString kSection = QStringLiteral("Settings");

struct Store {
  QString appName = QStringLiteral("Tarvex Organizer 2022");
  QString file;  // explicit file, or empty
  std::unique_ptr<QSettings> qs;
};

Store& store() {
  static Store s;
  return s;
}

QString defaultFile(const QString& app) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(base).filePath(QStringLiteral("Tarvex/") + app + QStringLiteral(".ini"));
}

// The reference holds only until the next setApplicationName() or setStoreFile(), which destroy
// the object behind it.
QSettings& qs() {
  Store& s = store();
  if (!s.qs) {
    const QString path = s.file.isEmpty() ? defaultFile(s.appName) : s.file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    s.qs = std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  return *s.qs;
}

// The stored spelling of `key`, compared without regard to case; empty when
// the key does not exist.
QString storedKey(QSettings& q, QAnyStringView key) {
  const QString k = key.toString();
  q.beginGroup(kSection);
  QString found;
  // An exact match wins; otherwise the first child key that differs only in case is taken.
  if (q.contains(k)) {
    found = k;
  } else {
    const QStringList keys = q.childKeys();
    for (const QString& c : keys)
      if (c.compare(k, Qt::CaseInsensitive) == 0) {
        found = c;
        break;
      }
  }
  // Callers address values as "Settings/key" from the root, so the group must be closed before
  // returning.
  q.endGroup();
  return found;
}

QString valueText(const QVariant& v) {
  // A hand-edited file may hold an unquoted "a, b", which the INI reader
  // returns as a list.
  if (v.metaType().id() == QMetaType::QStringList)
    return v.toStringList().join(QStringLiteral(", "));
  return v.toString();
}

}  // namespace

void setApplicationName(const QString& name) {
  store().appName = name;
  // Dropping the object makes the next access open the file of the new name; an explicit store
  // file still wins over it.
  store().qs.reset();
}

QString applicationName() { return store().appName; }

void setStoreFile(const QString& path) {
  store().file = path;
  store().qs.reset();
}

QString storeFile() { return store().file.isEmpty() ? defaultFile(store().appName) : store().file; }

bool contains(QAnyStringView key) { return !storedKey(qs(), key).isEmpty(); }

QString read(QAnyStringView key, const QString& def) {
  QSettings& q = qs();
  const QString k = storedKey(q, key);
  if (k.isEmpty()) return def;
  return valueText(q.value(kSection + QLatin1Char('/') + k));
}

void write(QAnyStringView key, const QString& value) {
  QSettings& q = qs();
  QString k = storedKey(q, key);
  if (k.isEmpty()) k = key.toString();
  q.setValue(kSection + QLatin1Char('/') + k, value);
  q.sync();
}

void remove(QAnyStringView key) {
  QSettings& q = qs();
  const QString k = storedKey(q, key);
  if (k.isEmpty()) return;
  q.remove(kSection + QLatin1Char('/') + k);
  q.sync();
}

int readInt(QAnyStringView key, int def) {
  if (!contains(key)) return def;
  const QString t = read(key);
  bool ok = false;
  const qint64 i = t.trimmed().toLongLong(&ok);
  // A whole number outside int's range, such as "3000000000", falls through to the test below and
  // throws.
  if (ok && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
    return int(i);
  const auto d = parseNumber(t);
  // "2.5" gives 2 and "3.5" gives 4; the bound keeps the rounded value within int.
  if (d && std::fabs(*d) < 2147483647.0) return int(roundHalfEven(*d));
  throw SettingsError(key.toString(), t);
}

void writeInt(QAnyStringView key, qint64 value) { write(key, QString::number(value)); }

double readNumber(QAnyStringView key, double def) {
  if (!contains(key)) return def;
  const QString t = read(key);
  const auto d = parseNumber(t);
  if (!d) throw SettingsError(key.toString(), t);
  return *d;
}

void writeNumber(QAnyStringView key, double value) { write(key, formatNumber(value)); }

bool readBool(QAnyStringView key, bool def) {
  if (!contains(key)) return def;
  const QString t = read(key).trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto d = parseNumber(t)) return *d != 0.0;
  throw SettingsError(key.toString(), t);
}

void writeBool(QAnyStringView key, bool value) {
  write(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

qint32 readColor(QAnyStringView key, qint32 def) {
  if (!contains(key)) return def;
  const QString t = read(key).trimmed();
  bool ok = false;
  const qint64 v = t.toLongLong(&ok);
  // Accept both the signed form and an unsigned one written by hand.
  if (!ok || v < std::numeric_limits<qint32>::min() || v > 0xFFFFFFFFLL)
    throw SettingsError(key.toString(), t);
  // The text "4294967295" arrives as 0xFFFFFFFF and becomes -1, the same 32 bits read as signed.
  return static_cast<qint32>(static_cast<quint32>(v));
}

void writeColor(QAnyStringView key, qint32 value) { write(key, QString::number(value)); }

QStringList readList(QAnyStringView key, const QString& def, QChar sep) {
  const QString t = read(key, def);
  // Splitting an empty text would give a list with one empty item.
  if (t.isEmpty()) return {};
  return t.split(sep);
}

void writeList(QAnyStringView key, const QStringList& values, QChar sep) {
  // No value may contain `sep`: join() does not escape it, and readList() would split there.
  write(key, values.join(sep));
}

}  // namespace settings
}  // namespace platform
