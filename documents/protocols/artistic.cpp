#include "documents/protocols/artistic.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <memory>

#include "core/app.h"
#include "core/discipline.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/artagetexts.h"
#include "documents/docoptions.h"
#include "documents/eventtexts.h"
#include "documents/frmwait.h"
#include "documents/lngdate.h"
#include "documents/protocols/summary.h"
#include "documents/protocols/svodprot.h"
#include "documents/writerframe.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"

namespace documents {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using office::Edge;
using office::HAlign;
using office::VAlign;

const char* const kMenApparatus[6] = {"Вольные упражнения", "Конь", "Кольца", "Опорный прыжок",
                                      "Параллельные брусья", "Перекладина"};
const char* const kWomenApparatus[4] = {"Опорный прыжок", "Разновысокие брусья", "Бревно",
                                        "Вольные упражнения"};

}  // namespace

bool artThreeApparatus(bool men, const QVariant& gradeNumber) {
  if (!men || gradeNumber.isNull()) return false;
  bool ok = false;
  const int n = gradeNumber.toInt(&ok);
  return ok && n == 0;
}

std::vector<int> artAllAroundApparatus(bool men, bool three) {
  if (!men) return {1, 2, 3, 4};
  if (three) return {1, 4, 6};
  return {1, 2, 3, 4, 5, 6};
}

QStringList artAllAroundHeaders(bool men, bool three) {
  QStringList out;
  for (int n : artAllAroundApparatus(men, three))
    out << S(men ? kMenApparatus[n - 1] : kWomenApparatus[n - 1]);
  return out;
}

int artLastColumn(bool apparatusSheet, bool men, bool three) {
  if (apparatusSheet) return men ? 14 : 9;
  return int(artAllAroundApparatus(men, three).size()) + 9;
}

QString artDateText(const QString& start, const QString& end, int language) {
  const QString a = lngDate(start, language);
  const QString b = lngDate(end, language);
  return a == b ? a : a + u'-' + b;
}

QString artTitleText(bool apparatusSheet, bool qualification) {
  if (apparatusSheet)
    return qualification ? S("Квалификация в отдельных видах многоборья")
                         : S("Финалы в отдельных видах многоборья");
  return qualification ? S("Квалификационные соревнования") : S("Финальные соревнования");
}

QString artAgeText(const QString& from, const QString& to) {
  if (from == to) return u'(' + from + S(" г.)");
  return S(" (") + from + u'-' + to + S(" г.)");
}

QString artAgeLine(const QString& ageName, const QString& gradeName, const QString& from,
                   const QString& to) {
  return cutAgeName(ageName) + S(", ") + gradeName + u' ' + artAgeText(from, to);
}

double artScore(const QVariant& stored) {
  const double v = resultValue(stored);
  return v > 0 ? platform::roundHalfEven(v, 3) : 0.0;
}

QString artJudgeName(const ArtJudge& j) { return j.name + S(" (") + j.city + u')'; }

ArtSummary readArtSummary(data::Database& db, const QString& groupKey, const QString& eventKey,
                          int language) {
  ArtSummary s;
  const auto flow = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!flow) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи"));
  const core::Discipline disc = core::Discipline::fromFlow(*flow);
  s.men = disc.ART_MAN;
  s.three = artThreeApparatus(s.men, flow->value(fld::FLOW_ART_GRADE_NUMBER));
  s.qualification = flow->yes(fld::FLOW_ART_TYPE);
  s.ageName = flow->text(fld::FLOW_ART_AGE_NAME);
  s.gradeName = flow->text(fld::FLOW_ART_GRADE_NAME);
  s.ageFrom = flow->text(fld::FLOW_AGE_FROM);
  s.ageTo = flow->text(fld::FLOW_AGE_TO);
  s.ageNumber = int(flow->integer(fld::FLOW_ART_AGE_NUMBER));

  const data::Row ev = eventRow(db, eventKey);
  s.eventName = ev.text(fld::EVENT_NAME);
  s.eventCity = ev.text(fld::EVENT_CITY);
  s.dateText = artDateText(ev.text(fld::EVENT_START), ev.text(fld::EVENT_END), language);

  const data::Recordset rows = db.select(
      data::Table::GIRLS,
      data::Where::keyPrefix(fld::GIRL_FULLKEY, flow->text(fld::FLOW_FULLKEY) + u'.'),
      QString::fromLatin1(fld::GIRL_POS) + QStringLiteral(", ") + QString::fromLatin1(fld::GIRL_ID));
  for (const data::Row& r : rows) {
    if (r.isNull(fld::GIRL_POS) || r.integer(fld::GIRL_POS) <= 0) continue;
    ArtSummary::Line l;
    l.team = r.text(fld::GIRL_TEAM);
    l.city = r.text(fld::GIRL_CITY);
    l.name = r.text(fld::GIRL_NAME);
    l.dob = r.value(fld::GIRL_DOB);
    l.category = r.text(fld::GIRL_CATEGORY);
    l.outOfCompetition = r.yes(fld::GIRL_ART_VK);
    l.coach = r.text(fld::GIRL_COACH);
    for (int k = 0; k < 6; ++k) l.scores[size_t(k)] = r.value(fld::GIRL_RESULT_V_N[k]);
    l.total = r.value(fld::GIRL_RESULT);
    l.place = r.value(fld::GIRL_POS);
    s.lines.push_back(std::move(l));
  }

  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto c = db.cursor(data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_CITY});
  while (c.next()) {
    const data::Row& r = c.row();
    s.judges.push_back(
        {r.text(fld::JUDGE_CATEGORY), r.text(fld::JUDGE_NAME), r.text(fld::JUDGE_CITY)});
  }
  return s;
}

