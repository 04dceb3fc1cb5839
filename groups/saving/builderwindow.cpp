/*
 * Carries a group between the builder window's controls and the stored rows, in both directions.
 * On a save the controls are read into plain settings, the flow times are taken from the list
 * rows, the checks and questions follow, and then the rows, the tree and the schedule are changed
 * under one transaction. A load runs the other way and sets the controls in a fixed order, because
 * switching the discipline item overwrites some of them. The main state's ChangeFlow and
 * chFlowCode decide whether a save adds a group or replaces one.
 */
#include "groups/saving/builderwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <iterator>

#include "core/app.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/builderdefaults.h"
#include "groups/building/starttime.h"
#include "groups/flowlogic.h"
#include "groups/frmlist.h"
#include "groups/saving/groupload.h"
#include "platform/dialogs.h"
#include "platform/strings.h"
#include "schedule/host.h"
#include "schedule/timing.h"
#include "tree/competitiontree.h"
#include "tree/treecommands.h"

namespace groups::saving {

using data::Table;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using platform::S;

// Controls of the discipline panels that not every build of the window
// has; a missing one reads as nothing chosen and takes no value.
template <class T>
T* part(const frmList& w, const char* name) {
  // The lookup is by object name at run time, so a misspelt name or a control of another type
  // gives null and no build error. Callers test the pointer or pass it to the helpers below that
  // accept null.
  return w.findChild<T*>(QString::fromLatin1(name));
}
QComboBox* combo(const frmList& w, const char* name) { return part<QComboBox>(w, name); }
// A missing box and a box without a selection both give -1.
int pos(const QComboBox* c) { return c ? c->currentIndex() : -1; }
QString text(const QComboBox* c) { return c ? c->currentText() : QString(); }
// The first chosen option of an option array "Name(0)", "Name(1)" …
int option(const frmList& w, const char* name, int count) {
  // Buttons that do not exist are skipped, but the index stays the one in the name: with only
  // "(2)" checked the result is 2. No checked button gives -1.
  for (int i = 0; i < count; ++i)
    if (auto* o =
            w.findChild<QRadioButton*>(QString::fromLatin1(name) + QStringLiteral("(%1)").arg(i)))
      if (o->isChecked()) return i;
  return -1;
}
void setOption(frmList& w, const char* name, int i, bool on = true) {
  // An index without a button, such as a stored -1, finds nothing and leaves the options as they
  // are.
  if (auto* o =
          w.findChild<QRadioButton*>(QString::fromLatin1(name) + QStringLiteral("(%1)").arg(i))) {
    if (on) {
      o->setChecked(true);
    } else if (o->isChecked()) {
      // An exclusive option cannot be cleared on its own.
      const bool ex = o->autoExclusive();
      // Qt keeps the checked button of an exclusive group checked, so exclusivity is lifted for
      // this one call and then put back to its former value.
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(ex);
    }
  }
}
void setPos(QComboBox* c, int i) {
  // An index outside the list leaves the current choice alone; a stored -1 therefore does not
  // clear the box.
  if (c && i >= 0 && i < c->count()) c->setCurrentIndex(i);
}
void setText(QComboBox* c, const QString& t) {
  if (!c || t.isEmpty()) return;
  if (c->isEditable()) {
    c->setCurrentText(t);
    return;
  }
  // A fixed list takes only a text it already holds. A stored text that is no longer offered
  // leaves the current choice.
  const int i = c->findText(t);
  if (i >= 0) c->setCurrentIndex(i);
}

// Prefers the caption the window shows on the option button and falls back on fixed words when
// that button is absent. A negative stage gives an empty caption, which the name builders leave
// out.
QString stageCaption(const frmList& w, const GroupSettings& s) {
  if (s.artStage < 0) return QString();
  if (auto* o = w.findChild<QRadioButton*>(QStringLiteral("Option5(%1)").arg(s.artStage)))
    return o->text();
  return s.artStage == 0 ? S("Квалификация") : S("Финал");
}

// Keeps the box's own positions, since apparatusCode turns a position in this list into the stored
// code.
QStringList itemsOf(const QComboBox* c) {
  QStringList out;
  if (c)
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// The day the group goes to: the day list's choice, else the day of the
// tree's selection.
QString dayKeyOf(const frmList& w, core::Context& c) {
  // DayKeys runs parallel to the items of Combo6, so the same index serves both.
  const int i = w.Combo6->currentIndex();
  if (i >= 0 && i < int(w.DayKeys.size())) return w.DayKeys[size_t(i)];
  QTreeWidgetItem* n = c.tv ? c.tv->currentItem() : nullptr;
  if (!n) return QString();
  // The kind is taken once, from the selected node, so the steps below do not chain. An 'R' node
  // goes down to its first child, 'F' and 'B' go up one level, 'S' and 'K' go up two; for a flow
  // that is flow, group, day. Other kinds are returned as they are, and a climb past the top gives
  // an empty key.
  const QChar k = data::kindOf(tree::nodeKey(n));
  if (k == QLatin1Char('R') && n->childCount() > 0) n = n->child(0);
  if (k == QLatin1Char('F') || k == QLatin1Char('B')) n = n->parent();
  if ((k == QLatin1Char('S') || k == QLatin1Char('K')) && n->parent()) n = n->parent()->parent();
  return n ? tree::nodeKey(n) : QString();
}

// Runs inside the save's transaction after the group is written, so a DbError thrown here abandons
// the group as well.
void writeDefaults(frmList& w, const GroupSettings& s, bool rebuild) {
  BuilderDefaults d;
  // The order of these pointers must match the order of SecBox, because entry i takes the text of
  // box i.
  QString* secs[9] = {&d.INDsec, &d.GRsec,  &d.OFPsec, &d.ESTsec, &d.ESTsecShort,
                      &d.AERsec, &d.MANsec, &d.KATsec, &d.ARTsec};
  for (int i = 0; i < 9; ++i) *secs[i] = w.SecBox[size_t(i)]->text();
  d.sfNum = int(leadingInt(w.Text6[0]->text()));
  d.sfMin = int(leadingInt(w.Text6[1]->text()));
  d.exercises = w.exercises();
  core::state().Prog = s.discipline;
  d.prog = s.discipline;
  // The flag is true only for a new group with the exercise list; a re-build passes false.
  d.write(s.ofp && !rebuild);
}

}  // namespace

// Takes the raw positions and texts of the controls without checking them. Refusals, year ordering
// and the conversion to stored codes happen later, in refusal and groupFields.
GroupSettings readSettings(frmList& w) {
  GroupSettings s;
  s.discipline = w.discipline();
  s.group = w.Check3->isChecked();
  s.ofp = w.Check2->isChecked();
  s.est = w.Check6->isChecked();
  s.wa = w.Check1->isChecked();
  // Discipline 8 has its own pair of year boxes, and these are looked up by name because the
  // window may lack them.
  if (s.discipline == 8) {
    s.yearFrom = text(combo(w, "Combo19(0)"));
    s.yearTo = text(combo(w, "Combo19(1)"));
  } else {
    s.yearFrom = w.Combo1->currentText();
    s.yearTo = w.Combo2->currentText();
  }
  s.category = w.Combo4->currentText();
  s.categoryPos = w.Combo4->currentIndex();
  s.vid = w.Combo3->currentText();
  s.vidPos = w.Combo3->currentIndex();
  s.groupType = w.Combo21->currentIndex();
  s.byYear = w.Option1[0]->isChecked();
  s.ex = w.ApparatusCount;
  s.sec = int(leadingInt(w.secondsBox()->text()));
  s.letter = w.Combo5->currentText();
  s.numSf = w.Text6[0]->text();
  s.minSf = w.Text6[1]->text();
  for (int i = 0; i < 6; ++i) {
    // Raw box positions, where 0 is the empty item; groupFields takes one off when it stores them.
    s.orderPos[size_t(i)] = w.ImageCombo1[size_t(i)]->currentIndex();
    s.orderEnabled[size_t(i)] = w.ImageCombo1[size_t(i)]->isEnabled();
  }
  s.vert = w.Check5->isChecked();
  s.maxDPos = w.Combo8->currentIndex();
  s.ageGroup = w.Combo23->currentIndex();
  // The position in Combo23 is looked up in the list computed for the current year. A position
  // outside that list leaves the name empty.
  const auto ages = rhythmicAgeGroups(QDate::currentDate().year());
  if (s.ageGroup >= 0 && s.ageGroup < int(ages.size()))
    s.ageGroupName = ages[size_t(s.ageGroup)].name;
  // "В один этап" names no stage.
  if (w.Combo22->currentIndex() == 0 || w.Combo22->currentIndex() == 1)
    s.stageName = w.Combo22->currentText();
  s.manCat = w.Combo12->currentIndex();
  s.estGr = w.Combo9->currentIndex();
  s.estShort = w.Check7->isChecked();
  s.aerCat = w.Combo10->currentIndex();
  s.aerAge = w.Combo11->currentIndex();
  s.aerSex = option(w, "Option2", 3);
  if (auto* d = part<QLineEdit>(w, "Text10")) s.aerD = d->text();
  if (auto* f = w.findChild<QRadioButton*>(QStringLiteral("Option3(1)")))
    s.aerFinal = f->isChecked();
  s.aerY1 = w.Label12[0]->text();
  s.aerY2 = w.Label12[1]->text();
  s.katType = w.Combo14->currentIndex();
  s.katAge = w.Combo13->currentIndex();
  s.katSex = option(w, "Option4", 3);
  if (auto* l = part<QLabel>(w, "Label16")) s.katName = l->text();
  s.katEx = text(combo(w, "Combo15"));
  for (int i = 0; i < 3; ++i) {
    QComboBox* k = w.findChild<QComboBox*>(QStringLiteral("Combo16(%1)").arg(i));
    s.kataNames[size_t(i)] = text(k);
    s.kataPos[size_t(i)] = pos(k);
  }
  // Any text other than the men's item, an empty one included, reads as 1.
  s.artSex = w.Combo17->currentText() == S("Мужчины") ? 0 : 1;
  s.artAge = pos(combo(w, "Combo18"));
  s.artAgeName = text(combo(w, "Combo18"));
  s.artStage = option(w, "Option5", 2);
  s.artGrade = pos(combo(w, "Combo20"));
  s.artGradeName = text(combo(w, "Combo20"));
  // True only when the first option is checked; with neither checked it is false.
  s.artFig = option(w, "Option6", 2) == 0;
  // The count comes from the label and the names from the list, so the label has to be up to date
  // with the ticks before the settings are read.
  s.ofpN = w.Label9->text().toInt();
  for (const Exercise& e : w.exercises().items())
    if (e.ticked) s.ofpExercises << e.name;
  s.memberSlots = w.memberSlots();
  return s;
}

void BuildFlows(frmList& w) {
  core::Context c = schedule::mainContext();
  BuildFlows(w, c);
}

void BuildFlows(frmList& w, core::Context& c) {
  // A context without a state of its own works on the global one.
  core::MainState& st = c.st ? *c.st : core::state();
  const std::vector<BuilderRow>& rows = w.list().rows();
  auto ask = [&w](const char* q) {
    return platform::msgBox(S(q), Buttons::YesNo, Icon::Question, QString(), &w) == Answer::Yes;
  };
  if (rows.empty() && !ask("Список спортсменов не заполненн. Создать 'пустую' группу?")) return;

  GroupSettings s = readSettings(w);
  // Minutes from midnight: 9 and 30 give 570.
  const int start = int(leadingInt(w.Text2->text()) * 60 + leadingInt(w.Text3->text()));
  const std::vector<FlowSpan> flows = flowTable(rows, start);
  CheckInput ci;
  ci.rows = int(rows.size());
  // The day-end test counts from the start the group is saved with, the
  // one picked in the start-time list.
  ci.start = flows.front().from;
  // Measured from the first flow's start to the last flow's end, so pauses between flows count.
  // Flows 570-600 and 610-640 give 70, not 60. The flow table holds at least one span even for an
  // empty list, which front() and back() rely on.
  ci.duration = flows.back().to - flows.front().from;
  ci.s = s;
  ci.ofpTicked = w.Label9->text().toInt();
  ci.dayText = w.Combo6->currentText();
  // The first failed check ends the save before any name is asked or row written, and the focus
  // goes to the control that has to change.
  if (const auto r = refusal(ci)) {
    platform::msgBox(r->message, Buttons::Ok, Icon::Exclamation, QString(), &w);
    if (r->focus == Focus::Vid) w.Combo3->setFocus();
    if (r->focus == Focus::Order) w.ImageCombo1[size_t(r->box)]->setFocus();
    if (r->focus == Focus::Exercises) w.ListView2->setFocus();
    return;
  }
  // Asked only with two or more rows. Answering no carries on with the rows in their present
  // order.
  if (!w.MixDone && rows.size() > 1 && ask("Не проведена жеребьевка! Провести?")) {
    // The draw is the builder's own command; the secretary saves afterwards.
    if (QAction* a = w.findChild<QAction*>(QStringLiteral("tlbRange"))) a->trigger();
    return;
  }

  // The team's name is asked before anything is written, so a cancel
  // leaves the day as it was.
  QString groupName = w.Panel[7]->text();
  // The last item of the age list is the one that needs a typed team name: with five items, index
  // 4. Any other choice keeps the name already in the panel.
  QComboBox* artAge = combo(w, "Combo18");
  if (s.discipline == 8 && artAge && artAge->count() > 0 &&
      artAge->currentIndex() == artAge->count() - 1) {
    const auto a = platform::inputBox(S("Введите название Команды:"), S("Команда"),
                                      teamNameProposal(rows, w.Combo17->currentText()), &w);
    if (!a || a->isEmpty()) return;
    groupName = teamGroupName(*a, stageCaption(w, s));
    w.Panel[7]->setText(groupName);
  }

  const QString dayKey = dayKeyOf(w, c);
  if (dayKey.isEmpty() || !c.db) return;
  // The years box shows the earlier year first, as stored.
  if (s.discipline != 8) {
    // Only the boxes are changed here. The settings keep the years as typed, and groupFields
    // orders the pair again for the row.
    const auto [from, to] = orderedYears(s.yearFrom, s.yearTo);
    if (from != s.yearFrom) {
      w.Combo1->setCurrentText(from);
      w.Combo2->setCurrentText(to);
    }
  }

  // Read once, so that the key to replace, the defaults flag and the closing message all follow
  // the same answer.
  const bool rebuild = st.ChangeFlow;
  SaveInput in;
  in.s = s;
  in.rows = rows;
  in.flows = flows;
  in.dayKey = dayKey;
  in.orderItems = itemsOf(w.ImageCombo1[0]);
  // An empty key tells saveGroup that there is no old group to delete.
  in.replaces = rebuild ? st.chFlowCode : QString();
  NameInput ni;
  ni.range = timeRange(flows);
  ni.groupName = groupName;
  ni.discipline = s.discipline;
  // A day key of kind 'V' marks a results day, for which composedName builds the discipline 8 name
  // from age, grade and stage.
  ni.resultsDay = data::kindOf(dayKey) == QLatin1Char('V');
  ni.artAge = s.artAgeName;
  ni.artGrade = s.artGradeName;
  ni.stage = stageCaption(w, s);
  in.name = composedName(ni);

  c.selectNode(dayKey);
  SavedGroup saved;
  data::Database& db = c.database();
  // The group and what follows from it (the day's schedule recomputed, the
  // flows renumbered) are one change of the file: a failure on the way
  // leaves the file as it was, and the tree shows it so again.
  try {
    // Everything up to the commit is in this scope, including saveGroup, which opens a Transaction
    // of its own. A DbError on the way skips the commit and goes to the handler below.
    data::Transaction tx(db);
    const auto day =
        db.first(Table::DATES, data::keyIs(Table::DATES, dayKey), QString(), {fld::DATE_VALUE});
    // A missing day gives an empty date here; saveGroup looks the same key up again and throws, so
    // no group is stored with it.
    in.date = day ? day->text(fld::DATE_VALUE) : QString();
    // Runs before the new rows are inserted, so it meets the day without the new group; on a
    // re-build the old group is still there.
    building::CheckTiming(db, dayKey, in.flows.front().from);
    saved = saveGroup(db, in);

    writeDefaults(w, s, rebuild);

    // The tree shows the group only now that it is stored.
    if (c.tv) {
      // Deleting the item takes its child nodes along. It happens only when saveGroup reports that
      // the old rows are gone, so the tree and the file agree.
      if (saved.replaced)
        if (QTreeWidgetItem* old = tree::FindNode(*c.tv, in.replaces)) delete old;
      if (c.addNode(dayKey, saved.group.key, saved.group.text, saved.picture, saved.picture)) {
        for (const SavedNode& f : saved.flows) c.addNode(saved.group.key, f.key, f.text, 1, 2);
        c.selectNode(saved.group.key);
      }
      c.nodeClick();
      // Selected again after the click handling, so that the steps below begin with the new group
      // selected.
      c.selectNode(saved.group.key);
      schedule::TimeControll(c);
      schedule::TimeControll(c);
      tree::sfNumeration(c);
      c.calcGirls();
      c.fillFindCombo();
      c.sortTree();
      tree::SetTvForeColor(*c.tv, st.tvForeColor);
    }
    // Comes last because the recomputation and renumbering above belong to the same change. A
    // commit before them would keep the group even when one of them fails.
    tx.commit();
  } catch (const data::DbError& e) {
    // The transaction object is already destroyed when the handler runs, so the rebuilt tree reads
    // the file without the abandoned change. Nodes added before the failure disappear with the
    // rebuild.
    core::errorBox(e, &w);
    if (c.tv) {
      c.rebuildTree();
      c.selectNode(dayKey);
      c.nodeClick();
    }
    return;
  }

  frmList::SaveDone = true;
  // A re-build ends with the window closed and no question, since the group it was opened for has
  // been replaced.
  if (rebuild) {
    platform::msgBox(S("Группа пересоздана."), Buttons::Ok, Icon::Information, QString(), &w);
    w.closeStep();
    return;
  }
  QString q = S("Группа и потоки созданы. Закрыть форму \"") + w.windowTitle() + S("\"?");
  // The hint is added only when the level above the day has more than one child, which means there
  // is another day to save the group to.
  if (c.tv)
    if (QTreeWidgetItem* g = tree::FindNode(*c.tv, saved.group.key))
      if (g->parent() && g->parent()->parent() && g->parent()->parent()->childCount() > 1)
        q += QChar(13) + S("(Если группа выступает еще в другой день, ") +
             S("вы можете, не закрывая форму, изменить дату/время, настройки, и еще раз "
               "сохранить форму)");
  if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), &w) == Answer::Yes) {
    w.closeStep();
    return;
  }
  // Staying open: the next group goes after the one just saved.
  w.CountStartTime();
  w.FillTime();
}

