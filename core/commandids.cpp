/*
 * Expands the TARVEX_COMMANDS list into command names and answers whether a name is among them,
 * building list and set once, on first use.
 */
#include "core/commandids.h"

#include <QSet>

namespace core::cmd {

const QStringList& all() {
#define TARVEX_CMD_X(id) QString::fromLatin1(id),
#define TARVEX_CMD_W(window, proc) QString::fromLatin1(window##_##proc),
  static const QStringList names = {TARVEX_COMMANDS(TARVEX_CMD_X, TARVEX_CMD_W)};
#undef TARVEX_CMD_X
#undef TARVEX_CMD_W
  return names;
}

bool isDeclared(const QString& name) {
  static const QSet<QString> set(all().cbegin(), all().cend());
  return set.contains(name);
}

}  // namespace core::cmd
