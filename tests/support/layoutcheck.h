#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// Checks of a window's layout as the user sees it: every control on the
// screen and every caption whole. Each names what it found, one line a
// control, so a failing test says what to look at.
namespace support {

// The name the checks give a widget: its object name, or its class and the
// nearest named box around it.
QString controlName(const QWidget* w);
// The name the checks give a window: its object name, or its class.
QString windowName(const QWidget& top);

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

// A control the user clicks or types into: a button, a box (line edit,
// combo, spin box, text box), a list or a table, or a label or picture
// that takes clicks (platform::takeClicks). The line edit of a combo or a
// spin box is its owner's part, not a control of its own.
bool isControl(const QWidget* w);

// The shown, enabled controls of window `top` whose middle lies in view
// (inside the window and every box around the control) but finds another
// widget there through the window's childAt: a click at its place goes to
// that widget. A child of the control found there counts as the control.
// Controls named in `leftOut` ("Name" or "Window/Name"), and what lies in
// them, are not looked at.
QStringList coveredControls(const QWidget& top, const QStringList& leftOut = {});

// The shown, enabled controls of window `top` that do not lie wholly inside
// what the window shows: cut by its edge or by a box around them. Controls
// in a scrolled area (a list's or a scroll area's viewport) are left to
// the scrolling; `leftOut` as above.
QStringList controlsOutOfView(const QWidget& top, const QStringList& leftOut = {});

}  // namespace support
