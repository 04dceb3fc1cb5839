/*
 * Lays the counted medals or the regional statistics out on a worksheet. Both builders take the
 * same path: title in rows 1 and 2, header in row 4, data from row 5, then the signatures and the
 * page setup. A running row number carries the layout, and a data block grows downwards when
 * people are listed beside it. Nothing is counted or sorted here, so the rows come out in the
 * order given.
 */
#include "results/medals/sheets.h"

#include "office/workbook.h"
#include "platform/strings.h"

namespace results::medals {

using office::Border;
using office::Edge;
using office::HAlign;
using office::VAlign;

namespace {

using platform::S;

Border thick() { return {office::LineStyle::Continuous, office::Weight::Thick, {}}; }

// Writes only numbers above zero, so a zero count leaves its cell blank.
void countCell(office::Sheet& sh, int row, int col, int n) {
  if (n > 0) sh.setNumber(row, col, n);
}

void title(office::Sheet& sh, const EventTexts& ev, int lastCol) {
  // The merged title spans the whole table, so lastCol has to agree with the number of captions
  // passed to header: 6 without people, 12 or 13 with them.
  sh.range(1, 1, 1, lastCol).merge().setWrap().setAlign(HAlign::Center, VAlign::Center);
  sh.setRowHeight(1, 30);
  sh.setText(1, 1, ev.name);
  sh.cell(1, 1).setBold().setFontSize(14);
  sh.setText(2, 1, ev.city);
  sh.cell(2, 1).setBold();
  sh.setText(2, lastCol, ev.dates);
  sh.cell(2, lastCol).setBold().setHAlign(HAlign::Right);
}

void header(office::Sheet& sh, const QStringList& captions, bool thickOutline) {
  for (int c = 0; c < captions.size(); ++c) sh.setText(4, c + 1, captions[c]);
  office::Range h = sh.range(4, 1, 4, int(captions.size()));
  h.setBold().setWrap().setAlign(HAlign::Center, VAlign::Center);
  h.setFillTheme(office::ThemeDark2, -0.0999786370433668);
  h.setGrid(office::thinLine());
  if (thickOutline) h.setOutline(thick());
}

void block(office::Sheet& sh, int r1, int r2, int lastCol, bool thickOutline) {
  office::Range b = sh.range(r1, 1, r2, lastCol);
  b.setWrap().setVAlign(VAlign::Center).setGrid(office::thinLine());
  if (thickOutline) b.setOutline(thick());
}

// Printed one page wide like the program's other protocols; the layouts
// with names beside the table lie across the page.
void pageSetup(office::Sheet& sh, bool wide) {
  sh.pageSetup().fitToPages(1, 30);
  if (wide) sh.pageSetup().orientation = office::Orientation::Landscape;
}

// Steps down two rows before each signer: from row 20 the first one lands in row 22, the second in
// row 24. Columns 2 and 3 between the role and the name carry the line to sign on. Returns the
// last row used, or the given row when there are no signers.
int signatures(office::Sheet& sh, int row, const std::vector<Signer>& signers) {
  for (const Signer& s : signers) {
    row += 2;
    sh.setText(row, 1, s.role);
    sh.range(row, 2, row, 3).setBorder(Edge::Bottom, office::thinLine());
    sh.setText(row, 4, s.name + S(" (") + s.city + S(")"));
  }
  return row;
}

}  // namespace

int buildMedalSheet(office::Sheet& sh, const MedalSheet& m,
                    const std::function<void(int)>& progress) {
  const int last = m.withWinners ? 12 : 6;
  title(sh, m.event, last);
  sh.setColumnWidth(1, 26);
  if (m.withWinners) {
    sh.setColumnWidth(7, 30);
    for (int c = 10; c <= 12; ++c) sh.setColumnWidth(c, 20);
  }
  QStringList captions{m.keyCaption, S("Золото"),        S("Серебро"),
                       S("Бронза"),  S("Всего медалей"), S("Баллы")};
  if (m.withWinners)
    captions << S("Участники зачета") << S("Год") << S("Место") << S("Город") << S("Клуб")
             << S("Тренер");
  header(sh, captions, m.withWinners);
  int r = 5;
  for (size_t i = 0; i < m.rows.size(); ++i) {
    const MedalRow& row = m.rows[i];
    // Reported before the skip below, so the count reaches the last row even when that row has no
    // medals.
    if (progress) progress(int(i) + 1);
    // A skipped row takes no sheet line, but i still moves on, which keeps winners[i] beside its
    // own rows[i].
    if (row.total() == 0) continue;
    sh.setText(r, 1, row.value.isEmpty() ? unfilledText() : row.value);
    countCell(sh, r, 2, row.gold);
    countCell(sh, r, 3, row.silver);
    countCell(sh, r, 4, row.bronze);
    countCell(sh, r, 5, row.total());
    countCell(sh, r, 6, row.points);
    if (!m.withWinners) {
      block(sh, r, r, 6, false);
      ++r;
      continue;
    }
    int l = r;
    if (i < m.winners.size())
      for (const Winner& w : m.winners[i]) {
        if (!w.ticked) continue;
        sh.setText(l, 7, w.name);
        sh.setText(l, 8, w.dob);
        sh.setNumber(l, 9, w.place);
        sh.setText(l, 10, w.city);
        sh.setText(l, 11, w.team);
        sh.setText(l, 12, w.coach);
        ++l;
      }
    // A row always takes at least its own line.
    const int end = std::max(l - 1, r);
    // Three counted winners from row 5 leave l at 8, so end is 7 and each count column is merged
    // over rows 5 to 7. With no winner l stays 5, end is 5 and there is nothing to merge.
    if (end > r)
      for (int c = 1; c <= 6; ++c) sh.range(r, c, end, c).merge();
    block(sh, r, end, 12, true);
    r = end + 1;
  }
  // Without data rows r is still 5, and a range from 5 to r - 1 would run backwards.
  if (r > 5) {
    sh.range(5, 2, r - 1, 6).setHAlign(HAlign::Center);
    if (m.withWinners) sh.range(5, 8, r - 1, 9).setHAlign(HAlign::Center);
  }
  signatures(sh, r, m.signers);
  pageSetup(sh, m.withWinners);
  return r - 1;
}

int buildRegionSheet(office::Sheet& sh, const RegionSheet& g,
                     const std::function<void(int)>& progress) {
  const int last = g.withAthletes ? 13 : 6;
  title(sh, g.event, last);
  sh.setColumnWidth(1, 26);
  sh.setColumnWidth(2, 13);
  if (g.withAthletes)
    for (int c : {7, 9, 10, 11, 12, 13}) sh.setColumnWidth(c, 20);
  QStringList captions{S("Регион"),  S("Спортсменов"), S("Золото"),
                       S("Серебро"), S("Бронза"),      S("Всего медалей")};
  if (g.withAthletes)
    captions << S("Спортсмен") << S("Год") << S("Команда") << S("Группа") << S("Регион")
             << S("Клуб") << S("Тренер");
  header(sh, captions, g.withAthletes);
  int r = 5;
  for (size_t i = 0; i < g.rows.size(); ++i) {
    const RegionRow& row = g.rows[i];
    sh.setText(r, 1, row.value.isEmpty() ? unfilledText() : row.value);
    // Written even when zero, and a region without medals keeps its row, unlike in the medal
    // sheet.
    sh.setNumber(r, 2, row.athletes);
    countCell(sh, r, 3, row.gold);
    countCell(sh, r, 4, row.silver);
    countCell(sh, r, 5, row.bronze);
    countCell(sh, r, 6, row.medals());
    int end = r;
    if (g.withAthletes && i < g.athletes.size()) {
      int l = r;
      for (const Athlete& a : g.athletes[i].rows) {
        sh.setText(l, 7, a.name);
        sh.setText(l, 8, a.dob);
        sh.setText(l, 9, a.teamName);
        sh.setText(l, 10, a.group);
        sh.setText(l, 11, a.city);
        sh.setText(l, 12, a.team);
        sh.setText(l, 13, a.coach);
        ++l;
      }
      end = std::max(l - 1, r);
      if (end > r)
        for (int c = 1; c <= 6; ++c) sh.range(r, c, end, c).merge();
    }
    block(sh, r, end, last, g.withAthletes);
    r = end + 1;
    if (progress) progress(int(i) + 1);
  }
  // The totals row.
  sh.setText(r, 1, S("Итого: городов ") + QString::number(g.totals.rows));
  sh.setNumber(r, 2, g.totals.athletes);
  countCell(sh, r, 3, g.totals.gold);
  countCell(sh, r, 4, g.totals.silver);
  countCell(sh, r, 5, g.totals.bronze);
  sh.setNumber(r, 6, g.totals.medals());
  // The centring further down stops at row r - 1, so the totals row needs its own.
  sh.range(r, 2, r, 6).setHAlign(HAlign::Center);
  office::Range t = sh.range(r, 1, r, 6);
  t.setWrap().setVAlign(VAlign::Center).setGrid(office::thinLine()).setBorder(Edge::Top, thick());
  if (r > 5) {
    sh.range(5, 2, r - 1, 6).setHAlign(HAlign::Center);
    if (g.withAthletes) sh.range(5, 8, r - 1, 9).setHAlign(HAlign::Center);
  }
  signatures(sh, r, g.signers);
  pageSetup(sh, g.withAthletes);
  return r;
}

}  // namespace results::medals
