#pragma once

#include <QRadioButton>
#include <span>

namespace groups {

// The three sex switches of an aerobics group for the chosen kind: the
// first kind takes the first two only, the second the third only (chosen
// for it), every other kind any of them. Shared by the group builder and
// the group's own window.
inline void setSexOptionsForKind(std::span<QRadioButton* const, 3> o, int kind) {
  if (kind == 0) {
    o[0]->setEnabled(true);
    o[1]->setEnabled(true);
    o[2]->setEnabled(false);
    if (o[2]->isChecked()) o[0]->setChecked(true);
  } else if (kind == 1) {
    o[0]->setEnabled(false);
    o[1]->setEnabled(false);
    o[2]->setEnabled(true);
    o[2]->setChecked(true);
  } else if (kind > 1) {
    for (QRadioButton* b : o) b->setEnabled(true);
  }
}

}  // namespace groups
