/*
 * Produces a text document about an event's judges: the event name, dates and city, one table of
 * judges per role, then signature lines for those marked to sign. JudgesTeam first resolves the
 * event and counts its judges, stopping with a message if there are none; runEventWriter then gets
 * a callback that numbers, reads and writes. Numbering has to come before reading, because the
 * order numbers decide both the order of the judges and, through first appearance, the order of
 * the role blocks. Judges are picked by exact event key throughout, so the count and the listing
 * cover the same rows.
 */
#include "documents/judges/certificate.h"

#include "core/app.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/frame/writerframe.h"
#include "office/document.h"
#include "office/pagelayout.h"
#include "platform/dialogs.h"

namespace documents {

namespace {

data::Where judgesOf(const QString& eventKey) {
  return data::Where::eq(fld::JUDGE_EVENT, eventKey);
}

const QString kFont = QStringLiteral("Times New Roman");

}  // namespace

// Rows are taken in JUDGE_ID order and numbered on from the event's maximum: with 1, 2 and 5
// present, two judges holding Null and 0 get 6 and 7. Numbers already given, gaps included, stay
// as they are.
int repairJudgePositions(data::Database& db, const QString& eventKey) {
  // The inner parentheses matter: && binds tighter than ||, so without them judges of other events
  // with position 0 would be renumbered too.
  const data::Where unnumbered = judgesOf(eventKey) && (data::Where::isNull(fld::JUDGE_POS) ||
                                                        data::Where::eq(fld::JUDGE_POS, 0));
  data::Recordset rs = db.select(data::Table::JUDGES, unnumbered,
                                 QString::fromLatin1(fld::JUDGE_ID), {fld::JUDGE_POS});
  if (rs.empty()) return 0;
  // When all positions of the event are Null the maximum is Null, which converts to 0, so
  // numbering starts at 1.
  qint64 next = db.scalar(data::Table::JUDGES, QStringLiteral("MAX(JUDGE_POS)"), judgesOf(eventKey))
                    .toLongLong();
  // A negative maximum is lifted to 0, so the first number given is 1 and never 0, which would
  // count as unnumbered again.
  if (next < 0) next = 0;
  data::Transaction tx(db);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    rs.edit();
    rs.set(fld::JUDGE_POS, ++next);
    rs.update();
  }
  tx.commit();
  return rs.recordCount();
}

std::vector<PanelJudge> panelJudges(data::Database& db, const QString& eventKey) {
  std::vector<PanelJudge> out;
  // JUDGE_ID settles the order of judges who already share a number.
  data::Cursor c =
      db.cursor(data::Table::JUDGES, judgesOf(eventKey), QStringLiteral("JUDGE_POS, JUDGE_ID"));
  while (c.next()) {
    PanelJudge j;
    j.name = c.text(fld::JUDGE_NAME);
    j.role = c.text(fld::JUDGE_CATEGORY);
    j.grade = c.text(fld::JUDGE_GRADE);
    j.region = c.text(fld::JUDGE_REGION);
    j.city = c.text(fld::JUDGE_CITY);
    j.pos = int(c.integer(fld::JUDGE_POS));
    j.sign = c.yes(fld::JUDGE_SIGN);
    out.push_back(std::move(j));
  }
  return out;
}

// Keeps the first appearance of each role, so the result follows the order of the input: roles A,
// B, A give A, B. The list must come sorted by position, as panelJudges returns it. An empty role
// counts as a role of its own.
QStringList panelRoles(const std::vector<PanelJudge>& judges) {
  QStringList roles;
  for (const PanelJudge& j : judges)
    if (!roles.contains(j.role, Qt::CaseSensitive)) roles.push_back(j.role);
  return roles;
}

QString panelTitle(int language) {
  switch (language) {
    case 0: return QStringLiteral("Справка о составе и квалификации главной судейской коллегии");
    case 1: return QStringLiteral("Довідка про склад та кваліфікацію головної суддівської колегії");
    case 2:
      return QStringLiteral(
          "Certificate of the composition and qualifications of the main panel of judges");
    default: return QString();
  }
}