void writeArtTitleBlock(office::Sheet& sh, const ArtSummary& s, bool apparatusSheet,
                        int lastCol) {
  sh.setText(1, 1, s.eventName);
  sh.setText(2, 2, s.eventCity);
  sh.cell(2, 2).setBold(true);
  sh.setText(2, lastCol - 2, s.dateText);
  sh.cell(2, lastCol - 2).setBold(true);
  sh.setText(3, 1, artTitleText(apparatusSheet, s.qualification));
  sh.setText(5, 1, artAgeLine(s.ageName, s.gradeName, s.ageFrom, s.ageTo));
  for (int row : {1, 3, 5}) {
    office::Range r = sh.range(row, 1, row, lastCol);
    r.merge().setHAlign(row == 5 ? HAlign::Left : HAlign::Center).setBold(true);
  }
  sh.select(office::Rect{5, 1, 5, lastCol});
}

namespace {

void setValue(office::Sheet& sh, int row, int col, const QVariant& v) {
  if (v.isNull()) return;
  const int t = v.typeId();
  if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
      t == QMetaType::Float)
    sh.setNumber(row, col, v.toDouble());
  else
    sh.setText(row, col, v.toString());
}

void scoreCell(office::Sheet& sh, int row, int col, double v) {
  sh.setNumber(row, col, v);
  sh.cell(row, col).setNumberFormat(QStringLiteral("0.000"));
}

}  // namespace

int writeArtAllAround(office::Sheet& sh, const ArtSummary& s, Progress* progress) {
  const std::vector<int> app = artAllAroundApparatus(s.men, s.three);
  const int count = int(app.size());
  const int last = count + 9;
  const QStringList fixed = {S("№"), S("Организация"), S("Город"), S("Ф.И.О."),
                             S("Дата рождения"), S("Спортивный разряд (выступает)"),
                             S("Ф.И.О. Тренера")};
  for (int c = 0; c < fixed.size(); ++c) sh.setText(6, c + 1, fixed[c]);
  const QStringList heads = artAllAroundHeaders(s.men, s.three);
  for (int k = 0; k < count; ++k) sh.setText(6, 8 + k, heads[k]);
  sh.setText(6, count + 8, S("Сумма многоборья"));
  sh.setText(6, last, S("Место"));

  const int n = int(s.lines.size());
  if (progress) progress->setRange(n);
  for (int i = 0; i < n; ++i) {
    const ArtSummary::Line& l = s.lines[size_t(i)];
    const int r = i + 7;
    sh.setNumber(r, 1, double(i + 1));
    if (!l.team.isEmpty()) sh.setText(r, 2, l.team);
    if (!l.city.isEmpty()) sh.setText(r, 3, l.city);
    if (!l.name.isEmpty()) sh.setText(r, 4, l.name);
    setValue(sh, r, 5, l.dob);
    QString grade = l.category;
    if (l.outOfCompetition) grade += S(" ВК");
    if (!grade.isEmpty()) sh.setText(r, 6, grade);
    if (!l.coach.isEmpty()) sh.setText(r, 7, l.coach);
    for (int k = 0; k < count; ++k)
      scoreCell(sh, r, 8 + k, artScore(l.scores[size_t(app[size_t(k)] - 1)]));
    // A gymnast with a place but no stored total keeps the cell empty.
    if (!l.total.isNull())
      scoreCell(sh, r, count + 8, platform::roundHalfEven(resultValue(l.total), 3));
    const QString place = placeText(l.place);
    if (place == S("ВК"))
      sh.setText(r, last, place);
    else
      setValue(sh, r, last, l.place);
    if (progress) progress->setStep(i + 1);
  }

  // Formatting: N + 6 is the last gymnast row.
  const int end = n + 6;
  const double widths[7] = {4, 12, 12, 12, 9, 11, 12};
  for (int c = 0; c < 7; ++c) sh.setColumnWidth(c + 1, widths[c]);
  sh.range(6, 1, end, last)
      .setGrid(office::thinLine())
      .setAlign(HAlign::General, VAlign::Center)
      .setWrap(true);
  sh.range(6, 1, 6, last).setAlign(HAlign::Center, VAlign::Center).setBold(true).setFontSize(9);
  if (n > 0) {
    sh.range(7, 1, end, 1).setAlign(HAlign::Center, VAlign::Center);
    sh.range(7, 5, end, 6).setAlign(HAlign::Center, VAlign::Center);
    sh.range(7, 8, end, last).setAlign(HAlign::Center, VAlign::Center);
  }
  sh.range(1, 1, end + 5, last).setFontName(S("Times New Roman"));
  sh.select(6, 1);
  sh.row(6).autofitRows();
  return end + 1;
}

