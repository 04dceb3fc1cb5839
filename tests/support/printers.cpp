/*
 * Writes Qt values in readable form for test failure messages. The list and variant printers hand
 * their contents to the string and byte array printers, so quoting and shortening are the same
 * wherever such a value appears.
 */
#include "support/printers.h"

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < l.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(l[i], os);
  }
  *os << '}';
}

// Shows at most 64 bytes in hex; an array of 70 bytes prints its true size, the first 64 and then
// dots.
void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << "QByteArray(" << b.size() << " bytes: " << b.left(64).toHex(' ').toStdString()
      << (b.size() > 64 ? " ...)" : ")");
}

// The type name is printed too, so that a number and a text of the same digits look different.
// Doubles get 17 significant digits, enough to tell any two apart.
void PrintTo(const QVariant& v, std::ostream* os) {
  if (!v.isValid()) {
    *os << "QVariant()";
    return;
  }
  *os << "QVariant(" << v.typeName() << ", ";
  if (v.isNull())
    *os << "null";
  else if (v.typeId() == QMetaType::QString)
    PrintTo(v.toString(), os);
  else if (v.typeId() == QMetaType::QByteArray)
    PrintTo(v.toByteArray(), os);
  else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
    *os << QString::number(v.toDouble(), 'g', 17).toStdString();
  else
    *os << v.toString().toStdString();
  *os << ')';
}

void PrintTo(const QDate& d, std::ostream* os) {
  *os << (d.isValid() ? d.toString(Qt::ISODate).toStdString() : std::string("QDate(invalid)"));
}

void PrintTo(const QTime& t, std::ostream* os) {
  *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString()
                      : std::string("QTime(invalid)"));
}

void PrintTo(const QDateTime& t, std::ostream* os) {
  *os << (t.isValid() ? t.toString(Qt::ISODateWithMs).toStdString()
                      : std::string("QDateTime(invalid)"));
}

std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
