/*
 * Copies, cuts and pastes entries between the flows of the competition tree. Recording stores only
 * keys and the source group, so the entries themselves are read at paste time and one deleted
 * meanwhile is passed over. The paste first settles everything that needs the user: the discipline
 * check, the target flow and the question about marks. Only then does it open a transaction in
 * which the rows are inserted or moved and both groups refreshed. The clipboard is emptied after
 * the commit; a database failure leaves the recording in place for another try.
 */
#include <QCheckBox>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/schema.h"
#include "data/values.h"
#include "participants/ops/entryops.h"
#include "participants/ops/refresh.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace participants {

using data::Table;
using data::Where;
namespace cmd = core::cmd;

// One clipboard lives for the whole run of the program, created at the first call; callers share
// it by reference.
EntryClipboard& clipboard() {
  static EntryClipboard cb;
  return cb;
}

// ---------------------------------------------------------------- copy, cut

void CopyGirl(core::Context& c, EntryClipboard& cb) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  if (!node) return;
  const QString key = tree::nodeKey(node);
  const QChar kind = data::kindOf(key);
  QString groupKey;
  if (kind == QLatin1Char('S'))
    groupKey = tree::nodeKey(node->parent());
  else if (kind == QLatin1Char('F'))
    groupKey = key;
  else
    return;
  // Only the state value 2 means a cut. Without a state object the recording is a copy.
  cb.CopyMode = !(c.st && c.st->GirlCopied == 2);
  cb.PasteReady = true;
  cb.CopyFlowKey = groupKey;
  // Cleared before the query, so a missing group or a database error cannot leave the values of an
  // earlier recording behind.
  cb.CopyFlowVert = 0;
  cb.CopyFlowFullKey.clear();
  try {
    if (const auto g = c.database().first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey),
                                          QString(), {fld::FLOW_VERT, fld::FLOW_FULLKEY})) {
      cb.CopyFlowVert = int(data::optInt(*g, fld::FLOW_VERT).value_or(0));
      cb.CopyFlowFullKey = g->text(fld::FLOW_FULLKEY);
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
  }
  // The list is walked from top to bottom, so the keys follow the order on screen and not the
  // order in which the rows were clicked. That order later decides the start numbers.
  cb.CopyKeys.clear();
  if (c.lv)
    for (int i = 0; i < c.lv->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* r = c.lv->topLevelItem(i); r->isSelected())
        cb.CopyKeys << r->text(tree::colKey);
}

// ---------------------------------------------------------------- rules

bool sameDiscipline(const data::Row& a, const data::Row& b) {
  // Each field is compared by itself, and the first one set on both sides with different values
  // decides.
  static const char* const fields[] = {fld::FLOW_AER,        fld::FLOW_AER_CAT, fld::FLOW_EST,
                                       fld::FLOW_OFP,        fld::FLOW_MAN,     fld::FLOW_KAT,
                                       fld::FLOW_ART,        fld::FLOW_MAN_CAT, fld::FLOW_KAT_TYPE,
                                       fld::FLOW_GROUP_TYPE, fld::FLOW_GROUP};
  for (const char* f : fields) {
    const QVariant& x = a.value(f);
    const QVariant& y = b.value(f);
    // A field empty in either group never tells them apart.
    if (x.isNull() || y.isNull()) continue;
    // Compared as whole numbers, so a stored true and a stored 1 count as equal.
    if (x.toLongLong() != y.toLongLong()) return false;
  }
  return true;
}

// The answer rests on the discipline fields of the group alone, not on its entries. copyEntry uses
// it to decide whether a TEAMS row is copied.
bool teamGroup(const data::Row& flow) {
  const core::Discipline d = core::Discipline::fromFlow(flow);
  return d.group || d.is(core::Sport::EST) || (d.is(core::Sport::AER) && d.AER_CAT > 0) ||
         (d.is(core::Sport::MAN) && d.MAN_CAT > 0) || (d.is(core::Sport::KAT) && d.KAT_TYPE > 0);
}

