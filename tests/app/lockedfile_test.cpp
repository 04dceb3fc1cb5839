// The real program started while another program holds the data file in a
// write transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <functional>
#include <memory>

#include "app/frmmain.h"
#include "data/records.h"
#include "realprogram.h"

using data::Table;

namespace {

// Another program's connection in the middle of a change.
class HeldFile {
 public:
  void hold(const QString& path) {
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h_, "BEGIN EXCLUSIVE; UPDATE EVENTS SET EVENT_CITY = 'Омск'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  void release() {
    if (!h_) return;
    sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(h_);
    h_ = nullptr;
  }
  ~HeldFile() { release(); }

 private:
  sqlite3* h_ = nullptr;
};

// Answers the box about the file in use as `reply` says; every box is
// recorded like the program's own dialogs record them.
class InUseAnswers : public platform::ScriptedDialogs {
 public:
  explicit InUseAnswers(std::function<platform::Answer(const QString&)> reply)
      : reply_(std::move(reply)) {}
  platform::Answer message(QWidget* parent, const platform::MessageRequest& r) override {
    const platform::Answer a = ScriptedDialogs::message(parent, r);
    if (!r.text.contains(QStringLiteral("используется другой программой"))) return a;
    ++asked;
    EXPECT_EQ(r.buttons, platform::Buttons::RetryCancel);
    return reply_(r.text);
  }
  int asked = 0;

 private:
  std::function<platform::Answer(const QString&)> reply_;
};

QString fillEvent(data::Database& db) {
  return data::addTreeRow(db, Table::EVENTS, 'R', QString(),
                          {{"EVENT_FULLNAME", QStringLiteral("Кубок")}})
      .key;
}

void expectNeverDamaged(const QStringList& messages) {
  for (const QString& m : messages)
    EXPECT_FALSE(m.contains(QStringLiteral("поврежден"))) << m.toStdString();
}

}  // namespace

// The start says the file is in use and offers to try again; a try while it
// is still held asks again, and once the other program lets go the program
// starts on the file as it was.
TEST(LockedFile, TheStartSaysInUseAndStartsWhenTriedAgain) {
  HeldFile held;
  std::unique_ptr<InUseAnswers> answers;
  QString event;
  RealProgram p([&](data::Database& db) {
    event = fillEvent(db);
    held.hold(db.path());
    answers = std::make_unique<InUseAnswers>([&](const QString&) {
      if (answers->asked == 2) held.release();
      return platform::Answer::Retry;
    });
  });
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->asked, 2);
  ASSERT_TRUE(p.started());
  EXPECT_TRUE(p.node(event)) << "the tree shows the file's competition";
  EXPECT_TRUE(answers->messages().first().contains(QStringLiteral("VelskoDB.mdb")));
  expectNeverDamaged(answers->messages());
  answers.reset();  // the program's own dialogs answer again
}

// Cancel ends the program, the file untouched.
TEST(LockedFile, CancelEndsTheStart) {
  HeldFile held;
  std::unique_ptr<InUseAnswers> answers;
  QString path;
  RealProgram p([&](data::Database& db) {
    fillEvent(db);
    path = db.path();
    held.hold(path);
    answers =
        std::make_unique<InUseAnswers>([](const QString&) { return platform::Answer::Cancel; });
  });
  ASSERT_TRUE(answers);
  EXPECT_EQ(answers->asked, 1);
  EXPECT_FALSE(p.started());
  expectNeverDamaged(answers->messages());
  answers.reset();
  held.release();
  EXPECT_EQ(data::Database::open(path)->count(Table::EVENTS), 1);
}