void writeArtJudgesBlock(office::Sheet& sh, const std::vector<ArtJudge>& judges, int baseRow) {
  int r = baseRow;
  for (const ArtJudge& j : judges) {
    r += 2;
    if (!j.role.isEmpty()) sh.setText(r, 1, j.role);
    sh.setText(r, 5, artJudgeName(j));
    sh.range(r, 3, r, 4).setBorder(Edge::Bottom, office::thinLine());
  }
}

int writeArtApparatusSheet(office::Sheet& sh, const ArtSummary& s, Progress* progress) {
  (void)progress;
  const int last = artLastColumn(true, s.men, s.three);
  sh.range(1, 1, 12, last).setFontName(S("Times New Roman"));
  // An empty row of blocks: height 1 from row 6.
  return 8;
}

void writeArtSummary(office::Workbook& wb, const ArtSummary& s, int kind, Progress* progress) {
  if (wb.sheetCount() == 0) wb.addSheet();
  wb.selectSheet(1);
  auto pass = [&](office::Sheet& sh, bool apparatusSheet) {
    writeArtTitleBlock(sh, s, apparatusSheet, artLastColumn(apparatusSheet, s.men, s.three));
    const int base = apparatusSheet ? writeArtApparatusSheet(sh, s, progress)
                                    : writeArtAllAround(sh, s, progress);
    writeArtJudgesBlock(sh, s.judges, base);
    sh.select(1, 1);
  };
  if (kind == kArtBoth) {
    office::Sheet& first = wb.sheet(1);
    pass(first, false);
    first.setName(S("Многоборье"));
    office::Sheet& second = wb.addSheet(S("Отдельные виды"));
    pass(second, true);
  } else {
    pass(wb.sheet(1), kind == kArtApparatus);
  }
  wb.selectSheet(1);
}

RunResult artSummary(const ArtSummaryJob& job) {
  data::Database& db = core::db();
  std::optional<ArtSummary> s;
  if (!runWriter([&] { s = readArtSummary(db, job.groupKey, job.eventKey, job.language); },
                 job.docFileName))
    return RunResult::Failed;
  if (s->lines.empty()) {
    platform::msgBox(S(kArtNoScoresMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), job.owner);
    return RunResult::Cancelled;
  }
  bool delivered = false;
  bool mixed = false;
  std::unique_ptr<WaitScope> wait;
  const bool ran = runWriter(
      [&] {
        wait = std::make_unique<WaitScope>(S(kArtProgressTitle));
        QCoreApplication::processEvents();
        if (s->ageNumber == 11) {
          mixed = true;
          wait.reset();
          platform::msgBox(S(kArtMixedMessage), platform::Buttons::Ok,
                           platform::Icon::Exclamation, QString(), job.owner);
          return;
        }
        office::Workbook wb;
        Progress progress;
        writeArtSummary(wb, *s, job.kind, &progress);
        wait.reset();
        // Always a workbook.
        delivered = outputWorkbook(wb, job.docFileName, false, 1, Ladder::Spreadsheet);
      },
      job.docFileName, Ladder::Spreadsheet);
  wait.reset();
  if (mixed) return RunResult::Cancelled;
  return ran && delivered ? RunResult::Done : RunResult::Failed;
}

void ART_SvodProt() {
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return;
  QWidget* owner = mw->widget();
  SummaryTarget t;
  if (!runWriter([&] { t = summaryTarget(core::db(), mw->SelectedKey()); })) return;
  if (t.kind != SummaryTarget::Group) {
    platform::msgBox(S(kArtNoGroupMessage), platform::Buttons::Ok, platform::Icon::Exclamation,
                     QString(), owner);
    return;
  }
  if (t.selectGroup) {
    if (QTreeWidget* tv = mw->treeView()) {
      const QSignalBlocker b(tv);
      mw->SelectNode(t.groupKey);
    }
    mw->tvTreeView_NodeClick();
  }
  ArtSummaryJob job;
  job.groupKey = t.groupKey;
  job.eventKey = t.eventKey;
  job.kind = docOptions().ART_SVOD_TYPE;
  job.docFileName = docOptions().docFileName;
  job.language = core::app().DocLanguage;
  job.owner = owner;
  artSummary(job);
}

}  // namespace documents