// Two disciplines are settled without looking at any entry, even in a quiet paste. For the others
// an entry matters only if its result is above 0; when there is none, the user is not asked and no
// marks travel.
std::optional<bool> marksDecision(data::Database& db, const QStringList& keys,
                                  const core::Discipline& d, bool quiet,
                                  const std::function<platform::Answer()>& ask) {
  if (d.is(core::Sport::EST)) return true;
  if (d.is(core::Sport::OFP)) return false;
  for (const QString& key : keys) {
    if (key.isEmpty()) break;
    const auto g =
        db.first(Table::GIRLS, data::keyIs(Table::GIRLS, key), QString(), {fld::GIRL_RESULT});
    if (!g || g->real(fld::GIRL_RESULT) <= 0) continue;
    // A quiet paste must not open a box, so the first entry with a result answers for the user.
    if (quiet) return true;
    const platform::Answer a = ask();
    // Yes holds for the whole paste, not just for the entry that led to the question.
    if (a == platform::Answer::Yes) return true;
    if (a != platform::Answer::No) return std::nullopt;
  }
  return false;
}

// ---------------------------------------------------------------- the copy

namespace {

// Builds numbered field names, both ends included: the stem "GIRL_POS_V" from 1 to 7 gives
// GIRL_POS_V1 up to GIRL_POS_V7.
QStringList range(const char* stem, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::fromLatin1(stem) + QString::number(i);
  return out;
}

// How a field of the new row comes from the source.
enum class From { Stored, Text, Int, Real };

// The four groups differ in when they are copied: `always` without condition, `marks` when marks
// travel, `places` when marks travel and the target is not mixed, `kata` when the target's
// discipline is KAT. A field must not stand in two groups that can be copied together, or it would
// be given twice.
struct CopiedFields {
  std::vector<std::pair<QString, From>> always, marks, places, kata;
};

// The lists are built once, at the first call, and then only read. A new GIRLS column that copies
// should carry has to be added here, unless its name begins with the kata prefix.
const CopiedFields& copiedFields() {
  static const CopiedFields f = [] {
    CopiedFields c;
    auto add = [](auto& into, const QStringList& names, From how) {
      for (const QString& n : names) into.emplace_back(n, how);
    };
    add(c.always,
        {fld::GIRL_NAME, fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH, fld::GIRL_CATEGORY,
         fld::GIRL_DOB, fld::GIRL_POST},
        From::Text);
    add(c.always, range("GIRL_MUSIC_", 1, 7), From::Text);
    add(c.always, {fld::GIRL_IS_GROUP_TYPE}, From::Int);
    // These results stand in `always`, so they go with a copy whatever marksDecision says.
    add(c.always, range("GIRL_RESULT_OFP", 1, 15), From::Stored);
    add(c.always,
        {fld::GIRL_RESULT_EST_TV, fld::GIRL_RESULT_EST_AV, fld::GIRL_RESULT_EST_EX,
         fld::GIRL_RESULT_EST_PRED, fld::GIRL_RESULT_EST_PRED_POS, fld::GIRL_RESULT_EST_TV_F,
         fld::GIRL_RESULT_EST_AV_F, fld::GIRL_RESULT_EST_EX_F, fld::GIRL_RESULT_EST_FINAL,
         fld::GIRL_RESULT_EST_FINAL_POS, fld::GIRL_ART_BOY, fld::GIRL_ART_VK},
        From::Stored);
    add(c.places, QStringList{fld::GIRL_POS} + range("GIRL_POS_V", 1, 7), From::Int);
    // A missing result or penalty becomes 0.0 in the copy.
    add(c.marks,
        QStringList{fld::GIRL_RESULT, fld::GIRL_SUBRESULT, fld::GIRL_PENALTY} +
            range("GIRL_RESULT_V", 1, 7),
        From::Real);
    // Taken as stored, so a total that was never entered stays null instead of turning into 0.
    // Some names serve twice, as a field of their own and as the stem of the numbered fields 1 to
    // 6.
    add(c.marks,
        QStringList{fld::GIRL_TOTAL_D, fld::GIRL_TOTAL_A, fld::GIRL_TOTAL_E} +
            range("GIRL_TOTAL_D_V", 1, 7) + range("GIRL_TOTAL_A_V", 1, 7) +
            range("GIRL_TOTAL_E_V", 1, 7) + range(fld::GIRL_RESULT_AER_E, 1, 6) +
            range(fld::GIRL_RESULT_AER_A, 1, 6) +
            QStringList{fld::GIRL_RESULT_AER_D1D2, fld::GIRL_PENALTY_AER_DD,
                        fld::GIRL_PENALTY_AER_CJP, fld::GIRL_PENALTY_AER_L, fld::GIRL_RESULT_AER_E,
                        fld::GIRL_RESULT_AER_A, fld::GIRL_RESULT_AER_D, fld::GIRL_PENALTY_AER,
                        fld::GIRL_RESULT_AER},
        From::Stored);
    // Every kata field of the schema (rounds, judges' marks, places, flags).
    for (const QString& n : data::fieldNames(Table::GIRLS))
      if (n.startsWith(QLatin1StringView(fld::GIRL_KAT))) c.kata.emplace_back(n, From::Stored);
    return c;
  }();
  return f;
}

// Stored hands a null on unchanged; the other ways replace it by an empty text, 0 or 0.0.
QVariant taken(const data::Row& src, const QString& field, From how) {
  const QVariant& v = src.value(field);
  switch (how) {
    case From::Stored: return v;
    case From::Text: return v.isNull() ? QString() : v.toString();
    case From::Int: return v.isNull() ? qint64(0) : v.toLongLong();
    case From::Real: return v.isNull() ? 0.0 : v.toDouble();
  }
  return v;
}

// The entry's and the group's slots belong together by index, so both arrays must keep the same
// order.
const char* const kEntrySlots[6] = {fld::GIRL_V1, fld::GIRL_V2, fld::GIRL_V3,
                                    fld::GIRL_V4, fld::GIRL_V5, fld::GIRL_V6};
const char* const kGroupSlots[6] = {fld::FLOW_V1, fld::FLOW_V2, fld::FLOW_V3,
                                    fld::FLOW_V4, fld::FLOW_V5, fld::FLOW_V6};

}  // namespace

