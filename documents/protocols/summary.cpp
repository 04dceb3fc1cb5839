/*
 * Chooses the writer of a group's summary protocol and supplies what the writers share. A selected
 * tree node is resolved to its group and event, the group's row gives the discipline, and the
 * discipline maps to a command name and a writer function. Stored results, places and judges are
 * turned here into the values and texts that the tables print. A switch held for the whole
 * process, together with a check for the program file, tells whether the report program can take
 * over.
 */
#include "documents/protocols/summary.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/app.h"
#include "core/commandids.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/writerframe.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "documents/texts/eventtexts.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace documents {

SummaryTarget summaryTarget(data::Database& db, const QString& nodeKey) {
  SummaryTarget t;
  if (nodeKey.isEmpty()) return t;
  // From here on each early return means a refusal; the kind changes to Group only after both keys
  // have been checked.
  t.kind = SummaryTarget::NotAGroup;
  const QChar kind = data::kindOf(nodeKey);
  if (kind == u'S' || kind == u'K') {
    // The group key of an S or K node comes from its own row, so an item without a row is refused.
    const auto flow = db.first(data::Table::SUBFLOWS, data::keyIs(data::Table::SUBFLOWS, nodeKey));
    if (!flow) return t;
    t.groupKey = flow->text(data::parentField(data::Table::SUBFLOWS));
    t.selectGroup = true;
  } else if (kind == u'F') {
    t.groupKey = nodeKey;
  } else {
    return t;
  }
  t.eventKey = eventKeyOf(db, t.groupKey);
  // Applies to all accepted letters: the parent of an item may turn out not to be a group, and a
  // group may have no event. The reset also drops the group key and the select flag filled in
  // above, so a refused target carries no keys.
  if (data::kindOf(t.groupKey) != u'F' || t.eventKey.isEmpty()) {
    t = SummaryTarget{};
    t.kind = SummaryTarget::NotAGroup;
  } else
    t.kind = SummaryTarget::Group;
  return t;
}

data::Row groupRow(data::Database& db, const QString& groupKey) {
  const auto row = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!row) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  return *row;
}

SummaryWriter summaryWriterFor(const core::Discipline& d) {
  using core::Sport;
  // The kata mark is looked at only for MAN, and an unset mark counts as not kata.
  const Sport sport = d.sport == Sport::MAN && d.stored.KAT.value_or(false) ? Sport::KAT : d.sport;
  switch (sport) {
    case Sport::OFP: return {core::cmd::OFP_SvodProt, &fitnessSummary};
    case Sport::EST: return {core::cmd::EST_SvodProt, &aestheticSummary};
    case Sport::AER: return {core::cmd::AER_SvodProt, &aerobicsSummary};
    case Sport::KAT: return {core::cmd::KAT_SvodProt, &kataSummary};
    case Sport::ART: return {nullptr, &artisticSummary};
    case Sport::Rhythmic:
    case Sport::MAN: break;
  }
  // Reached by the two sports that break out of the switch and by any sport without a case.
  return {nullptr, &rhythmicSummary};
}

QString summaryWriterOf(const data::Row& flow) {
  const SummaryWriter w = summaryWriterFor(core::Discipline::fromFlow(flow));
  return w.command ? QString::fromLatin1(w.command) : QString();
}

namespace {
// Shared by the whole process and changed only through setReportHandOver.
bool handOver = true;
}

QString reportProgramPath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/Pellory");
}
bool reportHandOver() {
  if (!handOver) return false;
  // A hidden file is not the program.
  const QFileInfo fi(reportProgramPath());
  return fi.isFile() && !fi.isHidden();
}
void setReportHandOver(bool on) { handOver = on; }

bool startReportProgram(const QString& groupKey, const QString& eventKey) {
  return platform::startProgram(reportProgramPath(), {groupKey + u'|' + eventKey + u'|'},
                                QCoreApplication::applicationDirPath());
}

double resultValue(const QVariant& v) {
  if (v.isNull()) return 0.0;
  bool ok = false;
  double d = 0.0;
  if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
    QString s = v.toString().trimmed();
    // " 12,45 " is trimmed and becomes 12.45. A text with both signs, such as "1.234,5", turns
    // into "1.234.5", which is no number and gives 0.
    s.replace(u',', u'.');
    d = s.toDouble(&ok);
  } else {
    d = v.toDouble(&ok);
  }
  return ok ? d : 0.0;
}

QString placeText(const QVariant& v) {
  if (v.isNull()) return QString();
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  // The limit itself is still a place: 1000 prints as stored, 1001 as "ВК". Text that is not a
  // number also prints as stored.
  if (ok && n > kOutOfCompetition) return QStringLiteral("ВК");
  return v.toString();
}

QString judgeLine(const QString& name, const QString& grade, const QString& region,
                  const QString& city) {
  // Each part brings its own separator, so a missing one leaves no stray comma: a name with only a
  // city gives "name, city".
  QString s = name;
  if (!grade.isEmpty()) s += u' ' + grade;
  if (!region.isEmpty()) s += QStringLiteral(", ") + region;
  if (!city.isEmpty()) s += QStringLiteral(", ") + city;
  return s;
}

// Only rows whose JUDGE_SIGN equals -1 count as signing. The cursor asks for just the five fields
// used in the loop, so a further field read there has to be added to its list.
std::vector<SigningJudge> signingJudges(data::Database& db, const QString& eventKey) {
  std::vector<SigningJudge> out;
  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(
      data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
      {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_GRADE, fld::JUDGE_REGION, fld::JUDGE_CITY});
  while (c.next()) {
    const data::Row& r = c.row();
    out.push_back({r.text(fld::JUDGE_CATEGORY),
                   judgeLine(r.text(fld::JUDGE_NAME), r.text(fld::JUDGE_GRADE),
                             r.text(fld::JUDGE_REGION), r.text(fld::JUDGE_CITY))});
  }
  return out;
}

}  // namespace documents
