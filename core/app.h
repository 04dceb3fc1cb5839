#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace data {
class Database;
class DbError;
}  // namespace data

// Process-wide values every window may read, and the one database
// connection of the program.
namespace core {

inline constexpr const char* kAppVersion = "NT.4.0.7";
// Settings application names of the two programs.
inline constexpr const char* kSettingsApp = "Tarvex Organizer 2022";
inline constexpr const char* kReportSettingsApp = "Pellory";
inline constexpr const char* kDbFileName = "VelskoDB.mdb";
inline constexpr const char* kTemplateFileName = "tmpVelskoDB.mdb";
inline constexpr const char* kDocumentsFolderName = "Документы";
inline constexpr const char* kDbMissingMessage =
    "Файл базы данных \"VelskoDB.mdb\" поврежден или отсутствует!";

struct AppValues {
  QString DBPath;       // full path of the database file
  QString AppVersion;   // set by the main window's load
  int DocLanguage = 0;  // 0 Russian, 1 Ukrainian, 2 English
};

AppValues& app();

// The program's database connection. db() throws data::DbError when none
// is open.
data::Database& db();
bool hasDb();
void setDb(std::unique_ptr<data::Database> db);
void closeDb();
// The error box of a failed database step: "Ошибка <number>, <description>".
void errorBox(const data::DbError& e, QWidget* parent = nullptr);
// For a step that reports its own failures and may also run inside a
// caller's action: while a transaction of `db` is open the failure goes on
// to that caller (throws e), whose whole action then fails and is reported
// once; otherwise the error box.
void errorBoxOrPass(data::Database& db, const data::DbError& e, QWidget* parent = nullptr);
// The same for the program's connection (when one is open).
void errorBoxOrPass(const data::DbError& e, QWidget* parent = nullptr);

// The data folder's database path and the program folder's template path.
QString defaultDbPath();
QString templatePath();
// The documents folder "Документы" in the data folder (created when missing).
QString documentsDir();

}  // namespace core