void copyChildRow(data::Database& db, Table t, const char* parentField, const QString& from,
                  const QString& to) {
  // Sorting by the table's first field makes the choice fixed when an entry has several child
  // rows.
  const auto src = db.first(t, Where::eq(parentField, from), data::tableDef(t).fieldName(0));
  if (!src) return;
  data::FieldValues v;
  // The parent field is left out here because it is added below with the new key; otherwise the
  // insert would name it twice.
  for (const QString& f : data::fieldNamesExcept(t, {QLatin1StringView(parentField)}))
    v.emplace_back(f, src->value(f));
  v.emplace_back(parentField, to);
  db.insert(t, v);
}

// Builds the new row from three sources: personal data and marks from the entry, discipline fields
// from the target group, position in the tree from the target flow. It opens no transaction of its
// own, so the caller has to hold one around the row and its children.
QString copyEntry(data::Database& db, const QString& sourceKey, const data::Row& targetGroup,
                  const PasteTarget& t, int startN, const PastePlan& p) {
  const auto src = db.first(Table::GIRLS, data::keyIs(Table::GIRLS, sourceKey));
  // An empty key tells pasteEntries that the entry no longer exists.
  if (!src) return QString();
  const core::Discipline d = core::Discipline::fromFlow(targetGroup);
  const CopiedFields& cf = copiedFields();
  data::FieldValues v;
  v.reserve(160);
  for (const auto& [f, how] : cf.always) v.emplace_back(f, taken(*src, f, how));
  if (p.marks) {
    for (const auto& [f, how] : cf.marks) v.emplace_back(f, taken(*src, f, how));
    if (!p.mixed)
      for (const auto& [f, how] : cf.places) v.emplace_back(f, taken(*src, f, how));
  }
  // Kata fields depend on the target's discipline, not on the decision about marks.
  if (d.is(core::Sport::KAT))
    for (const auto& [f, how] : cf.kata) v.emplace_back(f, taken(*src, f, how));
  v.emplace_back(fld::GIRL_IS_GROUP, targetGroup.integer(fld::FLOW_GROUP));
  // Missing flags get defaults: not checked, but performing.
  v.emplace_back(fld::GIRL_CHECKED,
                 src->isNull(fld::GIRL_CHECKED) ? false : src->yes(fld::GIRL_CHECKED));
  v.emplace_back(fld::GIRL_PERFORM,
                 src->isNull(fld::GIRL_PERFORM) ? true : src->yes(fld::GIRL_PERFORM));
  v.emplace_back(fld::GIRL_PARENT, t.flowKey);
  v.emplace_back(fld::GIRL_START_N, startN);
  // The discipline comes from the target, nulls included, so the copy matches the group it now
  // belongs to.
  v.emplace_back(fld::GIRL_OFP, targetGroup.value(fld::FLOW_OFP));
  v.emplace_back(fld::GIRL_EST, targetGroup.value(fld::FLOW_EST));
  v.emplace_back(fld::GIRL_AER, targetGroup.value(fld::FLOW_AER));
  v.emplace_back(fld::GIRL_MAN, targetGroup.value(fld::FLOW_MAN));
  v.emplace_back(fld::GIRL_ART, targetGroup.value(fld::FLOW_ART));
  // Within its group a copy keeps its own apparatus, elsewhere it takes the
  // group's; an empty slot is -1 (0 is the first apparatus).
  for (int i = 0; i < 6; ++i) {
    const QVariant& a =
        p.sameGroup ? src->value(kEntrySlots[i]) : targetGroup.value(kGroupSlots[i]);
    v.emplace_back(kEntrySlots[i], a.isNull() ? qint64(-1) : a.toLongLong());
  }
  // The row has to exist before its children, because they are attached by the key that is made
  // here.
  const data::NewRow row = data::addTreeRow(db, Table::GIRLS, QLatin1Char('G'), t.flowFullKey, v);
  if (p.marks) copyChildRow(db, Table::RES, fld::RES_PARENT, sourceKey, row.key);
  // Members go along even when marks do not.
  if (teamGroup(targetGroup)) copyChildRow(db, Table::TEAMS, fld::TEAM_PARENT, sourceKey, row.key);
  return row.key;
}

