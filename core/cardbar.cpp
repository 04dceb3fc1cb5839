/*
 * Builds the widgets that several cards share: save and exit buttons, a file chooser row and a
 * grid of column choices. Widgets are created without a parent and get one through the layout they
 * are put in. Callers receive the pointers through arrays, spans or reference arguments, and each
 * widget carries an indexed or fixed object name.
 */
#include "core/cardbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/textbox.h"

namespace core {

QToolButton* barButton(const QString& name, const QString& tip, QStyle::StandardPixmap picture) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setIcon(QApplication::style()->standardIcon(picture));
  b->setIconSize(QSize(24, 24));
  return b;
}

namespace {

constexpr QStyle::StandardPixmap kPictures[2] = {QStyle::SP_DialogSaveButton,
                                                 QStyle::SP_DialogCloseButton};

// Makes both buttons for either button class, with index 0 for save and 1 for exit. Empty words
// leave the text unset, so the button shows its picture alone.
template <class Button>
std::array<Button*, 2> saveExit(const SaveExitLook& look) {
  const QString words[2] = {look.saveText, look.exitText};
  std::array<Button*, 2> out{};
  for (int i = 0; i < 2; ++i) {
    auto* b = new Button;
    b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    if (!words[i].isEmpty()) b->setText(words[i]);
    if (look.pictures) b->setIcon(QApplication::style()->standardIcon(kPictures[i]));
    out[size_t(i)] = b;
  }
  return out;
}

// Only the position on the bar depends on saveFirst; the indices stay, so command1[0] is the save
// button in both orders.
template <class Button>
void lay(QHBoxLayout& bar, const std::array<Button*, 2>& command1, bool saveFirst) {
  bar.addWidget(command1[saveFirst ? 0 : 1]);
  bar.addWidget(command1[saveFirst ? 1 : 0]);
}

}  // namespace

std::array<QToolButton*, 2> saveExitTools(const SaveExitLook& look) {
  std::array<QToolButton*, 2> out = saveExit<QToolButton>(look);
  out[0]->setToolTip(look.saveTip);
  out[1]->setToolTip(QStringLiteral("Выход"));
  for (QToolButton* b : out) {
    if (look.pictures) b->setIconSize(QSize(24, 24));
    // A tool button shows only its icon by default, so one that has words as well needs this style
    // to show both.
    if (look.pictures && !b->text().isEmpty()) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(look.flat);
  }
  return out;
}

std::array<QPushButton*, 2> saveExitPush(const SaveExitLook& look) {
  return saveExit<QPushButton>(look);
}

void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1,
                 const SaveExitLook& look) {
  command1 = saveExitTools(look);
  lay(bar, command1, look.saveFirst);
}

void addSaveExit(QHBoxLayout& bar, std::array<QPushButton*, 2>& command1,
                 const SaveExitLook& look) {
  command1 = saveExitPush(look);
  lay(bar, command1, look.saveFirst);
}

// Takes the default look and changes only the save tip, so the exit button is laid first.
void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1, const QString& saveTip) {
  SaveExitLook look;
  look.saveTip = saveTip;
  addSaveExit(bar, command1, look);
}

QGroupBox* fileBox(const QString& title, QLineEdit*& text1, QToolButton*& command2,
                   const QString& tip) {
  auto* box = new QGroupBox(title);
  auto* row = new QHBoxLayout(box);
  text1 = new QLineEdit;
  text1->setObjectName(QStringLiteral("Text1"));
  text1->setReadOnly(true);
  platform::showFromStart(text1);
  command2 = new QToolButton;
  command2->setObjectName(QStringLiteral("Command2"));
  command2->setToolTip(tip);
  command2->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
  // The stretch of 1 gives spare width to the file name, while the button keeps its own size.
  row->addWidget(text1, 1);
  row->addWidget(command2);
  return box;
}

// Each span must hold at least names.size() elements, as they are filled by index without a check.
// Row 0 is the heading, so value i sits in row i + 1: with three names and required = 1, rows 1 to
// 3 are filled and only Check2(0) gets three states.
QGroupBox* columnGrid(const QStringList& names, int required, std::span<QLineEdit*> text2,
                      std::span<QComboBox*> combo2, std::span<QCheckBox*> check2) {
  auto* box = new QGroupBox(QStringLiteral("Колонки в листе Excel:"));
  auto* gc = new QGridLayout(box);
  gc->addWidget(new QLabel(QStringLiteral("Загружаемый параметр")), 0, 0);
  gc->addWidget(new QLabel(QStringLiteral("№ столбца")), 0, 1);
  gc->addWidget(new QLabel(QStringLiteral("Загружать")), 0, 2);
  for (int i = 0; i < int(names.size()); ++i) {
    const auto k = size_t(i);
    auto* t = text2[k] = new QLineEdit(names[i]);
    t->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    t->setReadOnly(true);
    platform::showFromStart(t);
    t->setFrame(false);
    // Without frame, focus or background the read-only field looks like a plain label, yet it
    // remains a line edit.
    t->setFocusPolicy(Qt::NoFocus);
    t->setStyleSheet(QStringLiteral("background: transparent;"));
    combo2[k] = new QComboBox;
    combo2[k]->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
    check2[k] = new QCheckBox;
    check2[k]->setObjectName(QStringLiteral("Check2(%1)").arg(i));
    if (i < required) {
      check2[k]->setTristate(true);
      check2[k]->setToolTip(QStringLiteral("Обязательное поле!"));
    }
    gc->addWidget(t, i + 1, 0);
    gc->addWidget(combo2[k], i + 1, 1);
    gc->addWidget(check2[k], i + 1, 2, Qt::AlignCenter);
  }
  return box;
}

}  // namespace core
