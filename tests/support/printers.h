#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <ostream>

// How gtest prints Qt values in failure messages, and QString after << in
// an assertion's message. Include this rather than declaring printers in a
// test: two declarations of the same printer do not compile together.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QStringList& l, std::ostream* os);
void PrintTo(const QByteArray& b, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
void PrintTo(const QDate& d, std::ostream* os);
void PrintTo(const QTime& t, std::ostream* os);
void PrintTo(const QDateTime& t, std::ostream* os);

std::ostream& operator<<(std::ostream& os, const QString& s);
