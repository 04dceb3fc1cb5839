/*
 * Turns one command line into one summary protocol. The run passes a row of gates: the line is
 * split, the form of both keys is checked, the database is opened for reading, and the group is
 * looked up and matched with its event. The first gate that fails ends the run with 1, while an
 * empty line ends it with 0 before anything is opened. Past the gates, the discipline read from
 * the group's row picks the writer.
 */
#include "reportprog/reportprog.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/writerframe.h"
#include "documents/protocols/rhythmic.h"
#include "documents/protocols/summary.h"
#include "documents/texts/eventtexts.h"
#include "pictures/apparatus.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace reportprog {

namespace {

using platform::S;

// The length test asks for at least one digit before the letter: "12F" passes for 'F', while "F"
// and "1 2F" do not.
bool keyOf(const QString& key, QChar kind) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return key.size() >= 2 && key.back() == kind && digits.match(key.left(key.size() - 1)).hasMatch();
}

int refuse(const QString& text) {
  platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
  return 1;
}

int exitCode(documents::RunResult r) { return r == documents::RunResult::Failed ? 1 : 0; }

}  // namespace

bool parseCommandLine(const QString& line, Job& job) {
  // value() gives an empty string for a field that is not there, so "12F" alone yields an empty
  // event key; "12F|7R|" splits into three, and the last, empty field is not read.
  const QStringList fields = line.split(QLatin1Char('|'));
  job.groupKey = fields.value(0).trimmed();
  job.eventKey = fields.value(1).trimmed();
  return !job.groupKey.isEmpty() && !job.eventKey.isEmpty();
}

bool validGroupKey(const QString& key) { return keyOf(key, u'F'); }
bool validEventKey(const QString& key) { return keyOf(key, u'R'); }

int run(const QStringList& args) {
  const QString line = args.join(QLatin1Char(' ')).trimmed();
  if (line.isEmpty()) return 0;

  Job keys;
  // The result can go unread: an empty key fails the form checks below, which show their own
  // message.
  parseCommandLine(line, keys);
  if (!validGroupKey(keys.groupKey))
    return refuse(S("Неверный ключ группы: \"") + keys.groupKey + u'"');
  if (!validEventKey(keys.eventKey))
    return refuse(S("Неверный ключ соревнования: \"") + keys.eventKey + u'"');

  const QString dbPath = core::defaultDbPath();
  if (!QFileInfo(dbPath).isFile()) {
    platform::msgBox(S(core::kDbMissingMessage), platform::Buttons::Ok, platform::Icon::Critical);
    return 1;
  }
  // Only reads: the main program keeps saving beside this one.
  try {
    core::setDb(data::Database::open(dbPath, data::Database::Mode::ReadOnly));
  } catch (const data::DbError& e) {
    core::errorBox(e);
    return 1;
  }
  core::app().DBPath = dbPath;
  // The options dialog starts on Russian every run.
  core::app().DocLanguage = 0;

  std::optional<data::Row> flow;
  bool found = false;
  if (!documents::runWriter([&] {
        flow = core::db().first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, keys.groupKey));
        // The row is tested first, so the event key is not looked up for a group that was not
        // found.
        found = flow && documents::eventKeyOf(core::db(), keys.groupKey) == keys.eventKey;
      }))
    return 1;
  if (!found)
    return refuse(S("Группа \"") + keys.groupKey + S("\" не найдена в соревновании \"") +
                  keys.eventKey + u'"');

  // A mixed artistic group is refused before any dialog, as a bad key is.
  if (core::isMixedArtGroup(flow->integer(fld::FLOW_ART_AGE_NUMBER)) &&
      core::Discipline::fromFlow(*flow).is(core::Sport::ART))
    return refuse(S(documents::kArtMixedMessage));

  documents::SummaryJob job;
  job.groupKey = keys.groupKey;
  job.eventKey = keys.eventKey;
  job.apparatusPicture = pictures::apparatusPng;
  return exitCode(documents::summaryWriterFor(core::Discipline::fromFlow(*flow)).write(job));
}

}  // namespace reportprog
