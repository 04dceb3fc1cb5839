/*
 * Moves a group to another day, date and start in place, or builds a copy of it under new keys. A
 * move rewrites the group row and the full keys below it, while a copy walks down from the group
 * through its flows to their entries, each level inserting under the key and full key returned for
 * the level above. The copied fields are mostly picked by matching patterns against the schema's
 * names. Both operations look up the group and the target day first, stop before any write if one
 * is absent, and commit once at the end.
 */
#include "schedule/groupdate.h"

#include <QRegularExpression>

#include "data/fields.h"
#include "data/records.h"
#include "data/schema.h"
#include "schedule/timing.h"

namespace schedule {

using data::Table;
using data::Where;

namespace {

// The leading space belongs to the suffix, so removing it leaves the bare date with nothing to
// trim.
const QString kResultsSuffix = QStringLiteral(" Итоги");

QStringList matching(Table t, const QRegularExpression& re) {
  QStringList out;
  for (const QString& f : data::fieldNames(t))
    if (re.match(f).hasMatch()) out << f;
  return out;
}

// The list is meant to be extended: the callers append the target's parent key, date or times
// before inserting, so those fields must not be in `fields` as well.
data::FieldValues valuesOf(const data::Row& r, const QStringList& fields) {
  data::FieldValues v;
  v.reserve(size_t(fields.size()));
  for (const QString& f : fields) v.emplace_back(f, r.value(f));
  return v;
}

}  // namespace

QString dayListText(const QString& dayKey, const QString& dateValue) {
  return data::kindOf(dayKey) == QLatin1Char('V') ? dateValue + kResultsSuffix : dateValue;
}

// Removes the suffix wherever it occurs; a text without it comes back unchanged, so a plain date
// may be passed too.
QString dateOfListText(const QString& text) {
  QString s = text;
  s.remove(kResultsSuffix);
  return s;
}

// Parent, date and start are absent from the pattern because CopyDate appends them from the
// target; adding one here would name it twice in the insert. The anchors make each name match
// whole: FLOW_V[1-6] takes FLOW_V1 but not FLOW_V10.
QStringList copiedGroupFields() {
  static const QRegularExpression re(
      QStringLiteral("^(FLOW_FULLNAME|FLOW_AGE_FROM|FLOW_AGE_TO|FLOW_CATEGORY|FLOW_VID|FLOW_HOUR_"
                     "TO|FLOW_MIN_TO|FLOW_GROUP|"
                     "FLOW_GROUP_TYPE|FLOW_WA|FLOW_PROG|FLOW_EX|FLOW_SEC|FLOW_LETTER|FLOW_VERT|"
                     "FLOW_NUM_SF|FLOW_MIN_SF|"
                     "FLOW_TEAM_K|FLOW_MAX_D|FLOW_MAN|FLOW_MAN_CAT|FLOW_V[1-6]|FLOW_OFP|FLOW_OFP_N|"
                     "FLOW_OFP_EX([1-9]|1[0-5])|"
                     "FLOW_EST|FLOW_EST_GR|FLOW_EST_SHORT|FLOW_AER|FLOW_AER_CAT|FLOW_AER_AGE|FLOW_"
                     "AER_SEX|FLOW_AER_DD_K|"
                     "FLOW_AER_YEAR|FLOW_KAT|FLOW_KAT_TYPE|FLOW_KAT_AGE|FLOW_KAT_SEX|FLOW_KAT_EX|"
                     "FLOW_KAT_NAME|"
                     "FLOW_KAT_KATA_NAME[1-3]|FLOW_KAT_KATA_IND[1-3]|FLOW_ART|FLOW_ART_MAN|FLOW_"
                     "ART_AGE_NUMBER|"
                     "FLOW_ART_AGE_NAME|FLOW_ART_TYPE|FLOW_ART_GRADE_NUMBER|FLOW_ART_GRADE_NAME|"
                     "FLOW_ART_FIG)$"),
      QRegularExpression::CaseInsensitiveOption);
  return matching(Table::FLOWS, re);
}

// Three patterns decide: one applies to every copy, the other two only with their option. The
// RESULT_OFP and RESULT_EST fields stand in the unconditional one, so they are copied even with
// `marks` off.
QStringList copiedEntryFields(const CopyOptions& opt) {
  static const QRegularExpression always(
      QStringLiteral("^GIRL_(NAME|DOB|CATEGORY|CITY|TEAM|COACH|IS_GROUP|IS_GROUP_TYPE|START_N|MAN|"
                     "ART|ART_BOY|ART_VK|POST|"
                     "CHECKED|PERFORM|MUSIC_[1-7]|V[1-6]|OFP|RESULT_OFP([1-9]|1[0-5])|EST|RESULT_"
                     "EST_(TV|AV|EX|PRED|PRED_POS|"
                     "TV_F|AV_F|EX_F|FINAL|FINAL_POS)|AER)$"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression marks(
      QStringLiteral("^GIRL_(POS|RESULT|SUBRESULT|PENALTY|TOTAL_[DAE]|TOTAL_[DAE]_V[1-7]|RESULT_"
                     "AER_[EA][1-6]|POS_V[1-7]|"
                     "RESULT_V[1-7]|RESULT_AER_D1D2|PENALTY_AER_DD|PENALTY_AER_CJP|PENALTY_AER_L|"
                     "RESULT_AER_[EAD]|"
                     "PENALTY_AER|RESULT_AER)$"),
      QRegularExpression::CaseInsensitiveOption);
  // Takes GIRL_KAT itself and names such as GIRL_KAT_X, but not a name that merely starts with the
  // same letters, such as GIRL_KATX.
  static const QRegularExpression kata(QStringLiteral("^GIRL_KAT(_.+)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  // Each schema field is tested once, so a name that fits two patterns is still listed once.
  for (const QString& f : data::fieldNames(Table::GIRLS))
    if (always.match(f).hasMatch() || (opt.marks && marks.match(f).hasMatch()) ||
        (opt.kata && kata.match(f).hasMatch()))
      out << f;
  return out;
}

// Also returns false when the target day is not found. FLOW_KEY does not change, so rows that name
// the group as their parent stay attached; only full keys depend on the day.
bool ChangeDate(data::Database& db, const QString& groupKey, const GroupTarget& to) {
  const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, to.dayKey));
  if (!group || !day) return false;
  const QString oldFull = group->text(fld::FLOW_FULLKEY);
  const QString newFull = data::fullKeyOf(day->text(fld::DATE_FULLKEY), group->text(fld::FLOW_KEY));
  data::Transaction tx(db);
  db.update(Table::FLOWS, group->id(),
            {{fld::FLOW_PARENT, day->text(fld::DATE_KEY)},
             {fld::FLOW_DATE, to.date.left(10)},
             {fld::FLOW_HOUR_FROM, hourText(to.start)},
             {fld::FLOW_MIN_FROM, minuteText(to.start)},
             {fld::FLOW_FULLKEY, newFull}});
  // A new time within the same day leaves the full key as it was, and the rows below need no
  // rewriting.
  if (newFull != oldFull) {
    // Every row below the group carries the group's full key at its head.
    auto rewrite = [&](Table t) {
      const QString f = data::fullKeyField(t);
      // The dot keeps R1.D2.F3 from also matching R1.D2.F30. Moving that group to day D5 turns
      // R1.D2.F3.K7 into R1.D5.F3.K7: the old head is cut by its length and the rest, .K7, is
      // kept.
      for (const data::Row& r :
           db.select(t, Where::keyPrefix(f, oldFull + QLatin1Char('.')), QString(), {f}))
        db.update(t, r.id(), {{f, newFull + r.text(f).mid(oldFull.size())}});
    };
    rewrite(Table::SUBFLOWS);
    // Entries are found by the group's old prefix directly, so this pass does not depend on the
    // flows having been rewritten.
    rewrite(Table::GIRLS);
  }
  tx.commit();
  return true;
}

// The branch condition takes in entries at every depth below the group. A zero or NULL result does
// not satisfy the comparison, so such entries do not count.
bool groupHasResults(data::Database& db, const QString& groupFullKey) {
  return db.count(Table::GIRLS, data::branchOf(Table::GIRLS, groupFullKey) &&
                                    Where(QStringLiteral("GIRL_RESULT > 0"))) > 0;
}

// The empty key also comes back when the target day is not found.
QString CopyDate(data::Database& db, const QString& groupKey, const GroupTarget& to,
                 const CopyOptions& opt) {
  const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, groupKey));
  const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, to.dayKey));
  if (!group || !day) return QString();
  data::Transaction tx(db);
  data::FieldValues gv = valuesOf(*group, copiedGroupFields());
  gv.emplace_back(fld::FLOW_PARENT, day->text(fld::DATE_KEY));
  // Accepts the date list's text as well as a bare date, since the suffix is stripped here.
  gv.emplace_back(fld::FLOW_DATE, dateOfListText(to.date));
  gv.emplace_back(fld::FLOW_HOUR_FROM, hourText(to.start));
  gv.emplace_back(fld::FLOW_MIN_FROM, minuteText(to.start));
  // The new group's key and full key are needed before any flow can be inserted below it.
  const data::NewRow ng = data::addTreeRow(db, Table::FLOWS, 'F', day->text(fld::DATE_FULLKEY), gv);

  // A flow's times are taken as stored, not shifted to the new start.
  static const QStringList subFields = {
      fld::SUBFLOW_FULLNAME,  fld::SUBFLOW_NAME,     fld::SUB_BRAKE_NAME,  fld::SUB_BRAKE_TYPE,
      fld::SUBFLOW_HOUR_FROM, fld::SUBFLOW_MIN_FROM, fld::SUBFLOW_HOUR_TO, fld::SUBFLOW_MIN_TO};
  const QStringList girlFields = copiedEntryFields(opt);
  // The parent is held back here and for TEAMS because the new entry's key is appended in its
  // place.
  const QStringList resFields =
      data::fieldNamesExcept(Table::RES, {QLatin1StringView(fld::RES_PARENT)});
  const QStringList teamFields =
      data::fieldNamesExcept(Table::TEAMS, {QLatin1StringView(fld::TEAM_PARENT)});
  // Read before writing: new rows hang on new keys, so the lists stay as read.
  const auto subs = db.select(Table::SUBFLOWS, Where::eq(fld::SUBFLOW_PARENT, groupKey),
                              QLatin1StringView(fld::SUBFLOW_ID));
  // The rows come in id order, so the copies are inserted in the same order as their sources.
  for (const data::Row& s : subs) {
    // The source key serves twice: it finds the entries below, and its kind is passed on so that
    // the copy has the same kind.
    const QString sKey = s.text(fld::SUBFLOW_KEY);
    data::FieldValues sv = valuesOf(s, subFields);
    sv.emplace_back(fld::SUBFLOW_PARENT, ng.key);
    const data::NewRow ns =
        data::addTreeRow(db, Table::SUBFLOWS, data::kindOf(sKey), ng.fullKey, sv);
    const auto girls =
        db.select(Table::GIRLS, Where::eq(fld::GIRL_PARENT, sKey), QLatin1StringView(fld::GIRL_ID));
    for (const data::Row& g : girls) {
      const QString gKey = g.text(fld::GIRL_KEY);
      data::FieldValues v = valuesOf(g, girlFields);
      v.emplace_back(fld::GIRL_PARENT, ns.key);
      const data::NewRow ngirl = data::addTreeRow(db, Table::GIRLS, 'G', ns.fullKey, v);
      // Looked up by the old entry's key and written under the new one. Only the first RES row by
      // id is taken, and an entry without one gets none.
      if (opt.marks)
        if (auto res = db.first(Table::RES, Where::eq(fld::RES_PARENT, gKey),
                                QLatin1StringView(fld::RES_ID))) {
          data::FieldValues rv = valuesOf(*res, resFields);
          rv.emplace_back(fld::RES_PARENT, ngirl.key);
          db.insert(Table::RES, rv);
        }
      if (auto team = db.first(Table::TEAMS, Where::eq(fld::TEAM_PARENT, gKey),
                               QLatin1StringView(fld::TEAM_ID))) {
        data::FieldValues tv = valuesOf(*team, teamFields);
        tv.emplace_back(fld::TEAM_PARENT, ngirl.key);
        db.insert(Table::TEAMS, tv);
      }
    }
  }
  tx.commit();
  return ng.key;
}

}  // namespace schedule