QStringList pasteEntries(data::Database& db, const QStringList& keys, const PasteTarget& t,
                         const PastePlan& p) {
  const auto target = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, t.groupKey));
  if (!target) return {};
  QStringList out;
  data::Transaction tx(db);
  // Passed-over entries use up no number: with three keys and the second one gone, the others get
  // 999 and 1000. The rising numbers keep the clipboard order for any later sort by start number.
  int n = 999;
  for (const QString& key : keys) {
    // An empty key ends the list, unlike a key without an entry, which is only skipped.
    if (key.isEmpty()) break;
    if (p.copy) {
      const QString made = copyEntry(db, key, *target, t, n, p);
      if (made.isEmpty()) continue;
      out << made;
    } else {
      // A moved row keeps its key and thereby its marks and members. Parent and full key must
      // change together, since entries are also looked up by the branch of the full key.
      data::FieldValues v{{fld::GIRL_PARENT, t.flowKey},
                          {fld::GIRL_FULLKEY, data::fullKeyOf(t.flowFullKey, key)},
                          {fld::GIRL_START_N, n}};
      // A move within the group leaves the team flag and the apparatus as they are.
      if (!p.sameGroup) {
        v.emplace_back(fld::GIRL_IS_GROUP, target->value(fld::FLOW_GROUP));
        // Only slots set in the group are written; for the others the entry keeps its own value,
        // where a copy would get -1.
        for (int i = 0; i < 6; ++i)
          if (!target->isNull(kGroupSlots[i]))
            v.emplace_back(kEntrySlots[i], target->value(kGroupSlots[i]));
      }
      // A mixed target has no places, so those brought from the old group are set to 0. Copies
      // reach the same end by leaving the place fields out.
      if (p.mixed) {
        v.emplace_back(fld::GIRL_POS, 0);
        for (const QString& f : range("GIRL_POS_V", 1, 7)) v.emplace_back(f, 0);
      }
      // No row changed means the entry is gone; it is neither reported nor numbered.
      if (db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, key), v) == 0) continue;
      out << key;
    }
    ++n;
  }
  // An exception before this point leaves the transaction uncommitted, so a paste is never stored
  // by halves.
  tx.commit();
  return out;
}

