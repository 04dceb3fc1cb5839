#pragma once

#include <QString>
#include <QStyle>
#include <array>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The parts of a card's window that the cards reading a file share.
namespace core {

// A tool button of a card's bar: its object name, tip and standard picture
// at 24 pixels.
QToolButton* barButton(const QString& name, const QString& tip, QStyle::StandardPixmap picture);
// How a card's save and exit buttons look. The default: pictures alone at
// 24 pixels, the exit button first.
struct SaveExitLook {
  QString saveTip = QStringLiteral("Сохранить");
  QString saveText;  // the words on the buttons; empty: the picture alone
  QString exitText;
  bool pictures = true;
  bool flat = false;       // tool buttons: raised only under the mouse
  bool saveFirst = false;  // laid save, exit
};
// The save and exit buttons of a card as Command1(0) and Command1(1). Tool
// buttons carry tips ("Выход" for exit) and their words beside the picture;
// push buttons show their words and pictures at the style's size, no tips.
std::array<QToolButton*, 2> saveExitTools(const SaveExitLook& look);
std::array<QPushButton*, 2> saveExitPush(const SaveExitLook& look);
// The buttons made and laid into `bar` in the look's order.
void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1, const SaveExitLook& look);
void addSaveExit(QHBoxLayout& bar, std::array<QPushButton*, 2>& command1, const SaveExitLook& look);
void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1, const QString& saveTip);
// The box of the file a card reads: the file's name, read-only, as Text1
// and the button that chooses it as Command2.
QGroupBox* fileBox(const QString& title, QLineEdit*& text1, QToolButton*& command2,
                   const QString& tip);
// The box "Колонки в листе Excel:" of a card that reads a list: under a
// heading row, a row a value named in `names`: the name (Text2(i), read-only),
// its column (Combo2(i)) and whether it is read (Check2(i)). The first
// `required` values are always read: their boxes have three states and the tip
// "Обязательное поле!". The grid is the box's layout.
QGroupBox* columnGrid(const QStringList& names, int required, std::span<QLineEdit*> text2,
                      std::span<QComboBox*> combo2, std::span<QCheckBox*> check2);

}  // namespace core
