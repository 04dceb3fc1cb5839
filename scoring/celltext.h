#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>

// Writing into the panels' cells from code.
namespace scoring {

// A new text raises the cell's textChanged as typing does, so its change
// reaction runs; the same text is left alone (a line edit keeps its cursor,
// selection and undo).
inline void put(QLineEdit* t, const QString& text) {
  if (t && t->text() != text) t->setText(text);
}
inline void put(QLabel* l, const QString& text) {
  if (l && l->text() != text) l->setText(text);
}

// A struck-out mark: one left out of the score.
inline void setStruck(QLineEdit* t, bool on) {
  if (!t || t->font().strikeOut() == on) return;
  QFont f = t->font();
  f.setStrikeOut(on);
  t->setFont(f);
}

}  // namespace scoring
