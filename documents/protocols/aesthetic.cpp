/*
 * Builds the summary protocol of an aesthetic group in two stages: database rows are read into an
 * AestheticProtocol, which is then laid out on one landscape sheet of 12 columns. aestheticSummary
 * joins the stages by giving groupSummary a reading callback, whose result carries the row count,
 * file name, logo and a writing callback. The protocol is all that the two stages share, so the
 * writer needs no database. The mark order is set once in kMarks and carried by position through
 * Line::marks into columns 3 to 10.
 */
#include "documents/protocols/aesthetic.h"

#include <memory>

#include "core/app.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/rhythmic.h"
#include "documents/texts/eventtexts.h"
#include "office/pagelayout.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

using office::Edge;
using office::HAlign;
using office::VAlign;

// TEAMS keeps its members in numbered column pairs, TEAM_MEMBER1 with TEAM_ACTIVE1 up to number
// 15.
constexpr int kSlots = 15;
// The order is the sheet's column order: indexes 0 to 3 go to columns 3 to 6 (preliminary), 4 to 7
// to columns 7 to 10 (final). Moving an entry puts its mark under another heading.
constexpr const char* kMarks[8] = {fld::GIRL_RESULT_EST_TV,   fld::GIRL_RESULT_EST_AV,
                                   fld::GIRL_RESULT_EST_EX,   fld::GIRL_RESULT_EST_PRED,
                                   fld::GIRL_RESULT_EST_TV_F, fld::GIRL_RESULT_EST_AV_F,
                                   fld::GIRL_RESULT_EST_EX_F, fld::GIRL_RESULT_EST_FINAL};

}  // namespace

// namePart is measured before the members and coach are added, so it covers just the text to be
// set bold. A name of 6 letters and a city of 6 give 6 + 2 + 6 = 14; with both Null it stays 0.
AestheticProtocol::Line aestheticEntry(const QVariant& name, const QVariant& city,
                                       const QVariant& coach, const QStringList& activeMembers) {
  AestheticProtocol::Line l;
  if (!name.isNull()) l.entry = name.toString();
  if (!city.isNull()) l.entry += S(", ") + city.toString();
  l.namePart = int(l.entry.size());
  QString members;
  int number = 1;
  // The number counts listed members, not slots: with slots 1 and 3 active they print as 1 and 2.
  // The space after each member parts it from the next.
  for (const QString& m : activeMembers) members += QString::number(number++) + u'.' + m + u' ';
  if (!members.isEmpty()) l.entry += u'\n' + members;
  if (!coach.isNull()) l.entry += u'\n' + S("Тренер: ") + coach.toString();
  return l;
}

AestheticProtocol readAestheticProtocol(data::Database& db, const QString& groupKey,
                                        const QString& eventKey, int language) {
  AestheticProtocol p;
  const auto flow = db.first(data::Table::FLOWS, data::keyIs(data::Table::FLOWS, groupKey));
  if (!flow) throw data::DbError(data::kErrNoCurrentRow, S("Нет текущей записи"));
  p.shortProgramme = !flow->isNull(fld::FLOW_EST_SHORT) && flow->integer(fld::FLOW_EST_SHORT) == 1;
  // The group name is the fourth part between colons, so "a:b:c: d" gives "d". The size check has
  // to come before parts[3], which would index past the end of a shorter list.
  const QStringList parts = flow->text(fld::FLOW_FULLNAME).split(u':');
  if (parts.size() < 4) throw WriterError(kErrSubscript, S(kErrSubscriptText));
  p.groupName = parts[3].trimmed();

  const EventTexts ev = eventTexts(eventRow(db, eventKey), true, language);
  p.eventName = ev.name;
  p.dates = ev.range;
  p.printLogo = ev.logo;
  p.logo = ev.picture;

  auto c = db.cursor(data::Table::GIRLS, rankedEntries(flow->text(fld::FLOW_FULLKEY)),
                     QString::fromLatin1(kRankedOrder));
  while (c.next()) {
    const data::Row& r = c.row();
    QStringList members;
    // An entry without a TEAMS row stays in the protocol, with an empty member list.
    if (const auto team =
            db.first(data::Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, r.text(fld::GIRL_KEY)),
                     QString::fromLatin1(fld::TEAM_ID))) {
      for (int i = 1; i <= kSlots; ++i) {
        const QString name = team->text(QStringLiteral("TEAM_MEMBER%1").arg(i));
        if (!name.isEmpty() && team->integer(QStringLiteral("TEAM_ACTIVE%1").arg(i)) == 1)
          members << name;
      }
    }
    AestheticProtocol::Line l = aestheticEntry(r.value(fld::GIRL_NAME), r.value(fld::GIRL_CITY),
                                               r.value(fld::GIRL_COACH), members);
    for (int k = 0; k < 8; ++k) l.marks[size_t(k)] = r.value(kMarks[k]);
    l.total = r.value(fld::GIRL_RESULT);
    l.place = r.value(fld::GIRL_POS);
    p.lines.push_back(std::move(l));
  }

  // Name and grade only: neither region nor city here.
  const data::Where w =
      data::Where::eq(fld::JUDGE_EVENT, eventKey) && data::Where::eq(fld::JUDGE_SIGN, -1);
  auto j = db.cursor(data::Table::JUDGES, w, QString::fromLatin1(fld::JUDGE_ID),
                     {fld::JUDGE_NAME, fld::JUDGE_CATEGORY, fld::JUDGE_GRADE});
  while (j.next())
    p.judges.push_back({j.row().text(fld::JUDGE_CATEGORY),
                        judgeLine(j.row().text(fld::JUDGE_NAME), j.row().text(fld::JUDGE_GRADE),
                                  QString(), QString())});
  return p;
}

