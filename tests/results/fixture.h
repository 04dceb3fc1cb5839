#pragma once

#include <QLocale>
#include <QString>

#include "support/builder.h"

namespace resultstest {

inline QString S(const char* s) { return QString::fromUtf8(s); }

// Numbers as a Russian system writes them (decimal comma), as in the program.
struct RussianNumbers {
  QLocale old;
  RussianNumbers() {
    QLocale ru(QLocale::Russian, QLocale::Russia);
    ru.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(ru);
  }
  ~RussianNumbers() { QLocale::setDefault(old); }
};

// The group's name as the program stores it: time range, " Группа: ", name.
inline QString timed(const char* name) { return S("09:00-10:00 Группа: ") + S(name); }

}  // namespace resultstest
