#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/database.h"
#include "groups/builderlist.h"

// A stored group read back for a re-build: its group row and its entries in
// start-number order, each with the members of its TEAMS row.
namespace groups::saving {

struct StoredEntry {
  BuilderRow row;  // number, name … grade; no flow, apparatus or members
  QString author;  // GIRL_POST
  // The members of the TEAMS row; nullopt when the entry has none.
  std::optional<std::vector<Member>> members;
};
struct StoredGroup {
  data::Row flow;  // the FLOWS row, every field
  std::vector<StoredEntry> entries;
};

// Reads nothing but the group's rows; nullopt when no group has the key.
// Entries of equal start numbers keep the order they were added in.
std::optional<StoredGroup> readStoredGroup(data::Database& db, const QString& key);

// The members text of a loaded team of `memberCount` members. An entry without a
// TEAMS row gets empty members and keeps its author as the author.
QString loadedMembers(const StoredEntry& e, int memberCount);

}  // namespace groups::saving