// ---------------------------------------------------------------- the command

namespace {

const char* const kOtherDiscipline =
    "Копирование или перенос спортсменов из одной дисциплины в другую не допускается!";
const char* const kNoFlow = "В группе должен быть создан хотя бы один поток!";

void warn(core::Context& c, const char* text) {
  platform::msgBox(QString::fromUtf8(text), platform::Buttons::Ok, platform::Icon::Exclamation,
                   QString(), c.owner);
}

platform::Answer askMarks(QWidget* owner) {
  return platform::msgBox(QStringLiteral("Копировать уже выставленные оценки?") + QChar(13) +
                              QStringLiteral("(Если вы копируете для выступления в финале, ") +
                              QStringLiteral("то копировать оценки не следует!)"),
                          platform::Buttons::YesNoCancel, platform::Icon::Question, QString(),
                          owner);
}

// The flows of a group in SUBFLOW_FULLNAME order; its schedule items hold
// no entries and are never a target.
QStringList flowsOf(data::Database& db, const QString& groupKey) {
  // The order is the one frmFlowSelect shows, so the first key here is also the first line there.
  QStringList out;
  for (auto cur = db.cursor(Table::SUBFLOWS,
                            Where::eq(fld::SUBFLOW_PARENT, groupKey) &&
                                data::ofKind(Table::SUBFLOWS, QLatin1Char('S')),
                            QStringLiteral("SUBFLOW_FULLNAME, SUBFLOW_ID"),
                            {QLatin1StringView(fld::SUBFLOW_KEY)});
       cur.next();)
    out << cur.text(fld::SUBFLOW_KEY);
  return out;
}

}  // namespace