// ---------------------------------------------------------------- re-build

bool LoadGroup(frmList& w) {
  // Sets the window from the stored row in an order that matters: common settings and check boxes,
  // then the discipline item worked out from them, the discipline's own fields, the switch, the
  // values the switch may have overwritten, and the entries last.
  if (!core::hasDb()) return false;
  std::optional<StoredGroup> g;
  try {
    g = readStoredGroup(core::db(), core::state().chFlowCode);
  } catch (const data::DbError& e) {
    core::errorBox(e, &w);
    return false;
  }
  // No control has been touched up to here, so a false result leaves the window as it was.
  if (!g) return false;
  const data::Row& r = g->flow;
  // Null and empty text both count as not stored, and the control then keeps what it shows.
  auto has = [&r](const char* f) { return !r.isNull(f) && !r.text(f).isEmpty(); };
  auto whole = [&r](const char* f) { return int(r.integer(f)); };
  auto yes = [&r](const char* f) { return !r.isNull(f) && r.yes(f); };
  w.HoldCalc = false;

  // Common settings.
  if (has(fld::FLOW_CATEGORY)) setText(w.Combo4, r.text(fld::FLOW_CATEGORY));
  if (has(fld::FLOW_WA)) w.Check1->setChecked(r.text(fld::FLOW_WA).toInt() == 1);
  if (has(fld::FLOW_HOUR_FROM)) w.Text2->setText(r.text(fld::FLOW_HOUR_FROM));
  if (has(fld::FLOW_MIN_FROM)) w.Text3->setText(r.text(fld::FLOW_MIN_FROM));
  if (has(fld::FLOW_GROUP)) w.Check3->setChecked(whole(fld::FLOW_GROUP) == 1);
  // The type of a stored group is shown but locked. Both the value and the lock are applied again
  // after the discipline switch.
  if (w.Check3->isChecked()) {
    w.Combo21->show();
    if (has(fld::FLOW_GROUP_TYPE)) setPos(w.Combo21, whole(fld::FLOW_GROUP_TYPE));
    w.Combo21->setEnabled(false);
  }
  if (has(fld::FLOW_LETTER)) setText(w.Combo5, r.text(fld::FLOW_LETTER));
  // The split reads the spin boxes, so they take the stored sizes too.
  if (has(fld::FLOW_NUM_SF)) w.UpDown1[0]->setValue(whole(fld::FLOW_NUM_SF));
  if (has(fld::FLOW_MIN_SF)) w.UpDown1[1]->setValue(whole(fld::FLOW_MIN_SF));
  if (has(fld::FLOW_VID)) setText(w.Combo3, r.text(fld::FLOW_VID));

  // Discipline flags.
  const bool aer = yes(fld::FLOW_AER), man = yes(fld::FLOW_MAN), kat = yes(fld::FLOW_KAT),
             art = yes(fld::FLOW_ART);
  if (yes(fld::FLOW_OFP)) {
    ExerciseList& ex = w.exercises();
    ex.items().clear();
    // The count is limited to the number of exercise columns, because it indexes FLOW_OFP_EX_N:
    // with fifteen columns a stored 20 reads as 15 and a negative count as 0.
    const int n = std::clamp(whole(fld::FLOW_OFP_N), 0, int(std::size(fld::FLOW_OFP_EX_N)));
    // All names come back ticked, because a save stores ticked exercises only. A row without any
    // falls back on the built-in list, so the window does not stand with an empty one.
    for (int i = 0; i < n; ++i) ex.items().push_back({r.text(fld::FLOW_OFP_EX_N[i]), true});
    if (ex.items().empty()) ex = ExerciseList::builtIn();
    w.showExercises();
    w.OFP_CheckExN();
    w.Check2->setChecked(true);
    w.Check6->setChecked(false);
  } else if (yes(fld::FLOW_EST)) {
    // The check boxes are cleared against each other here because they, more than the stored
    // flags, decide the discipline item below.
    w.Check6->setChecked(true);
    w.Check2->setChecked(false);
    w.Check3->setChecked(false);
  } else if (aer || man || kat || art) {
    w.Check6->setChecked(false);
    w.Check2->setChecked(false);
    w.Check3->setChecked(false);
  } else {
    w.Check2->setChecked(false);
  }
  // Run once before the switch and once after it. FLOW_PROG "1" checks the first ranking option
  // and any other text the second, the reverse of how byYear is stored.
  auto rotationAndRanking = [&] {
    if (has(fld::FLOW_VERT)) w.Check5->setChecked(whole(fld::FLOW_VERT) != 0);
    if (has(fld::FLOW_PROG))
      w.Option1[r.text(fld::FLOW_PROG) == QLatin1String("1") ? 0 : 1]->setChecked(true);
  };
  rotationAndRanking();

  // Discipline item.
  const bool c2 = w.Check2->isChecked(), c3 = w.Check3->isChecked(), c6 = w.Check6->isChecked();
  // Unlike !yes(), a null flag does not count as a no. A row with null flags and no box checked
  // therefore stays at item 0 and not item 1.
  auto storedNo = [&r](const char* f) { return !r.isNull(f) && !r.yes(f); };
  // Items 2 to 8 are one above the index in ImageCombo2, so item 4 selects index 3. Items 0 and 1
  // skip the switch and leave that box as it stands. The check boxes are tested before the four
  // flags and win over them.
  int item = 0;
  if (!c3 && !c2 && !c6 && storedNo(fld::FLOW_AER) && storedNo(fld::FLOW_MAN) &&
      storedNo(fld::FLOW_KAT) && storedNo(fld::FLOW_ART))
    item = 1;
  else if (c3 && !c2 && !c6)
    item = 2;
  else if (c2 && !c6)
    item = 3;
  else if (c6)
    item = 4;
  else if (aer)
    item = 5;
  else if (man)
    item = 6;
  else if (kat)
    item = 7;
  else if (art)
    item = 8;

  if (item >= 2) {
    w.ImageCombo2->setCurrentIndex(item - 1);
    switch (item) {
      case 4:
        if (has(fld::FLOW_EST_SHORT)) w.Check7->setChecked(whole(fld::FLOW_EST_SHORT) != 0);
        if (has(fld::FLOW_EST_GR)) setPos(w.Combo9, whole(fld::FLOW_EST_GR));
        break;
      case 5:
        if (has(fld::FLOW_AER_CAT)) setPos(w.Combo10, whole(fld::FLOW_AER_CAT));
        if (has(fld::FLOW_AER_AGE)) setPos(w.Combo11, whole(fld::FLOW_AER_AGE));
        if (has(fld::FLOW_AER_SEX)) setOption(w, "Option2", whole(fld::FLOW_AER_SEX));
        // The false case has to clear the option explicitly, or a choice left from before would
        // stay checked.
        setOption(w, "Option3", 1, yes(fld::FLOW_AER_FINAL));
        // Locked once more after ImageCombo2_Click, so that the lock holds whatever the switch
        // does to the box. Items 6 and 7 do the same.
        w.Combo10->setEnabled(false);
        break;
      case 6:
        if (has(fld::FLOW_MAN_CAT)) setPos(w.Combo12, whole(fld::FLOW_MAN_CAT));
        w.Combo12->show();
        w.Combo12->setEnabled(false);
        break;
      case 7:
        // This label is read back as the stored name on the next save, so text left from before
        // must not carry over.
        if (auto* l = part<QLabel>(w, "Label16")) l->clear();
        if (has(fld::FLOW_KAT_TYPE)) setPos(w.Combo14, whole(fld::FLOW_KAT_TYPE));
        setText(combo(w, "Combo15"), QString::number(r.integer(fld::FLOW_KAT_EX)));
        if (has(fld::FLOW_KAT_AGE)) setPos(w.Combo13, whole(fld::FLOW_KAT_AGE));
        if (has(fld::FLOW_KAT_SEX)) setOption(w, "Option4", whole(fld::FLOW_KAT_SEX));
        for (int i = 0; i < 3; ++i)
          setPos(w.findChild<QComboBox*>(QStringLiteral("Combo16(%1)").arg(i)),
                 int(r.integer(fld::FLOW_KAT_KATA_IND_N[i])));
        w.Combo14->setEnabled(false);
        break;
      case 8: {
        // The positions are found by text, so the order of the two items does not matter. A
        // missing item gives -1, which setPos ignores.
        const int men = w.Combo17->findText(S("Мужчины")),
                  women = w.Combo17->findText(S("Женщины"));
        setPos(w.Combo17, yes(fld::FLOW_ART_MAN) ? men : women);
        if (has(fld::FLOW_ART_AGE_NUMBER))
          setPos(combo(w, "Combo18"), whole(fld::FLOW_ART_AGE_NUMBER));
        if (has(fld::FLOW_ART_GRADE_NUMBER))
          setPos(combo(w, "Combo20"), whole(fld::FLOW_ART_GRADE_NUMBER));
        // Both flags are stored as true for option 0, so true maps back to 0 and false to 1.
        setOption(w, "Option5", yes(fld::FLOW_ART_TYPE) ? 0 : 1);
        setOption(w, "Option6", yes(fld::FLOW_ART_FIG) ? 0 : 1);
        setText(combo(w, "Combo19(0)"), r.text(fld::FLOW_AGE_FROM));
        setText(combo(w, "Combo19(1)"), r.text(fld::FLOW_AGE_TO));
        break;
      }
      default: break;
    }
    w.ImageCombo2_Click();
    // The switch sets the flags and ranking of the item; the stored ones win.
    rotationAndRanking();
    if (item == 2) {
      if (has(fld::FLOW_GROUP_TYPE)) setPos(w.Combo21, whole(fld::FLOW_GROUP_TYPE));
      w.Combo21->setEnabled(false);
      if (has(fld::FLOW_VID)) setText(w.Combo3, r.text(fld::FLOW_VID));
    }
    if (item == 5) w.Combo10->setEnabled(false);
    if (item == 6) w.Combo12->setEnabled(false);
    if (item == 7) w.Combo14->setEnabled(false);
  }

  // Apparatus order, on the lists the switch gave.
  for (int k = 0; k < 6; ++k) {
    const char* f = fld::FLOW_V_N[k];
    // Stored codes are one below the box position: -1 selects the empty item 0, and 2 selects
    // position 3.
    if (!r.isNull(f)) setPos(w.ImageCombo1[size_t(k)], int(r.integer(f)) + 1);
  }
  const int d = w.discipline();
  if (d <= 3) {
    if (has(fld::FLOW_AGE_GROUP_NUM))
      setPos(w.Combo23, whole(fld::FLOW_AGE_GROUP_NUM));
    else
      w.Combo23->setCurrentIndex(w.Combo23->count() - 1);
    // Set after the age group, so the stored years are what the boxes end up with.
    if (has(fld::FLOW_AGE_FROM)) w.Combo1->setCurrentText(r.text(fld::FLOW_AGE_FROM));
    if (has(fld::FLOW_AGE_TO)) w.Combo2->setCurrentText(r.text(fld::FLOW_AGE_TO));
    // A stored step beyond the list falls back to its last item: 7 in a list of five gives 4.
    // Without a stored step the first item is chosen.
    w.Combo4->setCurrentIndex(
        has(fld::FLOW_STEP_NUM)
            ? std::clamp(whole(fld::FLOW_STEP_NUM), 0, std::max(w.Combo4->count() - 1, 0))
            : 0);
  }
  // A re-built group keeps its discipline, so the switch is locked.
  w.ImageCombo2->setEnabled(false);
  if (has(fld::FLOW_SEC)) w.secondsBox()->setText(r.text(fld::FLOW_SEC));
  if (has(fld::FLOW_MAX_D)) {
    const int m = whole(fld::FLOW_MAX_D);
    // The stored value is the maximum itself; 8, 10 and 20 map to positions 0, 1 and 2. Other
    // values leave the box alone.
    if (m == 8 || m == 10 || m == 20) w.Combo8->setCurrentIndex(m == 8 ? 0 : m == 10 ? 1 : 2);
  }

  // Entries, in start-number order, numbered by position.
  w.list().clear();
  // Asked only now, because the answer depends on the discipline controls set above.
  const bool teams = teamMode(w.teamSettings());
  for (const StoredEntry& e : g->entries) {
    BuilderRow row = e.row;
    if (teams) row.members = loadedMembers(e, w.memberSlots());
    w.list().rows().push_back(std::move(row));
  }
  w.HoldCalc = false;
  // Has to follow the filling of the list, as the flow table used below is taken from the loaded
  // rows.
  w.CalcLabels();
  // The group stands on the day already: its own start is what the
  // proposed start (the day's end) was before it.
  w.StartSeconds -= w.flowTable().duration * 60;
  return true;
}

}  // namespace groups::saving
