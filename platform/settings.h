#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <stdexcept>

// The per-user settings store: named text values in section "Settings" of
// the program's application name. Keys are compared without regard to case;
// every value is text. A missing key reads as the default the caller passes;
// a stored text the reader cannot convert throws SettingsError.
namespace platform {

class SettingsError : public std::runtime_error {
 public:
  SettingsError(const QString& key, const QString& text);
  QString key;
  QString text;
};

namespace settings {

// "Tarvex Organizer 2022" for the main program; the report program sets its own.
void setApplicationName(const QString& name);
QString applicationName();
// The file behind the store. Empty: the per-user default
// (<config folder>/Tarvex/<application name>.ini).
void setStoreFile(const QString& path);
QString storeFile();

bool contains(QAnyStringView key);
QString read(QAnyStringView key, const QString& def = QString());
void write(QAnyStringView key, const QString& value);
void remove(QAnyStringView key);

// Whole numbers: decimal text; a fraction is rounded half to even.
int readInt(QAnyStringView key, int def);
void writeInt(QAnyStringView key, qint64 value);
// Numbers with a fraction: written with ".", read with "." or ",".
double readNumber(QAnyStringView key, double def);
void writeNumber(QAnyStringView key, double value);
// Booleans: "True" / "False" (a number reads as nonzero = True).
bool readBool(QAnyStringView key, bool def);
void writeBool(QAnyStringView key, bool value);
// Colours: the signed 32-bit colour value (see colors.h).
qint32 readColor(QAnyStringView key, qint32 def);
void writeColor(QAnyStringView key, qint32 value);
// Lists: values joined by `sep`, none after the last.
QStringList readList(QAnyStringView key, const QString& def, QChar sep);
void writeList(QAnyStringView key, const QStringList& values, QChar sep);

}  // namespace settings
}  // namespace platform
