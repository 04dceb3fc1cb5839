/*
 * Runs the leaving of a card. Close box and Esc both reach leave(), which asks about unsaved
 * changes through mayLeave() and then ends the dialog with the stored result. Open cards are
 * listed in order of construction, so a search from the back meets the newest first.
 */
#include "core/card.h"

#include <QCloseEvent>
#include <QComboBox>
#include <algorithm>

#include "platform/dialogs.h"

namespace core {

using platform::Answer;

Card::Card(QWidget* parent, const QString& question) : QDialog(parent), question_(question) {
  openCards().push_back(this);
}

Card::~Card() {
  auto& cards = openCards();
  cards.erase(std::remove(cards.begin(), cards.end(), this), cards.end());
}

std::vector<Card*>& Card::openCards() {
  static std::vector<Card*> cards;
  return cards;
}

Card::Choice Card::askUnsaved() {
  if (!hasUnsavedChanges()) return Choice::Unchanged;
  const Answer a = platform::msgBox(question_, platform::Buttons::YesNoCancel,
                                    platform::Icon::Question, QString(), this);
  if (a == Answer::Cancel) return Choice::Stay;
  if (a == Answer::No) {
    discardChanges();
    return Choice::Discarded;
  }
  return saveChanges() ? Choice::Saved : Choice::Stay;
}

// Only a successful save consults leaveAfterSave(); unchanged or discarded cards leave directly.
bool Card::mayLeave() {
  switch (askUnsaved()) {
    case Choice::Stay: return false;
    case Choice::Saved: return leaveAfterSave();
    case Choice::Unchanged:
    case Choice::Discarded: return true;
  }
  return false;
}

void Card::finish(int result) {
  // Set before done(), so a close event arriving while the dialog ends passes leave() without a
  // second question.
  finishing_ = true;
  QDialog::done(result);
}

bool Card::leave() {
  if (finishing_) return true;
  if (!mayLeave()) return false;
  finish(leaveResult_);
  return true;
}

void Card::closeEvent(QCloseEvent* e) {
  if (leave())
    e->accept();
  else
    e->ignore();
}

void Card::reject() { leave(); }

void keepTypedText(QComboBox& c) {
  c.setEditable(true);
  c.setInsertPolicy(QComboBox::NoInsert);
  c.setCompleter(nullptr);
}

}  // namespace core