// Writes from top to bottom through one typing point, whose font, weight and alignment stay in
// force until changed; that is why they are set again before each part.
void writeJudgesTeam(office::Document& doc, const EventTexts& t, int language,
                     const std::vector<PanelJudge>& judges, Progress& progress) {
  doc.page().leftMargin = office::cmToPoints(1.0);
  office::TypingPoint at(doc);
  at.setFontName(kFont);
  at.setFontSize(16);
  at.setAlignment(office::ParaAlign::Center);
  at.typeText(t.name);
  at.setFontSize(12);
  at.setBold(false);
  // A borderless table of one row puts the dates at the left and the place at the right of the
  // same line.
  office::TableRef head = at.insertTable(1, 2);
  head.setBorders(false);
  head.setColumnWidth(1, 250);
  head.setColumnWidth(2, 250);
  head.setText(1, 1, t.range).setAlignment(1, 1, office::ParaAlign::Left);
  head.setText(1, 2, t.place).setAlignment(1, 2, office::ParaAlign::Right);
  at.typeParagraph();

  at.setFontSize(14);
  at.setBold(true);
  at.setAlignment(office::ParaAlign::Center);
  at.typeText(panelTitle(language));
  at.typeParagraph();

  at.setFontSize(12);
  const QStringList roles = panelRoles(judges);
  // The highest role index, also used as the progress range: three roles give range 2 and steps 0
  // to 2. A single role gives 0, and progress is then left alone; no roles give -1 and the loop is
  // skipped.
  const int last = int(roles.size()) - 1;
  if (last > 0) progress.setRange(last);
  for (int k = 0; k <= last; ++k) {
    const QString& role = roles[k];
    at.setAlignment(office::ParaAlign::Center);
    at.setBold(true);
    at.typeText(role);
    at.typeParagraph();

    // Pointers into `judges`, which must stay unchanged while they are used. Each role was taken
    // from some judge by the same exact comparison, so there is at least one holder and the table
    // has at least one row.
    std::vector<const PanelJudge*> holders;
    for (const PanelJudge& j : judges)
      if (j.role == role) holders.push_back(&j);
    at.setAlignment(office::ParaAlign::Left);
    at.setBold(false);
    office::TableRef table = at.insertTable(int(holders.size()), 4);
    table.setBorders(false);
    const double widths[4] = {135, 75, 185, 135};
    for (int c = 1; c <= 4; ++c) table.setColumnWidth(c, widths[c - 1]);
    for (int r = 1; r <= int(holders.size()); ++r) {
      const PanelJudge& j = *holders[size_t(r - 1)];
      const QString cells[4] = {j.name, j.grade, j.region, j.city};
      for (int c = 1; c <= 4; ++c) {
        // An empty field leaves its cell as the table made it; the name's
        // cell is always filled.
        if (c > 1 && cells[c - 1].isEmpty()) continue;
        table.setText(r, c, cells[c - 1]).setAlignment(r, c, office::ParaAlign::Left);
        table.setVerticalAlignment(r, c, office::CellVAlign::Bottom);
      }
    }
    // Called after the cells are filled; the widths set above are only the starting proportions.
    office::fitTableColumns(table.table(), doc.page().textWidth());
    at.typeParagraph();
    if (last > 0) progress.setStep(k);
  }

  at.typeParagraph();
  at.typeParagraph();
  std::vector<const PanelJudge*> signing;
  for (const PanelJudge& j : judges)
    if (j.sign) signing.push_back(&j);
  // If nobody signs, the document ends here, as a table needs at least one row.
  if (signing.empty()) return;
  office::TableRef table = at.insertTable(int(signing.size()), 6);
  table.setBorders(false);
  const double widths[6] = {100, 100, 90, 55, 100, 90};
  for (int c = 1; c <= 6; ++c) table.setColumnWidth(c, widths[c - 1]);
  for (int r = 1; r <= int(signing.size()); ++r) {
    const PanelJudge& j = *signing[size_t(r - 1)];
    // The role stands on the cell's second line, level with the signature.
    table.setText(r, 1, QStringLiteral("\n") + j.role);
    // Column 1 holds the role, so column c takes cells[c - 2]: the signature line goes to column 2
    // and the name to column 3. These two are written even when empty, the later ones only with
    // text.
    const QString cells[5] = {QStringLiteral("______________"), j.name, j.grade, j.region, j.city};
    for (int c = 2; c <= 6; ++c) {
      if (c > 3 && cells[c - 2].isEmpty()) continue;
      table.setText(r, c, cells[c - 2]).setAlignment(r, c, office::ParaAlign::Left);
    }
    for (int c = 1; c <= 6; ++c) table.setVerticalAlignment(r, c, office::CellVAlign::Bottom);
  }
  office::fitTableColumns(table.table(), doc.page().textWidth());
}

// The event key and the judge count are read before any document is started, so an event without
// judges leaves no half-made document behind.
RunResult JudgesTeam(const WriterJob& job) {
  if (job.nodeKey.isEmpty()) return RunResult::Cancelled;
  QString eventKey;
  qint64 judges = 0;
  if (!runWriter(
          [&] {
            // A node that yields no event key leaves the count at 0 and so ends in the same
            // message as an event without judges.
            eventKey = eventKeyOf(core::db(), job.nodeKey);
            if (!eventKey.isEmpty())
              judges = core::db().count(data::Table::JUDGES, judgesOf(eventKey));
          },
          QString(), Ladder::JudgesTeam))
    return RunResult::Failed;
  if (judges == 0) {
    platform::msgBox(QString::fromUtf8(kNoJudgesMessage), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString(), job.owner);
    return RunResult::Cancelled;
  }
  EventBody body;
  body.fillTexts = [](const data::Row& ev, EventTexts& t) { t.place = ev.text(fld::EVENT_CITY); };
  // Runs inside runEventWriter, while the captured `eventKey` is still alive. The repair goes
  // first: otherwise a judge with position 0 would be listed ahead of number 1 and could move a
  // role's block to the front.
  body.document = [&](office::Document& doc, const EventTexts& t, int language, Progress& p) {
    repairJudgePositions(core::db(), eventKey);
    writeJudgesTeam(doc, t, language, panelJudges(core::db(), eventKey), p);
  };
  return runEventWriter(writerSetup(Writer::JudgesTeam), job, body);
}

}  // namespace documents
