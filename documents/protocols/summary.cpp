#include "documents/protocols/summary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <memory>

#include "core/app.h"
#include "core/discipline.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/texts/eventtexts.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/writerframe.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace documents {

SummaryTarget summaryTarget(data::Database& db, const QString& nodeKey) {
  SummaryTarget t;
  if (nodeKey.isEmpty()) return t;
  t.kind = SummaryTarget::NotAGroup;
  const QChar kind = data::kindOf(nodeKey);
  if (kind == u'S' || kind == u'K') {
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
  if (data::kindOf(t.groupKey) != u'F' || t.eventKey.isEmpty()) {
    t = SummaryTarget{};
    t.kind = SummaryTarget::NotAGroup;
  }
  else
    t.kind = SummaryTarget::Group;
  return t;
}

bool commandTarget(SummaryTarget& t, const QString& refusal) {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return false;
  QTreeWidget* tv = mw->treeView();
  if (!tv || tv->topLevelItemCount() == 0) return false;
  if (!runWriter([&] { t = summaryTarget(core::db(), mw->SelectedKey()); })) return false;
  if (t.kind == SummaryTarget::NotAGroup)
    platform::msgBox(refusal, platform::Buttons::Ok, platform::Icon::Exclamation, QString(),
                     mw->widget());
  if (t.kind != SummaryTarget::Group) return false;
  if (t.selectGroup) {
    {
      const QSignalBlocker b(tv);
      mw->SelectNode(t.groupKey);
    }
    mw->tvTreeView_NodeClick();
  }
  return true;
}

QString summaryWriterOf(const data::Row& flow) {
  if (flow.yes(fld::FLOW_OFP)) return QStringLiteral("OFP_SvodProt");
  if (flow.yes(fld::FLOW_EST)) return QStringLiteral("EST_SvodProt");
  if (flow.yes(fld::FLOW_AER)) return QStringLiteral("AER_SvodProt");
  if (flow.yes(fld::FLOW_KAT)) return QStringLiteral("KAT_SvodProt");
  return QString();
}

namespace {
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
  return platform::startProgram(reportProgramPath(),
                                {groupKey + u'|' + eventKey + u'|'},
                                QCoreApplication::applicationDirPath());
}

RunResult runSummary(const SummaryJob& job, const QString& proposedName, bool toPDF,
                     const QString& progressTitle, bool printLogo, const QByteArray& logo,
                     const std::function<void(office::Workbook&, Progress&)>& fill) {
  QString path = job.docFileName;
  if (path.isEmpty()) {
    path = askDocFileName(proposedName, toPDF, job.owner, DocKind::Workbook, &toPDF);
    if (path.isEmpty()) return RunResult::Cancelled;
  }
  bool delivered = false;
  std::unique_ptr<WaitScope> wait;
  const bool ran = runWriter(
      [&] {
        wait = std::make_unique<WaitScope>(progressTitle);
        office::Workbook wb;
        if (wb.sheetCount() == 0) wb.addSheet();
        if (printLogo && !logo.isEmpty()) wb.sheet(1).addPicture(1, 1, logo);
        Progress progress;
        fill(wb, progress);
        delivered = outputWorkbook(wb, path, toPDF, 1, Ladder::Spreadsheet);
      },
      path, Ladder::Spreadsheet);
  wait.reset();
  return ran && delivered ? RunResult::Done : RunResult::Failed;
}

double resultValue(const QVariant& v) {
  if (v.isNull()) return 0.0;
  bool ok = false;
  double d = 0.0;
  if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
    QString s = v.toString().trimmed();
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
  if (ok && n > kOutOfCompetition) return QStringLiteral("ВК");
  return v.toString();
}

QString judgeLine(const QString& name, const QString& grade, const QString& region,
                  const QString& city) {
  QString s = name;
  if (!grade.isEmpty()) s += u' ' + grade;
  if (!region.isEmpty()) s += QStringLiteral(", ") + region;
  if (!city.isEmpty()) s += QStringLiteral(", ") + city;
  return s;
}

std::vector<SigningJudge> signingJudges(data::Database& db, const QString& eventKey) {
  std::vector<SigningJudge> out;
  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_GRADE, fld::JUDGE_REGION,
                      fld::JUDGE_CITY});
  while (c.next()) {
    const data::Row& r = c.row();
    out.push_back({r.text(fld::JUDGE_CATEGORY),
                   judgeLine(r.text(fld::JUDGE_NAME), r.text(fld::JUDGE_GRADE),
                             r.text(fld::JUDGE_REGION), r.text(fld::JUDGE_CITY))});
  }
  return out;
}

}  // namespace documents
