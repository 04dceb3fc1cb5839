#pragma once

#include <QPoint>
#include <functional>

#include "tree/treecommands.h"

class QAction;

namespace tree {

// Button released over the tree at `pos` (viewport coordinates). Enables
// the list's move buttons; for the right button it selects the node under
// the pointer without running the node selection, refills the list when it
// shows another node, prepares the items of the node's menu and returns the
// number of the popup to show (mnuPopup1, 2, 3, 4, 6 or 17); 0 for none.
// `item` finds a popup item by name.
int tvTreeView_MouseUp(core::Context& c, Qt::MouseButton button, const QPoint& pos,
                       const std::function<QAction*(const QString&)>& item,
                       const std::function<void()>& reloadPictures = {});

// Whether the day menu offers the artistic classification for `dayKey`;
// sets ART from the competition's last regular day.
bool dayOffersClassification(data::Database& db, const QString& eventKey, const QString& dayKey,
                             core::MainState& st);

}  // namespace tree
