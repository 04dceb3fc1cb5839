/*
 * Works out the rotation of a group's entries and stores it as six slot values per entry. MakeVert
 * reads the group, collects its entries in start order, lets rotationLayout compute the slots and
 * writes them in one transaction. Entries and layout rows are matched by position alone, so ids,
 * flows and layout must keep the same order.
 */
#include <algorithm>

#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "participants/ops/entryops.h"

namespace participants {

using data::Table;

namespace {

// Index i stands for slot i + 1 here and in kEntrySlots, and the loops below count on six names in
// both.
const char* const kGroupSlots[6] = {fld::FLOW_V1, fld::FLOW_V2, fld::FLOW_V3,
                                    fld::FLOW_V4, fld::FLOW_V5, fld::FLOW_V6};
const char* const kEntrySlots[6] = {fld::GIRL_V1, fld::GIRL_V2, fld::GIRL_V3,
                                    fld::GIRL_V4, fld::GIRL_V5, fld::GIRL_V6};

}  // namespace

Rotation rotationOf(const data::Row& flow) {
  Rotation r;
  r.step = int(data::optInt(flow, fld::FLOW_VERT).value_or(0));
  // The count is held to 0 to 6, the number of slots: a stored 9 becomes 6, and a missing value 0.
  r.count = std::clamp(int(data::optInt(flow, fld::FLOW_EX).value_or(0)), 0, 6);
  // An unset slot becomes -1, which keeps it apart from a stored 0.
  for (int i = 0; i < 6; ++i)
    r.order[size_t(i)] = int(data::optInt(flow, kGroupSlots[i]).value_or(-1));
  return r;
}

void MakeVert(data::Database& db, const QString& flowKey) {
  const auto group = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, flowKey));
  if (!group) return;
  const Rotation r = rotationOf(*group);
  std::vector<qint64> ids;
  std::vector<QString> flows;
  // GIRL_ID settles the order of entries with equal start numbers, so repeated runs see the same
  // sequence. The reading is finished before the first update.
  for (auto cur = db.cursor(
           Table::GIRLS, data::branchOf(Table::GIRLS, group->text(fld::FLOW_FULLKEY)),
           QStringLiteral("GIRL_START_N, GIRL_ID"), {QLatin1StringView(fld::GIRL_PARENT)});
       cur.next();) {
    ids.push_back(cur.id());
    flows.push_back(cur.text(fld::GIRL_PARENT));
  }
  if (ids.empty()) return;
  const auto layout = rotationLayout(flows, r);
  data::Transaction tx(db);
  for (size_t i = 0; i < ids.size(); ++i) {
    data::FieldValues v;
    v.reserve(6);
    for (int j = 0; j < 6; ++j) v.emplace_back(kEntrySlots[j], layout[i][size_t(j)]);
    db.update(Table::GIRLS, ids[i], v);
  }
  tx.commit();
}

}  // namespace participants