// Returns early for whatever stops the paste before a write; from the transaction on there are
// only Pasted and Failed. `choose` is called only for a group node with more than one flow.
PasteResult PasteGirl(core::Context& c, EntryClipboard& cb, const ChooseFlow& choose) {
  QTreeWidgetItem* node = c.tv ? c.tv->currentItem() : nullptr;
  const QString nodeKey = tree::nodeKey(node);
  const QChar kind = data::kindOf(nodeKey);
  if (!node || (kind != QLatin1Char('S') && kind != QLatin1Char('F')))
    return PasteResult::NotApplicable;
  const bool quiet = cb.QuietPaste;
  PasteTarget t;
  t.groupKey = kind == QLatin1Char('S') ? tree::nodeKey(node->parent()) : nodeKey;
  data::Database& db = c.database();
  PastePlan plan;
  plan.copy = cb.CopyMode;
  // Stays empty in a quiet paste and when the source group no longer exists. Then there is no
  // discipline check, and no source group is refreshed after a cut.
  std::optional<data::Row> source;
  Refresh::Group target;
  try {
    const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, t.groupKey));
    if (!group) return PasteResult::NotApplicable;
    target = Refresh::groupOf(*group);
    // In a quiet paste `mixed` and `sameGroup` keep their false defaults, so places travel with
    // the marks and the apparatus comes from the target group.
    if (!quiet) {
      plan.mixed = target.mixed;
      source = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, cb.CopyFlowKey));
      if (source && !sameDiscipline(*group, *source)) {
        warn(c, kOtherDiscipline);
        return PasteResult::Refused;
      }
      plan.sameGroup = t.groupKey == cb.CopyFlowKey;
    }

    if (kind == QLatin1Char('S')) {
      t.flowKey = nodeKey;
    } else {
      const QStringList flows = flowsOf(db, t.groupKey);
      if (flows.isEmpty()) {
        warn(c, kNoFlow);
        return PasteResult::NoFlow;
      }
      const bool rows = c.lv && c.lv->topLevelItemCount() > 0;
      QString pre = flows.first();
      if (rows) {
        // The row that suggests the flow is the current one if it is selected, else the first
        // selected one, else the top of the list.
        QTreeWidgetItem* r = c.lv->currentItem();
        if (!r || !r->isSelected()) {
          const auto sel = c.lv->selectedItems();
          r = sel.isEmpty() ? c.lv->topLevelItem(0) : sel.first();
        }
        pre = r->text(tree::colFlowKey);
      }
      if (flows.size() > 1) {
        // Without a chooser the suggested flow is taken. An empty key counts as a cancel, just as
        // no answer does.
        const auto chosen = choose ? choose(t.groupKey, pre, rows) : std::optional<QString>(pre);
        if (!chosen || chosen->isEmpty()) return PasteResult::Cancelled;
        t.flowKey = *chosen;
      } else {
        t.flowKey = flows.first();
      }
    }
    // The full key is read before any write, because new and moved rows build their own full key
    // on it.
    t.flowFullKey = data::fullKeyOfNode(db, t.flowKey);
    if (t.flowFullKey.isEmpty()) return PasteResult::NotApplicable;

    if (plan.copy) {
      // Emptied before the question, so a cancelled copy does not leave the keys of an earlier
      // paste behind.
      cb.PastedKeys.clear();
      const auto marks = marksDecision(db, cb.CopyKeys, target.discipline, quiet,
                                       [&] { return askMarks(c.owner); });
      if (!marks) return PasteResult::Cancelled;
      plan.marks = *marks;
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, c.owner);
    return PasteResult::Failed;
  }

  // The rows and their follow-up (schedule, start numbers, places, rotation
  // of both groups) are one change of the file.
  QStringList pasted;
  // The box's state is remembered because the paste may change it before the commit, and a
  // rollback of the database does not reach a widget.
  QCheckBox* c3 = c.owner ? c.owner->findChild<QCheckBox*>(QStringLiteral("Check3")) : nullptr;
  const bool c3Was = c3 && c3->isChecked();
  try {
    data::Transaction tx(db);
    pasted = pasteEntries(db, cb.CopyKeys, t, plan);
    if (plan.copy) {
      cb.PastedKeys = pasted;
      // A copy without marks checks the box, one with marks clears it. When nothing was pasted it
      // stays as it was.
      if (!pasted.isEmpty() && c3) c3->setChecked(!plan.marks);
    }

    // The source group lost entries only when a cut took them to another group.
    std::optional<Refresh::Group> from;
    if (!quiet && !plan.copy && !plan.sameGroup && source) from = Refresh::groupOf(*source);
    Refresh r(c);
    // Must run inside the transaction: its writes to both groups belong to the paste, and an error
    // in them undoes the pasted rows as well.
    r.afterPaste(target, from, pasted);
    tx.commit();
  } catch (const data::DbError& e) {
    // Nothing was written: the recording stays for another try.
    if (plan.copy) cb.PastedKeys.clear();
    // Database and box return together to the state before the paste.
    if (c3) c3->setChecked(c3Was);
    core::errorBox(e, c.owner);
    Refresh(c).afterFailure(nodeKey);
    return PasteResult::Failed;
  }

  // Done only after the commit, so one recording is pasted once. PastedKeys stays filled for
  // whoever needs the new rows after a copy.
  cb.CopyKeys.clear();
  cb.PasteReady = false;
  if (c.st) c.st->GirlCopied = 0;
  return PasteResult::Pasted;
}

}  // namespace participants
