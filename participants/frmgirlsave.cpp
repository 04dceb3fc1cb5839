// The participant card's saving: what its boxes hold, the save and its buttons, and closing.
#include "participants/frmgirl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/cards/cardframe.h"
#include "documents/register.h"
#include "participants/frmgirl_p.h"
#include "platform/dialogs.h"
#include "scoring/kata/sheet.h"
#include "scoring/kata/store.h"
#include "tree/icons.h"

namespace participants {

namespace {

using core::Sport;
using data::Table;
using girlcard::kUsePrompt;
using girlcard::S;
namespace cmd = core::cmd;

}  // namespace

// ---------------------------------------------------------------- saving

CardData frmGirl::cardData() const {
  // Reads the boxes as they stand and cleans nothing, so save() cleans the text first and calls
  // this again after it has changed the name box.
  CardData c;
  c.name = Text1[0]->text();
  c.city = Text1[1]->text();
  c.club = Text1[2]->text();
  c.coach = Text1[3]->text();
  c.post = Text1[4]->text();
  c.grade = Combo1[0]->currentText();
  c.dob = Combo1[1]->currentText();
  c.outOfCompetition = Check7->isChecked();
  c.teamFlag = Check1->isChecked() ? 1 : 0;
  // MaxMember is the last row's index, not a count: 5 gives six rows and -1 none, with kMemberRows
  // as the ceiling. Empty rows are kept, so a member's position in the list is its row on the
  // card.
  for (int i = 0; i <= MaxMember && i < kMemberRows; ++i)
    c.members.push_back({Text2[size_t(i)]->text(), Combo2[size_t(i)]->currentText(),
                         Combo3[size_t(i)]->currentText(), Check6[size_t(i)]->isChecked() ? 1 : 0});
  return c;
}

// Takes what the card shows, saved or not. Only the EST category and the KAT marks are looked up
// in the database.
documents::cards::CardSheet frmGirl::cardSheet() const {
  documents::cards::CardSheet s;
  s.name = Text1[0]->text();
  s.birth = Combo1[1]->currentText();
  s.city = Text1[1]->text();
  s.club = Text1[2]->text();
  s.coach = Text1[3]->text();
  s.rank = Combo1[0]->currentText();
  for (size_t r = 0; r < s.apparatus.size(); ++r)
    s.apparatus[r] = {ResultRowName[r]->text(), ResultRowValue[r]->text(),
                      ResultRowPlace[r]->text()};
  s.total[1] = ResultTotal->text();
  s.total[2] = ResultPlace->text();
  s.team = Check1->isChecked();
  for (size_t i = 0; i < Text2.size(); ++i)
    s.members.push_back({Text2[i]->text(), Combo2[i]->currentText(), Combo3[i]->currentText()});
  s.composer = Text1[4]->text();
  s.ART = d_.is(Sport::ART);
  s.ART_MAN = d_.ART_MAN;
  if (IsOFP) {
    for (int c = 0; c < 2; ++c) s.ofp.heading[size_t(c)] = ListView1->headerItem()->text(c);
    // Bounded by the list as well as by OFPCount, since topLevelItem() returns null past the last
    // row.
    for (int i = 0; i < OFPCount && i < ListView1->topLevelItemCount(); ++i)
      s.ofp.tests.push_back(
          {ListView1->topLevelItem(i)->text(0), ListView1->topLevelItem(i)->text(1)});
    s.ofp.total = {Label15[0]->text(), Label15[1]->text(), Label15[2]->text()};
  }
  if (d_.is(Sport::EST)) {
    s.est.category = estCategoryName();
    for (size_t c = 0; c < s.est.heading.size(); ++c) s.est.heading[c] = Label16[c]->text();
    for (size_t c = 0; c < s.est.stages.size(); ++c) s.est.stages[c] = Label17[c]->text();
    for (size_t c = 0; c < s.est.results.size(); ++c) s.est.results[c] = Label18[c]->text();
  }
  s.group = Text3->text();
  if (d_.is(Sport::AER)) {
    for (size_t c = 0; c < Label22.size(); ++c)
      if (Label22[c]) s.aer.heading[c] = Label22[c]->text();
    for (size_t c = 0; c < Label24.size(); ++c) s.aer.results[c] = Label24[c]->text();
  }
  if (d_.is(Sport::KAT)) {
    // The entry's own stored marks: the score panel may hold another's.
    s.kat.type = d_.KAT_TYPE;
    // An entry not stored yet has no key, and its mark cells keep their defaults.
    if (!EntryKey.isEmpty())
      if (const auto g = db().first(Table::GIRLS, data::keyIs(Table::GIRLS, EntryKey)))
        kataCells(*g, s.kat);
  }
  return s;
}

// Copies one computed sheet into the card's grid, a row per round. Marks fill the columns from 0
// and the sum takes column 5, so kMarks can't exceed 5 without the sum overwriting a mark.
void kataCells(const data::Row& girl, documents::cards::CardSheet::Kata& k) {
  namespace kata = scoring::kata;
  kata::Sheet s = kata::loadSheet(girl);
  kata::compute(s);
  for (int r = 0; r < kata::kRounds; ++r) {
    const kata::Round& round = s.rounds[size_t(r)];
    auto& cells = k.cells[size_t(r)];
    for (int m = 0; m < kata::kMarks; ++m) {
      cells[size_t(m)] = round.marks[size_t(m)];
      k.struck[size_t(r)][size_t(m)] = round.struck[size_t(m)];
    }
    cells[5] = round.sum;
  }
  // The total and the places belong to the sheet, not to a round, so they use columns 6 and 7
  // beside the sums: place12 in the first row, placeF in the third.
  k.cells[0][6] = s.total;
  k.cells[0][7] = s.place12;
  k.cells[2][7] = s.placeF;
}

QString frmGirl::estCategoryName() const {
  // The group's row, also for a card opened on a flow: GroupKey is the group above it.
  try {
    const auto g = db().first(Table::FLOWS, data::keyIs(Table::FLOWS, GroupKey), QString(),
                              {fld::FLOW_EST_GR});
    if (!g || g->isNull(fld::FLOW_EST_GR)) return {};
    const qint64 i = g->integer(fld::FLOW_EST_GR);
    // The stored number is an index into AgeNames. With three names, 0 to 2 give a name, while -1
    // or 3 gives an empty string instead of reading outside the list.
    return i >= 0 && i < AgeNames.size() ? AgeNames[int(i)] : QString();
  } catch (const data::DbError&) {
    return {};
  }
}

void frmGirl::Command1_Click(int index) {
  switch (index) {
    case 0: save(); break;
    case 1:
      rememberSwitches();
      leave();
      break;
    case 2: {
      namespace cards = documents::cards;
      if (platform::msgBox(cards::cardQuestion(), platform::Buttons::YesNo,
                           platform::Icon::Question, QString(), this) == platform::Answer::No)
        return;
      // The sheet is built now from the boxes, without a save(), so the written card can differ
      // from the stored entry.
      cards::runCardWriter(cards::cardWriterFor(IsOFP, d_), db(), EventKey, cardSheet(), this);
      break;
    }
    default: break;
  }
}

// Shared exit for failed checks. The message is modal, so the focus moves only after it is closed;
// focus may be null when the caller picks the place itself. SaveRefused is how saveChanges()
// learns that nothing was stored.
void frmGirl::refuse(const char* message, QWidget* focus) {
  platform::msgBox(S(message), platform::Buttons::Ok, platform::Icon::Exclamation, QString(), this);
  if (focus && focus->isEnabled()) focus->setFocus();
  SaveRefused = true;
}

void frmGirl::setCaption() {
  const CardLayout l = cardLayout(d_, Check1->isChecked(), IsOFP);
  setWindowTitle(l.captionPrefix + Text1[0]->text());
}

// Runs in a fixed order: clean the boxes, join the member names, check, write, then clear the
// change flags. Past the Loading test, each early return sets SaveRefused and leaves the change
// flags alone, so unsaved edits still count as unsaved.
void frmGirl::save() {
  if (Loading) return;
  SaveRefused = false;
  // Only boxes 0 to 3 are cleaned, and the result goes back into them so that the card shows what
  // goes into the save; box 4 is taken as typed.
  for (int i = 0; i < 4; ++i)
    Text1[size_t(i)]->setText(data::cleanName(Text1[size_t(i)]->text(), true));

  // Taken before the join for the member checks; only the name box changes after this, so its
  // members and team flag stay valid.
  const CardData typed = cardData();
  if (memberNamed(d_)) {
    const JoinedNames joined = joinMemberNames(typed.members);
    // No goes back to the card with everything as it was typed.
    if (!joined.complete &&
        platform::msgBox(S("Введен не весь состав команды. Все равно сохранить?"),
                         platform::Buttons::YesNo, platform::Icon::Question, QString(),
                         this) != platform::Answer::Yes) {
      SaveRefused = true;
      return;
    }
    Text1[0]->setText(joined.text);
  }
  // Tested after the join, so a team whose joined name is empty is refused too.
  if (Text1[0]->text().isEmpty()) {
    refuse("Должно быть указано имя спортсмена!", Text1[0]);
    return;
  }
  // A group entry is checked member by member; the card's own birth box counts only for other
  // entries, and then only if the discipline requires it.
  if (groupEntry(d_, typed.teamFlag)) {
    if (const auto problem = firstMemberProblem(typed.members)) {
      refuse(problem->kind == MemberProblem::NoName ? "Должно быть указано имя спортсмена!"
                                                    : "Должен быть указан год рождения!",
             nullptr);
      SSTab1->setCurrentIndex(1);
      return;
    }
  } else if (dobRequired(d_) && Combo1[1]->currentText().isEmpty()) {
    // The page is switched first, so that refuse() can put the focus on a box that is visible.
    SSTab1->setCurrentIndex(0);
    refuse("Должен быть указан год рождения!", Combo1[1]);
    return;
  }

  // Read again, because the name box may now hold the joined member names that typed lacks.
  const CardData c = cardData();
  core::MainState& st = mainState();
  try {
    if (AddGirl) {
      const data::Athlete person{c.name, c.dob, c.city, c.club, c.coach};
      if (!samePersonKeys(db(), EventKey, person).isEmpty() &&
          platform::msgBox(S("Участник ") + c.name + S(" уже есть в соревновании. Продолжить?"),
                           platform::Buttons::YesNo, platform::Icon::Question, QString(),
                           this) != platform::Answer::Yes) {
        SaveRefused = true;
        return;
      }
      NewEntryPlace at;
      at.eventKey = EventKey;
      at.dayKey = DayKey;
      at.groupKey = GroupKey;
      at.subFlowKey = SubFlowKey;
      at.startN = NewStartN;
      // Without loaded orders there is no EntryVids[0] to read, so six -1 values stand in.
      at.vids = EntryVids.empty() ? Order{-1, -1, -1, -1, -1, -1} : EntryVids[0];
      at.isOFP = IsOFP;
      const data::NewRow row = saveNewEntry(db(), c, d_, at);
      EntryKey = row.key;
      if (EntryKeys.isEmpty()) EntryKeys << QString();
      EntryKeys[0] = row.key;
      if (QTreeWidget* lv = ctx_.lv) {
        // A provisional row until the list is filled again.
        lv->clearSelection();
        auto* it = new QTreeWidgetItem(lv);
        it->setText(0, c.name);
        it->setText(1, c.dob);
        it->setText(2, storedGrade(c.grade, c.outOfCompetition));
        it->setText(3, c.city);
        it->setText(4, c.club);
        it->setText(5, c.coach);
        it->setText(6, QString::number(NewStartN));
        // Column 9 holds the row's key, by which afterNewEntry() finds the entry once the table is
        // refilled.
        it->setText(9, row.key);
        it->setText(24, FlowName);
        it->setIcon(0, tree::listIcon(IsOFP ? 15 : c.teamFlag == 1 ? 6 : 1));
        it->setCheckState(0, Qt::Checked);
        lv->setCurrentItem(it);
        it->setSelected(true);
      }
      setCaption();
      // Cleared once the row exists: with AddGirl left true, the next save() would add the person
      // a second time instead of updating the entry.
      AddGirl = false;
      st.AddGirl = false;
      afterNewEntry();
    } else {
      // The entry on the card, also when the list row it came from was stale.
      QStringList keys = SameKeys;
      if (!EntryKey.isEmpty() && !keys.contains(EntryKey)) keys << EntryKey;
      // The keys found for the same person go in together with the card's own, so the edit isn't
      // limited to one entry.
      saveExistingEntries(db(), c, d_, keys, EntryKeys, EntryVids);
      if (QTreeWidgetItem* it = ctx_.lv ? ctx_.lv->currentItem() : nullptr) {
        it->setText(0, c.name);
        it->setText(1, c.dob);
        it->setText(2, storedGrade(c.grade, c.outOfCompetition));
        it->setText(3, c.city);
        it->setText(4, c.club);
        it->setText(5, c.coach);
      }
      setCaption();
      ctx_.fillLabels();
    }
    if (VKChanged && !ResultsAge) {
      // The out-of-competition state changed: the group's places follow.
      st.FlowKey = GroupKey;
      core::commands().run(cmd::CalcPosition);
    }
  } catch (const data::DbError& e) {
    // Nothing of this save was written; the card keeps what was typed.
    core::errorBox(e, this);
    SaveRefused = true;
    return;
  }
  setChanged(false);
  VidChanged = false;
  VKChanged = false;
}

// Renumbers and recalculates before refilling the table, so the list is filled from the new
// figures. The refill replaces the provisional row, hence the search by key and the fresh lookup
// of SameKeys.
void frmGirl::afterNewEntry() {
  core::MainState& st = mainState();
  ctx_.calcNumbers();
  ctx_.calcGirls();
  st.FlowKey = GroupKey;
  if (!ResultsAge) core::commands().run(cmd::CalcPosition);
  ctx_.timeControll();
  ctx_.timeControll();
  ctx_.fillFindCombo();
  ctx_.fillTable();
  ctx_.fillLabels();
  if (QTreeWidget* lv = ctx_.lv) {
    QTreeWidgetItem* mine = nullptr;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = lv->topLevelItem(i);
      const bool me = it->text(9) == EntryKey;
      it->setSelected(me);
      if (me && !mine) mine = it;
    }
    if (mine) lv->setCurrentItem(mine);
    CheckButtons();
    if (QTreeWidgetItem* sel = lv->currentItem())
      SameKeys = samePersonKeys(
          db(), EventKey,
          data::Athlete{sel->text(0), sel->text(1), sel->text(3), sel->text(4), sel->text(5)});
  }
  ImageCombo3->setEnabled(false);
  ctx_.fillLabels();
}

