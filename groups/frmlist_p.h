#pragma once

// Helpers the group builder window's source files share. Not for use outside groups/.

#include <QComboBox>
#include <QString>
#include <QStringList>

#include "platform/strings.h"

namespace groups::listcard {

using platform::S;

template <class T>
T* named(T* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// Fills `c` with `items` without signals, then chooses item `choose`.
void fill(QComboBox* c, const QStringList& items, int choose = 0);

}  // namespace groups::listcard
