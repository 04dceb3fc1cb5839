#include "reportprog/reportprog.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "app/icons.h"
#include "core/app.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/texts/eventtexts.h"
#include "documents/dialogs/frmdocformatart.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/summary.h"
#include "documents/protocols/rhythmic.h"
#include "documents/frame/writerframe.h"
#include "platform/dialogs.h"

namespace reportprog {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

bool keyOf(const QString& key, QChar kind) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return key.size() >= 2 && key.back() == kind && digits.match(key.left(key.size() - 1)).hasMatch();
}

int refuse(const QString& text) {
  platform::msgBox(text, platform::Buttons::Ok, platform::Icon::Exclamation);
  return 1;
}

// The apparatus pictures the main program's popup host holds, drawn here.
QByteArray apparatusPng(int index) {
  const QPixmap pic = app::icons::apparatusPicture(index);
  if (pic.isNull()) return {};
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  pic.save(&buf, "PNG");
  return bytes;
}

int exitCode(documents::RunResult r) { return r == documents::RunResult::Failed ? 1 : 0; }

// Artistic groups: the mixed-group refusal, the kind dialog, the save
// dialog (always a workbook), then the artistic writer.
int artistic(const Job& keys, const data::Row& flow) {
  using namespace documents;
  if (flow.integer(fld::FLOW_ART_AGE_NUMBER) == 11) return refuse(S(kArtMixedMessage));
  if (!askArtSummary(nullptr)) return 0;
  const int kind = docOptions().ART_SVOD_TYPE;
  const QString path = askDocFileName(rhythmicFileName(artDescription(flow, kind)), false);
  if (path.isEmpty()) return 0;
  ArtSummaryJob job;
  job.groupKey = keys.groupKey;
  job.eventKey = keys.eventKey;
  job.kind = kind;
  job.docFileName = path;
  job.language = core::app().DocLanguage;
  return exitCode(artSummary(job));
}

}  // namespace

bool parseCommandLine(const QString& line, Job& job) {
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
        found = flow && documents::eventKeyOf(core::db(), keys.groupKey) == keys.eventKey;
      }))
    return 1;
  if (!found)
    return refuse(S("Группа \"") + keys.groupKey + S("\" не найдена в соревновании \"") +
                  keys.eventKey + u'"');

  const core::Discipline disc = core::Discipline::fromFlow(*flow);
  if (disc.sport == core::Sport::ART) return artistic(keys, *flow);

  documents::SummaryJob job;
  job.groupKey = keys.groupKey;
  job.eventKey = keys.eventKey;
  job.apparatusPicture = apparatusPng;
  const QString writer = documents::summaryWriterOf(*flow);
  if (writer == QLatin1String("OFP_SvodProt")) return exitCode(documents::fitnessSummary(job));
  if (writer == QLatin1String("EST_SvodProt")) return exitCode(documents::aestheticSummary(job));
  if (writer == QLatin1String("AER_SvodProt")) return exitCode(documents::aerobicsSummary(job));
  if (writer == QLatin1String("KAT_SvodProt")) return exitCode(documents::kataSummary(job));
  return exitCode(documents::rhythmicSummary(job));
}

}  // namespace reportprog
