/*
 * Reads a stored group back for a re-build: the FLOWS row by its key, then the GIRLS rows of its
 * branch, and for each of these the TEAMS row that names it as parent. The members of an entry are
 * afterwards turned into list text.
 */
#include "groups/saving/groupload.h"

#include "data/fields.h"
#include "data/records.h"

#include <algorithm>
#include <iterator>

namespace groups::saving {

using data::Table;

std::optional<StoredGroup> readStoredGroup(data::Database& db, const QString& key) {
  auto flow = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, key));
  if (!flow || data::kindOf(key) != QLatin1Char('F')) return std::nullopt;
  StoredGroup g{*flow, {}};
  const QString full = flow->text(fld::FLOW_FULLKEY);
  // Without a full key there is no branch to select, so the group comes back with no entries.
  if (full.isEmpty()) return g;
  int n = 0;
  for (const data::Row& r :
       db.select(Table::GIRLS, data::branchOf(Table::GIRLS, full),
                 QStringLiteral("GIRL_START_N, GIRL_ID"),
                 {fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_CITY, fld::GIRL_TEAM, fld::GIRL_COACH,
                  fld::GIRL_CATEGORY, fld::GIRL_KEY, fld::GIRL_POST})) {
    StoredEntry e;
    // Renumbered without gaps: stored start numbers 3, 7 and 9 come back as 1, 2 and 3.
    e.row.number = QString::number(++n);
    e.row.name = r.text(fld::GIRL_NAME);
    e.row.birth = r.text(fld::GIRL_DOB);
    e.row.city = r.text(fld::GIRL_CITY);
    e.row.club = r.text(fld::GIRL_TEAM);
    e.row.coach = r.text(fld::GIRL_COACH);
    e.row.grade = r.text(fld::GIRL_CATEGORY);
    e.author = r.text(fld::GIRL_POST);
    if (auto t = db.first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, r.text(fld::GIRL_KEY)),
                          QLatin1StringView(fld::TEAM_ID))) {
      // Blank slots are kept, so the vector is as long as the column table; loadedMembers copies
      // up to 15 items from it.
      std::vector<Member> m;
      for (size_t k = 0; k < std::size(fld::TEAM_MEMBER_N); ++k)
        m.push_back({t->text(fld::TEAM_MEMBER_N[k]), t->text(fld::TEAM_DOB_N[k]),
                     t->text(fld::TEAM_CATEGORY_N[k])});
      e.members = std::move(m);
    }
    g.entries.push_back(std::move(e));
  }
  return g;
}

QString loadedMembers(const StoredEntry& e, int memberCount) {
  Members m;
  m.author = e.author;
  if (e.members)
    m.items.assign(e.members->begin(), e.members->begin() + std::clamp(memberCount, 0, 15));
  return formatMembers(m, memberCount);
}

}  // namespace groups::saving
