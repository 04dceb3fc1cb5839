/*
 * Connects each typed key to the settings store. The key's struct selects the overload, and the
 * overload selects the store call, so a key declared as a number can't be read as text. Reads pass
 * the key's default along, while writes pass the name and value.
 */
#include "core/settingkeys.h"

#include "platform/settings.h"

namespace core::keys {

namespace s = platform::settings;

QString read(const TextKey& k) { return s::read(k.name, QString::fromUtf8(k.def)); }
int read(const IntKey& k) { return s::readInt(k.name, k.def); }
double read(const NumberKey& k) { return s::readNumber(k.name, k.def); }
bool read(const BoolKey& k) { return s::readBool(k.name, k.def); }
qint32 read(const ColorKey& k) { return s::readColor(k.name, k.def); }
// Default and stored text are split at the same separator.
QStringList read(const ListKey& k) {
  return s::readList(k.name, QString::fromUtf8(k.def), QLatin1Char(k.sep));
}

void write(const TextKey& k, const QString& v) { s::write(k.name, v); }
void write(const IntKey& k, int v) { s::writeInt(k.name, v); }
void write(const NumberKey& k, double v) { s::writeNumber(k.name, v); }
void write(const BoolKey& k, bool v) { s::writeBool(k.name, v); }
void write(const ColorKey& k, qint32 v) { s::writeColor(k.name, v); }
void write(const ListKey& k, const QStringList& v) { s::writeList(k.name, v, QLatin1Char(k.sep)); }

}  // namespace core::keys
