#pragma once

#include "core/context.h"

class QTreeWidget;

namespace core {
struct MainState;
}
namespace data {
class Database;
}

// The context the schedule windows work in. In the program it is the main
// window's; a window tested on its own gets a bare tree, on which the
// tree's own functions stand in.
namespace schedule {

// The main window's context; db and tv are empty without a main window or data.
core::Context mainContext();
core::Context bareContext(QTreeWidget& tv, data::Database& db, core::MainState& st);

}  // namespace schedule
