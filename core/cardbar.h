#pragma once

#include <QString>
#include <QStyle>
#include <array>

class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

// The parts of a card's window that the cards reading a file share.
namespace core {

// A tool button of a card's bar: its object name, tip and standard picture
// at 24 pixels.
QToolButton* barButton(const QString& name, const QString& tip, QStyle::StandardPixmap picture);
// The save and exit buttons of a card as Command1(0) and Command1(1), laid
// into `bar` exit first.
void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1, const QString& saveTip);
// The box of the file a card reads: the file's name, read-only, as Text1
// and the button that chooses it as Command2.
QGroupBox* fileBox(const QString& title, QLineEdit*& text1, QToolButton*& command2,
                   const QString& tip);

}  // namespace core
