// The participant card's type-ahead: its boxes completed from earlier entries, keys and clicks.
#include "participants/frmgirl.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "core/app.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "participants/memberimport.h"

namespace participants {

// ---------------------------------------------------------------- type-ahead

void frmGirl::LoadLists() {
  try {
    lists_.load(db());
  } catch (const data::DbError& e) {
    // The card opens without completions; the message says why.
    core::errorBox(e, this);
  }
}

// Writes a match over the typed text and selects the added tail, so the next key replaces it:
// after "Iva" with "Ivanov" found, the selection starts at 3 and covers 3 characters. memberRow is
// -1 for the card's own boxes.
void frmGirl::InpName(QLineEdit* box, TypeAhead::List list, int memberRow) {
  if (!Check4->isChecked()) return;
  const QString typed = box->text();
  const int p = lists_.find(list, typed);
  if (p < 0) return;
  const QString item = lists_.text(list, p);
  box->setText(item);
  box->setSelection(int(typed.size()), int(item.size() - typed.size()));
  setChanged();
  // Only the Names list has a person behind each item; p indexes that person as well as the text.
  if (list != TypeAhead::Names) return;
  const Candidate& who = lists_.person(p);
  // A member row takes just the grade and birth year, and the entry's own boxes stay untouched.
  if (memberRow >= 0) {
    Combo3[size_t(memberRow)]->setEditText(who.grade);
    Combo2[size_t(memberRow)]->setEditText(who.dob);
    return;
  }
  Text1[1]->setText(who.city);
  Text1[2]->setText(who.club);
  Text1[3]->setText(who.coach);
  Combo1[0]->setEditText(who.grade);
  if (Combo1[1]->isEnabled()) Combo1[1]->setEditText(who.dob);
  if (!Check1->isChecked()) return;
  // A team takes the earlier team's author and first six members.
  Text1[4]->clear();
  for (int i = 0; i <= MaxMember; ++i) Text2[size_t(i)]->clear();
  Text1[4]->setText(who.post);
  try {
    for (const data::Row& t : data::membersOf(db(), who.key))
      for (int n = 1; n <= 6; ++n) {
        // Member n of the stored row goes to card row n - 1, so member 1 lands in row 0. A null
        // column leaves its box as it was.
        const char* m = fld::TEAM_MEMBER_N[n - 1];
        const char* y = fld::TEAM_DOB_N[n - 1];
        const char* g = fld::TEAM_CATEGORY_N[n - 1];
        if (!t.isNull(m)) Text2[size_t(n - 1)]->setText(t.text(m));
        if (!t.isNull(y)) Combo2[size_t(n - 1)]->setEditText(t.text(y));
        if (!t.isNull(g)) Combo3[size_t(n - 1)]->setEditText(t.text(g));
      }
  } catch (const data::DbError&) {
    // The members stay empty: the completion goes on without them.
  }
}

namespace {

// Keys that move, delete or change nothing never complete.
bool completes(int key) {
  // Completing after Backspace or Delete would put the removed tail straight back, so those keys
  // have to be listed here.
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete: return false;
    default: return key != 0 && key != Qt::Key_unknown;
  }
}

}  // namespace

// Enter walks the boxes: 0 to 3 in turn, then the grade, while members go down the open rows to
// the author box and from there back to box 0.
void frmGirl::enterPressed(QLineEdit* box) {
  auto focusOn = [this](QWidget* w, int tab) {
    // The page comes first, since a widget on a hidden page can't show the focus.
    SSTab1->setCurrentIndex(tab);
    w->setFocus();
  };
  for (int i = 0; i < 4; ++i)
    if (box == Text1[size_t(i)]) {
      focusOn(i < 3 ? static_cast<QWidget*>(Text1[size_t(i + 1)]) : Combo1[0], 0);
      return;
    }
  if (box == Text1[4]) {
    focusOn(Text1[0], 0);
    return;
  }
  for (int r = 0; r < kMemberRows; ++r)
    if (box == Text2[size_t(r)]) {
      // Past the last open row the author box is next.
      const bool next = r < kMemberRows - 1 && Text2[size_t(r + 1)]->isEnabled();
      focusOn(next ? Text2[size_t(r + 1)] : Text1[4], 1);
      return;
    }
}

bool frmGirl::eventFilter(QObject* o, QEvent* e) {
  // A row number opens the member import, also on a single person's card.
  if (e->type() == QEvent::MouseButtonRelease &&
      std::find(Label5.begin(), Label5.end(), o) != Label5.end()) {
    loadMembersFromFile(*this);
    return true;
  }
  auto* box = qobject_cast<QLineEdit*>(o);
  if (!box) return core::Card::eventFilter(o, e);
  if (e->type() == QEvent::FocusIn) {
    // Deferred to the next event loop pass, because the mouse press that gave the focus would
    // clear a selection made now. With box as context the call is dropped if box is destroyed
    // first.
    if (!box->text().isEmpty()) QTimer::singleShot(0, box, [box] { box->selectAll(); });
  } else if (e->type() == QEvent::KeyRelease) {
    // On release the typed character is already in the box, so InpName() sees the new text.
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      enterPressed(box);
    } else if (completes(key) && !box->isReadOnly()) {
      static constexpr TypeAhead::List kLists[] = {TypeAhead::Names, TypeAhead::Cities,
                                                   TypeAhead::Clubs, TypeAhead::Coaches,
                                                   TypeAhead::Posts};
      // kLists follows the order of Text1, so the index picks both: box 1 completes from Cities.
      for (int i = 0; i < 5; ++i)
        if (box == Text1[size_t(i)]) InpName(box, kLists[i], -1);
      for (int r = 0; r < kMemberRows; ++r)
        if (box == Text2[size_t(r)]) InpName(box, TypeAhead::Names, r);
    }
  }
  return core::Card::eventFilter(o, e);
}

}  // namespace participants
