/*
 * Moves a read-only line edit's cursor home at once and after each text change.
 */
#include "platform/textbox.h"

#include <QLineEdit>

namespace platform {

void showFromStart(QLineEdit* box) {
  if (!box) return;
  auto home = [box] {
    if (box->isReadOnly()) box->setCursorPosition(0);
  };
  QObject::connect(box, &QLineEdit::textChanged, box, home);
  home();
}

}  // namespace platform
