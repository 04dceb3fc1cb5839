#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the menus, the toolbar and the popup items, drawn at run
// time so they stay sharp at every size and screen scale.
namespace app::icons {

// Pictures of the main menu's items (the main window's Image3(0..25)).
QIcon menuPicture(int n);
// Pictures of the popup items (the popup host's Image1(0..60)).
QIcon popupPicture(int n);
// Toolbar pictures, numbered from 1 (the toolbar's picture list).
QIcon toolbarPicture(int n);
// Apparatus pictures Picture7(7..34), 32 x 32; empty positions are
// transparent.
QPixmap apparatusPicture(int index);
// The pictures of the list and score panel placeholders.
QPixmap placeholderPicture(bool scorePanel);
// Pictures of the apparatus combo's items (1..6 and 9), 16 x 16.
QIcon apparatusComboPicture(int n);

}  // namespace app::icons
