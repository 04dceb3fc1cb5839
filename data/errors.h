#pragma once

// Error numbers of DbError. SQLite's own result codes (below 256) pass
// through as they are; the layer's own failures carry the numbers the
// database engine of the old data file gave for the same condition, which
// is what the program's messages show ("Ошибка 3021, ...").
namespace data {

// SQLite's: the file is held by another connection's transaction.
inline constexpr int kErrBusy = 5;
inline constexpr int kErrLocked = 6;
inline constexpr int kErrFull = 13;
// The data file is held by another program (or connection), not damaged.
inline bool isInUse(int code) { return code == kErrBusy || code == kErrLocked; }

// A row the program looks for is missing; no engine number.
inline constexpr int kErrNotFound = 0;
// A call the layer does not allow (no open transaction, a counter field
// written, a record not open for editing, a table outside the tree).
inline constexpr int kErrUsage = 3020;
inline constexpr int kErrNoCurrentRow = 3021;
inline constexpr int kErrNoFile = 3024;
inline constexpr int kErrCannotOpen = 3049;
// Copying, writing or replacing a file of the upgrade failed.
inline constexpr int kErrFile = 3051;
inline constexpr int kErrNoTable = 3078;
inline constexpr int kErrRecordDeleted = 3167;
// The upgrade moved another number of rows than the old table holds.
inline constexpr int kErrCounts = 3197;
inline constexpr int kErrNoField = 3265;
inline constexpr int kErrNotDatabase = 3343;
// No database is open.
inline constexpr int kErrNotOpen = 3420;

}  // namespace data
