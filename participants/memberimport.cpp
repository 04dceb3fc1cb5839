/*
 * Wires the member import button and runs a modal file dialog, whose callback copies the members
 * it delivers into the card's rows.
 */
#include "participants/memberimport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "groups/import/frmopengroupfile.h"
#include "groups/import/importlogic.h"
#include "participants/frmgirl.h"

namespace participants {

void connectMemberImport(frmGirl& card) {
  QObject::connect(card.Command2[0], &QToolButton::clicked, &card,
                   [&card] { loadMembersFromFile(card); });
}

void loadMembersFromFile(frmGirl& card) {
  const core::Discipline& d = card.discipline();
  const bool est = d.is(core::Sport::EST);
  groups::frmOpenGroupFile w(
      groups::memberLimit(d),
      [&card, est](const std::vector<groups::Member>& members, int limit) {
        // Runs to the limit, not to the number loaded, so surplus rows are emptied: with limit 6
        // and 4 members, rows 4 and 5 get a blank Member.
        for (int k = 0; k < limit && k < kMemberRows; ++k) {
          const size_t r = size_t(k);
          const groups::Member m = k < int(members.size()) ? members[r] : groups::Member{};
          card.Text2[r]->setText(m.name);
          card.Combo2[r]->setCurrentText(m.birth);
          card.Combo3[r]->setCurrentText(m.grade);
          // Loaded members of an aesthetic group perform; cleared rows do not.
          card.Check6[r]->setChecked(est && k < int(members.size()));
        }
        // Called after the loop, once the rows are complete.
        if (est) card.EST_FillTable();
      },
      &card);
  w.exec();
}

}  // namespace participants
