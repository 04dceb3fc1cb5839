/*
 * Turns the card's plain data into field lists for the GIRLS, RES and TEAMS tables and writes
 * them, beside the rules on discipline and team flag that steer the checks and the writes. Both
 * writers start from the same personal fields: saveNewEntry adds those of the entry's kind and
 * place, saveExistingEntries repeats the shared ones over the given entries. In both, teamKind
 * decides whether a TEAMS row is made. Nothing is kept between calls, and each writer commits its
 * one transaction after its last write.
 */
#include "participants/cardsave.h"

#include <iterator>

#include "data/database.h"
#include "data/fields.h"
#include "platform/strings.h"

namespace participants {

namespace {

using core::Sport;
using data::Table;

using platform::S;

// addVids walks both arrays with one slot index, so a change to either length has to stop the
// build.
static_assert(std::size(fld::GIRL_V_N) == size_t(kSlots));

// What every entry of the person shares.
data::FieldValues personal(const CardData& c) {
  return {{fld::GIRL_NAME, c.name},
          {fld::GIRL_CITY, c.city},
          {fld::GIRL_TEAM, c.club},
          {fld::GIRL_COACH, c.coach},
          {fld::GIRL_DOB, c.dob},
          {fld::GIRL_CATEGORY, storedGrade(c.grade, c.outOfCompetition)},
          {fld::GIRL_POST, c.post},
          {fld::GIRL_IS_GROUP, c.teamFlag},
          {fld::GIRL_ART_VK, c.outOfCompetition}};
}

data::FieldValues memberFields(const CardData& c, bool est) {
  data::FieldValues v;
  static_assert(std::size(fld::TEAM_MEMBER_N) >= size_t(kMemberRows));
  // Rows missing from c.members add no fields, so an update leaves their columns out of its list.
  for (int i = 0; i < int(c.members.size()) && i < kMemberRows; ++i) {
    const Member& m = c.members[size_t(i)];
    v.emplace_back(fld::TEAM_MEMBER_N[i], m.name);
    v.emplace_back(fld::TEAM_DOB_N[i], m.dob);
    v.emplace_back(fld::TEAM_CATEGORY_N[i], m.grade);
    if (est) v.emplace_back(fld::TEAM_ACTIVE_N[i], m.active);
  }
  return v;
}

// Empty slots are written as -1 too, so a slot cleared on the card overwrites the apparatus stored
// before.
void addVids(data::FieldValues& v, const Order& o) {
  for (int s = 0; s < kSlots; ++s) v.emplace_back(fld::GIRL_V_N[s], o[size_t(s)]);
}

}  // namespace

bool groupEntry(const core::Discipline& d, int teamFlag) {
  return d.is(Sport::EST) || teamFlag == 1;
}

// Wider than groupEntry: Sport::AER with AER_CAT 1 and teamFlag 0 is false there but true here.
bool teamKind(const core::Discipline& d, int teamFlag) {
  return d.is(Sport::EST) || teamFlag == 1 || (d.is(Sport::AER) && d.AER_CAT >= 1) ||
         (d.is(Sport::MAN) && d.MAN_CAT >= 1) || (d.is(Sport::KAT) && d.KAT_TYPE > 0);
}

bool memberNamed(const core::Discipline& d) {
  return (d.is(Sport::KAT) && d.KAT_TYPE == 1) || (d.is(Sport::MAN) && d.MAN_CAT == 1) ||
         (d.is(Sport::AER) && d.AER_CAT > 0);
}

bool dobRequired(const core::Discipline& d) {
  return !((d.is(Sport::AER) && d.AER_CAT != 0) || (d.is(Sport::MAN) && d.MAN_CAT != 0) ||
           (d.is(Sport::KAT) && d.KAT_TYPE != 0));
}

int groupType(const core::Discipline& d) { return d.DUET ? 1 : d.TRIO ? 2 : 0; }

// Expects a grade without the suffix, since a second pass would append it again. shownGrade
// removes the same text, leading space included, so loading and saving do not pile it up.
QString storedGrade(const QString& grade, bool outOfCompetition) {
  return outOfCompetition ? grade + S(" ВК") : grade;
}

QString shownGrade(const QString& stored) {
  QString g = stored;
  return g.remove(S(" ВК"));
}

// Names "A", "", "B" give "A" with `complete` false; an empty list gives an empty text with
// `complete` true.
JoinedNames joinMemberNames(const std::vector<Member>& members) {
  JoinedNames out;
  QStringList names;
  for (const Member& m : members) {
    if (m.name.isEmpty()) {
      out.complete = false;
      break;
    }
    names << m.name;
  }
  QString t = names.join(QStringLiteral(", "));
  for (QChar& ch : t)
    if (ch.unicode() < 32) ch = QLatin1Char(' ');
  out.text = t.trimmed();
  return out;
}

// Rows with both boxes empty pass, so gaps between members are no problem here.
std::optional<MemberProblem> firstMemberProblem(const std::vector<Member>& members) {
  for (int i = 0; i < int(members.size()); ++i) {
    const Member& m = members[size_t(i)];
    if (!m.dob.isEmpty() && m.name.isEmpty()) return MemberProblem{i, MemberProblem::NoName};
    if (!m.name.isEmpty() && m.dob.isEmpty()) return MemberProblem{i, MemberProblem::NoDob};
  }
  return std::nullopt;
}

data::NewRow saveNewEntry(data::Database& db, const CardData& c, const core::Discipline& d,
                          const NewEntryPlace& at) {
  data::FieldValues v = personal(c);
  v.emplace_back(fld::GIRL_START_N, at.startN);
  v.emplace_back(fld::GIRL_PERFORM, true);
  v.emplace_back(fld::GIRL_OFP, at.isOFP);
  v.emplace_back(fld::GIRL_EST, d.is(Sport::EST));
  v.emplace_back(fld::GIRL_AER, d.is(Sport::AER));
  v.emplace_back(fld::GIRL_MAN, d.is(Sport::MAN));
  v.emplace_back(fld::GIRL_KAT, d.is(Sport::KAT));
  // The scoring panels of artistic gymnastics and kata read these too.
  v.emplace_back(fld::GIRL_ART, d.is(Sport::ART));
  v.emplace_back(fld::GIRL_ART_BOY, d.is(Sport::ART) && d.ART_MAN);
  v.emplace_back(fld::GIRL_KAT_TYPE, d.is(Sport::KAT) ? d.KAT_TYPE : 0);
  v.emplace_back(fld::GIRL_IS_GROUP_TYPE, groupType(d));
  addVids(v, at.vids);
  // The order event, day, group, subgroup matters: the card splits this path at the dots and reads
  // the day from part 1 and the group from part 2.
  const QString flowFullKey = at.eventKey + QLatin1Char('.') + at.dayKey + QLatin1Char('.') +
                              at.groupKey + QLatin1Char('.') + at.subFlowKey;
  data::Transaction tx(db);
  // The GIRLS row comes first because the RES and TEAMS rows point to its new key.
  const data::NewRow row = data::addTreeRow(db, Table::GIRLS, QLatin1Char('G'), flowFullKey, v);
  db.insert(Table::RES, {{fld::RES_PARENT, row.key}});
  if (teamKind(d, c.teamFlag)) {
    data::FieldValues t = memberFields(c, d.is(Sport::EST));
    t.emplace_back(fld::TEAM_PARENT, row.key);
    db.insert(Table::TEAMS, t);
  }
  tx.commit();
  return row;
}

void saveExistingEntries(data::Database& db, const CardData& c, const core::Discipline& d,
                         const QStringList& sameKeys, const QStringList& entryKeys,
                         const std::vector<Order>& vids) {
  const data::FieldValues shared = personal(c);
  const data::FieldValues members = memberFields(c, d.is(Sport::EST));
  const bool team = teamKind(d, c.teamFlag);
  data::Transaction tx(db);
  for (const QString& key : sameKeys) {
    data::FieldValues v = shared;
    // A key absent from entryKeys gives -1; its update then names no apparatus columns.
    const qsizetype n = entryKeys.indexOf(key);
    if (n >= 0 && n < qsizetype(vids.size())) addVids(v, vids[size_t(n)]);
    db.updateWhere(Table::GIRLS, data::keyIs(Table::GIRLS, key), v);
    const auto teamRow =
        db.first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, key), QString(), {fld::TEAM_ID});
    // An existing row is updated whatever the kind; `team` matters just for making a new one.
    if (teamRow) {
      db.update(Table::TEAMS, teamRow->id(), members);
    } else if (team) {
      data::FieldValues t = members;
      t.emplace_back(fld::TEAM_PARENT, key);
      db.insert(Table::TEAMS, t);
    }
  }
  tx.commit();
}

}  // namespace participants
