#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// Checks of a window's layout as the user sees it: every control on the
// screen and every caption whole. Each names what it found, one line a
// control, so a failing test says what to look at.
namespace support {

// The visible widgets of `top` (itself included) that do not lie wholly
// inside `area` (screen coordinates), or that stick out of their parent.
QStringList outside(const QWidget& top, const QRect& area);

// The visible texts of `top` that need more width than their control
// gives them: labels, buttons, check boxes, options, frame titles, line
// edits, the shown text of lists, and the headers and cells of tree lists.
QStringList cutTexts(const QWidget& top);

// True when `w` is shown and is the widget its window finds at w's middle:
// nothing covers it there and no parent clips it away.
bool seenAtItsPlace(const QWidget* w);

}  // namespace support
