#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "data/database.h"
#include "support/printers.h"

namespace {

QProcessEnvironment freshEnvironment(const QTemporaryDir& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TARVEX_DATA_DIR"), dir.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TARVEX_NO_OPEN"), QStringLiteral("1"));
  return env;
}

}  // namespace

// The real program, started against an empty data folder, takes the shipped
// template as its database and runs.
TEST(Program, StartsOnAFreshDataFolderFromTheTemplate) {
  QTemporaryDir dir;
  QProcess p;
  p.setProcessEnvironment(freshEnvironment(dir));
  p.start(QStringLiteral(TARVEX_BIN_DIR "/TarvexOrganizer"), {});
  ASSERT_TRUE(p.waitForStarted(10000));
  const QString db = dir.filePath(QStringLiteral("data/VelskoDB.mdb"));
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(db) && t.elapsed() < 15000) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(db));
  // Still running a moment later: it opened the file and shows its window.
  EXPECT_FALSE(p.waitForFinished(1000)) << p.readAllStandardError().toStdString();
  p.kill();
  p.waitForFinished();
  auto opened = data::Database::open(db);
  EXPECT_EQ(opened->count(data::Table::EVENTS), 0);
}

// Run without arguments, the report program ends at once without touching
// the database.
TEST(Program, ReportProgramWithoutArgumentsEndsWithZero) {
  QTemporaryDir dir;
  QProcess p;
  p.setProcessEnvironment(freshEnvironment(dir));
  p.start(QStringLiteral(TARVEX_BIN_DIR "/Pellory"), {});
  ASSERT_TRUE(p.waitForFinished(15000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("data/VelskoDB.mdb"))));
}

// The build ships the short signal sound as a playable PCM wave file.
TEST(Program, ShipsTheBeepSound) {
  QFile f(QStringLiteral(TARVEX_BIN_DIR "/Beep.wav"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  ASSERT_GT(b.size(), 44 + 1000);
  EXPECT_EQ(b.mid(0, 4), "RIFF");
  EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(b.mid(36, 4), "data");
  const auto le32 = [&](int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
           quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
  };
  EXPECT_EQ(le32(40), quint32(b.size() - 44));
}
