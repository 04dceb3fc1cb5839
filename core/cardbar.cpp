#include "core/cardbar.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace core {

QToolButton* barButton(const QString& name, const QString& tip, QStyle::StandardPixmap picture) {
  auto* b = new QToolButton;
  b->setObjectName(name);
  b->setToolTip(tip);
  b->setIcon(QApplication::style()->standardIcon(picture));
  b->setIconSize(QSize(24, 24));
  return b;
}

void addSaveExit(QHBoxLayout& bar, std::array<QToolButton*, 2>& command1, const QString& saveTip) {
  command1[0] = barButton(QStringLiteral("Command1(0)"), saveTip, QStyle::SP_DialogSaveButton);
  command1[1] = barButton(QStringLiteral("Command1(1)"), QStringLiteral("Выход"),
                          QStyle::SP_DialogCloseButton);
  bar.addWidget(command1[1]);
  bar.addWidget(command1[0]);
}

QGroupBox* fileBox(const QString& title, QLineEdit*& text1, QToolButton*& command2,
                   const QString& tip) {
  auto* box = new QGroupBox(title);
  auto* row = new QHBoxLayout(box);
  text1 = new QLineEdit;
  text1->setObjectName(QStringLiteral("Text1"));
  text1->setReadOnly(true);
  command2 = new QToolButton;
  command2->setObjectName(QStringLiteral("Command2"));
  command2->setToolTip(tip);
  command2->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOpenButton));
  row->addWidget(text1, 1);
  row->addWidget(command2);
  return box;
}

}  // namespace core
