/*
 * Checks that a declared command with nothing registered is quietly absent, while an undeclared
 * name is reported as a fault by each call given it. FaultLog collects the reports, so it is
 * created before the calls under test.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/commandids.h"
#include "core/commands.h"
#include "platform/faults.h"

namespace {

// Collects the faults reported while it lives, in place of the failing
// handler of the test main.
struct FaultLog {
  QStringList faults;
  // The initialiser installs the new handler and keeps the old one for the destructor. It comes
  // after the list because the handler appends to it.
  std::function<void(const QString&)> previous =
      platform::setFaultHandler([this](const QString& what) { faults << what; });
  ~FaultLog() { platform::setFaultHandler(previous); }
};

}  // namespace

TEST(Commands, DeclaredButUnregisteredIsQuietlyMissing) {
  FaultLog log;
  core::Commands c;
  // A subsystem not built yet: its command is absent, and that is no fault.
  EXPECT_FALSE(c.has(core::cmd::frmResults));
  EXPECT_FALSE(c.run(core::cmd::frmResults));
  EXPECT_TRUE(c.ask(core::cmd::frmLogin, true));
  int got = -1;
  c.set(core::cmd::frmMain_mnuDelEvent_Click, [&](int arg) { got = arg; });
  // Registered through the constant and run by its text: both must lead to the same entry.
  EXPECT_TRUE(c.run(QStringLiteral("frmMain.mnuDelEvent_Click"), 7));
  EXPECT_EQ(got, 7);
  EXPECT_TRUE(log.faults.isEmpty()) << log.faults.join(u'\n').toStdString();
}

TEST(Commands, UndeclaredNameIsAFaultWhereverItIsUsed) {
  FaultLog log;
  core::Commands c;
  EXPECT_FALSE(c.run(QStringLiteral("BuildTre")));
  EXPECT_FALSE(c.has(QStringLiteral("frmMain.mnuDelEvent")));
  c.set(QStringLiteral("frmEvent.mnuAddJ"), [] {});
  EXPECT_FALSE(c.hasQuery(QStringLiteral("frmLogn")));
  // One fault for each of the four calls, in call order, so index 2 belongs to set. The assertion
  // stops the test before a shorter list is indexed.
  ASSERT_EQ(log.faults.size(), 4);
  EXPECT_TRUE(log.faults[0].contains(QStringLiteral("BuildTre")));
  EXPECT_TRUE(log.faults[2].contains(QStringLiteral("frmEvent.mnuAddJ")));
}

TEST(CommandIds, NamesAreUniqueAndWindowProceduresDotted) {
  const QStringList& all = core::cmd::all();
  EXPECT_EQ(QSet<QString>(all.cbegin(), all.cend()).size(), all.size());
  EXPECT_STREQ(core::cmd::frmWinsock_Load, "frmWinsock.Load");
  EXPECT_STREQ(core::cmd::frmEvent, "frmEvent");
  EXPECT_TRUE(core::cmd::isDeclared(QStringLiteral("frmFlow.mnuOFP_Click")));
  EXPECT_FALSE(core::cmd::isDeclared(QStringLiteral("frmFlow_mnuOFP_Click")));
}