void frmGirl::Command2_Click(int index) {
  if (index == 2) {
    // The presentation of the main list's selected entry.
    documents::mnuPredst1_Click();
    return;
  }
  if (index != 1) return;
  if (platform::msgBox(S("Удалить всех участников из состава команды?"), platform::Buttons::YesNo,
                       platform::Icon::Question, QString(), this) != platform::Answer::Yes)
    return;
  clearMembers();
}

// ---------------------------------------------------------------- closing

bool frmGirl::hasUnsavedChanges() const { return changed() || VidChanged; }

bool frmGirl::saveChanges() {
  save();
  return !SaveRefused;
}

void frmGirl::discardChanges() {
  setChanged(false);
  VidChanged = false;
}

// The prompt switch is written as a setting under kUsePrompt, while the results switch is assigned
// through the reference that showRes() returns.
void frmGirl::rememberSwitches() {
  core::keys::write(kUsePrompt, Check4->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  showRes() = Check5->isChecked() ? 1 : 0;
}

void frmGirl::closeEvent(QCloseEvent* e) {
  rememberSwitches();
  core::Card::closeEvent(e);
}

// Escape in a Qt dialog arrives here without a close event, so closeEvent() alone would lose the
// switches.
void frmGirl::reject() {
  rememberSwitches();
  core::Card::reject();
}

}  // namespace participants
