#pragma once

#include <QString>
#include <vector>

#include "data/schema.h"

// The start-up check of the database file: an older data file is carried
// into the current template, a lone template becomes the data file.
//
// The upgrade never touches the data file until the new one is complete:
// the template is copied to a temporary file beside the data file, the old
// rows are filled into it by field name in one transaction, the row counts
// of every table are checked, the old file is kept as a backup copy and the
// new file replaces the data file by an atomic rename. Any failure leaves
// the data file as it was and is reported in the result.
//
// Before that the data folder is tidied: temporaries of an interrupted
// upgrade are removed, and a file left with a journal (the program or the
// machine stopped during a write) is rolled back and checked for damage.
namespace data {

// Whether the program may change the data file: a file without write
// permission (also for the superuser: the user made it read-only) or a
// folder the program cannot write in (SQLite keeps its journal there)
// means changes cannot be saved.
enum class Access { Writable, FileReadOnly, FolderReadOnly };
Access accessOf(const QString& dataPath);

struct UpgradeResult {
  enum Outcome {
    Nothing,        // nothing to do (ordinary start)
    TemplateTaken,  // there was no data file; the template became it
    Upgraded,       // the data file was carried into the template
    Failed,         // nothing was changed; see code and message
    KeptReadOnly,   // an upgrade was due, but the file or folder is read-only
    Damaged,        // after a leftover journal the file failed its check; see message
    InUse,          // another program holds the file in a transaction; nothing was done
  };
  Outcome outcome = Nothing;
  Access access = Access::Writable;  // of the data file (its folder when there is none)
  int code = 0;
  QString message;
  // Upgraded: the old data file, kept. Damaged: the newest backup copy of
  // the data file, empty when there is none.
  QString backupPath;
  struct Copied {
    Table table;
    qint64 rows;
  };
  std::vector<Copied> copied;  // Upgraded: rows copied per table, in table order
};

struct UpgradeRequest {
  QString dataPath;
  QString templatePath;
  // Remove the template after it has been used (a template that was put
  // beside the data file for this purpose; never the shipped one).
  bool removeTemplate = false;
  // Upgrade only when the data file lacks a table or field of the template
  // (the shipped template stays in place, so its presence alone says nothing).
  bool onlyWhenOlder = true;
};

UpgradeResult checkBases(const UpgradeRequest& r);

// True when the data file lacks one of the template's tables or fields
// (names compared without regard to case), lacks a field's default that the
// template declares, or names a collation of the earlier builds that the
// template does not. Throws DbError when either file
// cannot be read as a database.
bool schemaOlderThan(const QString& dataPath, const QString& templatePath);

// Fills the rows of every known table of `sourcePath` into the database at
// `targetPath` (normally a fresh copy of the template), field by field under
// the same name, in one transaction: EVENTS rows already in the target are
// removed first; the autonumber is not copied. A source GIRLS table without
// GIRL_PERFORM gives every copied entry GIRL_PERFORM = True. Checks that each
// table gained exactly the source's row count. Throws DbError on any failure,
// leaving the target unchanged.
std::vector<UpgradeResult::Copied> copyRowsByName(const QString& sourcePath,
                                                  const QString& targetPath);

}  // namespace data