void writeAestheticProtocol(office::Sheet& sh, const AestheticProtocol& p, Progress* progress) {
  sh.pageSetup().orientation = office::Orientation::Landscape;
  sh.cell(1, 1).setFontSize(16).setBold(true).setText(p.eventName);
  sh.cell(2, 1).setFontSize(14).setBold(true).setText(p.dates);
  QString category = S("Возрастная категория «") + p.groupName + S("»");
  if (p.shortProgramme) category += S(". Короткая программа");
  sh.cell(4, 1).setFontSize(12).setBold(true).setText(category).setUnderline();
  for (int r = 1; r <= 4; ++r)
    sh.range(r, 1, r, 12).setAlign(HAlign::Center, VAlign::Center).setWrap(true).merge();
  sh.setRowHeight(1, 50.0);
  sh.setColumnWidth(1, 3.2);
  sh.setColumnWidth(2, 48);
  for (int c = 3; c <= 12; ++c) sh.setColumnWidth(c, 7);

  // The header, rows 6 and 7.
  constexpr int R = 6;
  // Columns 1, 2, 11 and 12 have one heading over both header rows. Columns 3 to 6 and 7 to 10
  // merge in the top row alone, which leaves row 7 free for the sub-headings.
  sh.range(R, 1, R + 1, 1).merge();
  sh.range(R, 2, R + 1, 2).merge();
  sh.range(R, 11, R + 1, 11).merge();
  sh.range(R, 12, R + 1, 12).merge();
  sh.range(R, 3, R, 6).merge();
  sh.range(R, 7, R, 10).merge();
  sh.range(R, 1, R, 12).setAlign(HAlign::Center, VAlign::Center).setFontSize(10).setBold(true);
  sh.setText(R, 1, S("№"));
  sh.setText(R, 2, S("Команда,город"));
  sh.setText(R, 3, S("Предварительные соревнования"));
  sh.setText(R, 7, S("Финальные соревнования"));
  sh.setText(R, 11, S("Итог"));
  sh.setText(R, 12, S("Место"));
  const char* sub[4] = {"ТЦ", "АЦ", "ИСП", "Сумма"};
  for (int k = 0; k < 4; ++k) {
    sh.setText(R + 1, 3 + k, S(sub[k]));
    sh.setText(R + 1, 7 + k, S(sub[k]));
  }

  if (progress) progress->setRange(int(p.lines.size()));
  int row = R + 2;
  int number = 1;
  for (const AestheticProtocol::Line& l : p.lines) {
    sh.setNumber(row, 1, number);
    sh.setText(row, 2, l.entry);
    // Characters are counted from 1 here; an entry with neither name nor city has nothing to set
    // bold.
    if (l.namePart > 0) {
      office::FontPatch bold;
      bold.bold = true;
      sh.formatCharacters(row, 2, 1, l.namePart, bold);
    }
    putStored(sh, row, 11, l.total);
    putStored(sh, row, 12, l.place);
    for (int k = 0; k < 8; ++k) putStored(sh, row, 3 + k, l.marks[size_t(k)]);
    if (progress) progress->setStep(number);
    ++row;
    ++number;
  }
  // Three teams fill rows 8 to 10 and give 10. With no teams it is 7, the second header row, and
  // the check below skips ranges that would run backwards from 8 to 7.
  const int lastRow = row - 1;
  if (lastRow >= R + 2) {
    sh.range(R + 2, 3, lastRow, 12).setAlign(HAlign::Center, VAlign::Center);
    // Stops at column 11, so the place in column 12 does not get three decimals.
    sh.range(R + 2, 3, lastRow, 11).setNumberFormat(QStringLiteral("0.000"));
    sh.range(R + 2, 2, lastRow, 2).setWrap(true);
    sh.range(R + 2, 1, lastRow, 1).setAlign(HAlign::Center, VAlign::Center).setBold(true);
    sh.range(R + 2, 6, lastRow, 6).setBold(true);
    sh.range(R + 2, 10, lastRow, 12).setBold(true);
  }
  sh.range(R, 1, std::max(lastRow, R + 1), 12).setGrid(office::thinLine());

  // Every signing judge: two empty rows below the table, one between.
  row = lastRow + 1;
  for (const AestheticProtocol::Judge& j : p.judges) {
    row += 2;
    sh.cell(row, 2).setFontSize(12).setBold(true).setText(j.role);
    sh.range(row, 3, row, 5).setBorder(Edge::Bottom, office::thinLine());
    sh.cell(row, 7).setFontSize(12).setBold(true).setText(j.line);
    office::keepInsideWidth(sh, row, 7, 12);
  }
  office::fitWords(sh, {R, 1, R + 1, 12});
  // The signatures stay with the table's last rows.
  office::layOutPage(sh, {.headingFirst = R,
                          .headingLast = R + 1,
                          .keepTogether = office::keepWithLastRows(R + 2, lastRow, sh.lastRow())});
  sh.select(R, 1);
}

// The writing callback leaves the reading one as part of its result, so it holds its own copy of
// the shared pointer, which keeps the protocol alive as long as the callback exists.
RunResult aestheticSummary(const SummaryJob& job) {
  auto p = std::make_shared<AestheticProtocol>();
  return groupSummary(job, S("Итоговый протокол"), [&](int language) {
    *p = readAestheticProtocol(core::db(), job.groupKey, job.eventKey, language);
    return GroupSummaryRead{
        p->lines.size(), rhythmicFileName(p->groupName), p->printLogo, p->logo,
        [p](office::Sheet& sh, Progress* progress) { writeAestheticProtocol(sh, *p, progress); }};
  });
}

}  // namespace documents
