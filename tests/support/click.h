#pragma once

#include <QPoint>
#include <Qt>

class QComboBox;
class QString;
class QWidget;

namespace support {

// Clicks `w` as a pointer on the screen does: at `at` (w's coordinates, its
// middle when null) through w's window, so the widget the window finds
// there with childAt gets the press and the release. When that widget is
// neither w nor a child of it (w is covered there, or cut off), or when a
// modal window open over w's window would take the click, the running test
// fails naming what lies there, nothing is clicked and false is returned.
// The arguments are those of QTest::mouseClick.
bool clickAt(QWidget* w, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint());

// A double click at the same place, as a pointer gives it: press, release,
// the double click and its release; refused as clickAt refuses a click.
bool doubleClickAt(QWidget* w, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint());

// The press alone (a button's menu opens on it and takes the release
// itself); refused as clickAt refuses a click.
bool pressAt(QWidget* w, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint at = QPoint());

// Chooses the item `text` of a combo box as a pointer does: a click on the
// box opens its list, a click on the item picks it. Fails the running test
// and returns false when the box has no such item, its list does not open
// or the pick does not take.
bool chooseItem(QComboBox* combo, const QString& text);

}  // namespace support
