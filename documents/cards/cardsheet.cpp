#include "documents/cards/cardsheet.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "documents/frame/docrunner.h"
#include "documents/texts/eventtexts.h"
#include "office/pagelayout.h"
#include "office/textmetrics.h"

namespace documents::cards {

using office::CellVAlign;
using office::ParaAlign;

int resultRows(const CardSheet& s) {
  if (!s.ART) return 9;
  return s.ART_MAN ? 8 : 6;
}

CardTyping::CardTyping(office::Document& doc, Progress& progress)
    : doc_(doc), at_(doc), progress_(progress) {}

void CardTyping::head(const EventTexts& ev, const QString& name) {
  const QString font = QString::fromUtf8(kCardFont);
  at_.setLeftIndent(office::cmToPoints(0.25));
  at_.setSpacing(0, 0);
  doc_.page().leftMargin = office::cmToPoints(1.0);

  at_.setFontName(font);
  at_.setFontSize(16);
  at_.setAlignment(ParaAlign::Center);
  at_.typeText(ev.name);
  at_.setFontSize(12);
  // The event table follows the name in its own paragraph's format.
  office::TableRef t = at_.insertTable(1, 2);
  t.setBorders(false);
  t.setColumnWidth(1, 250);
  t.setColumnWidth(2, 250);
  t.setAlignment(1, 1, ParaAlign::Left);
  t.setText(1, 1, ev.range);
  t.setText(1, 2, ev.place);
  t.setAlignment(1, 2, ParaAlign::Right);

  at_.typeParagraph();
  at_.setAlignment(ParaAlign::Center);
  at_.setBold(true);
  at_.setFontName(font);
  at_.setFontSize(16);
  at_.typeText(name);
  at_.typeParagraph();
  at_.typeParagraph();
  progress_.setStep(1);
}

office::TableRef CardTyping::dataTable(const std::vector<std::pair<QString, QString>>& rows,
                                       double labelWidth, double valueWidth) {
  at_.setAlignment(ParaAlign::Left);
  at_.setFontSize(14);
  office::TableRef t = at_.insertTable(int(rows.size()), 2);
  t.setBorders(false);
  t.setColumnWidth(1, labelWidth);
  t.setColumnWidth(2, valueWidth);
  progress_.setStep(2);
  for (int r = 1; r <= int(rows.size()); ++r) {
    t.setText(r, 1, rows[size_t(r - 1)].first);
    t.setText(r, 2, rows[size_t(r - 1)].second);
    if (r < int(rows.size())) progress_.setStep(r + 2);
  }
  return t;
}

void CardTyping::heading(const QString& text) {
  at_.setBold(false);
  at_.typeParagraph();
  at_.typeText(text);
}

void CardTyping::line(const QString& text) {
  at_.typeParagraph();
  at_.typeText(text);
}

office::TableRef CardTyping::table(int rows, const std::vector<double>& widths) {
  office::TableRef t = at_.insertTable(rows, int(widths.size()));
  t.setBorders(true);
  for (int c = 1; c <= int(widths.size()); ++c) t.setColumnWidth(c, widths[size_t(c - 1)]);
  return t;
}

void CardTyping::greyCell(office::TableRef& t, int row, int col) {
  t.setShading(row, col, kCardGrey);
  t.setVerticalAlignment(row, col, CellVAlign::Center);
  t.setAlignment(row, col, ParaAlign::Center);
}

void CardTyping::greyRow(office::TableRef& t, int row) {
  for (int c = 1; c <= t.columns(); ++c) greyCell(t, row, c);
}

void CardTyping::placeCell(office::TableRef& t, int row, int col, ParaAlign a) {
  t.setAlignment(row, col, a);
  t.setVerticalAlignment(row, col, CellVAlign::Center);
}

void CardTyping::headRow(office::TableRef& t, int row, const CardRow& cells) {
  for (int c = 1; c <= 3; ++c) {
    t.setText(row, c, cells[size_t(c - 1)]);
    greyCell(t, row, c);
  }
}

void CardTyping::bodyRow(office::TableRef& t, int row, const CardRow& cells) {
  for (int c = 1; c <= 3; ++c) {
    t.setText(row, c, cells[size_t(c - 1)]);
    placeCell(t, row, c, c == 1 ? ParaAlign::Left : ParaAlign::Center);
  }
}

namespace {

// The member table's name column (points) and the size of its type.
constexpr double kCardMemberColumn = 300;
constexpr double kCardMemberPoints = 14;

// The type a member's name takes so that it stays on one line of the name
// column: kCardMemberPoints when it fits, else smaller, not below 10 pt.
double memberNamePoints(const QString& name) {
  office::Font f;
  f.name = QString::fromUtf8(kCardFont);
  f.size = kCardMemberPoints;
  // The member column less the cell's margins, in px.
  const double room = (kCardMemberColumn - office::kTableCellMarginsPt) * 96.0 / 72.0;
  const double need = office::metrics::textWidthPx(f, name);
  if (need <= room) return kCardMemberPoints;
  // Half points, rounded down; never below 10 pt (it wraps there).
  return std::max(10.0, std::floor(2 * kCardMemberPoints * room / need) / 2);
}

}  // namespace

office::TableRef CardTyping::memberBlock(const std::vector<CardRow>& members, int rows,
                                         int headStep) {
  line(QStringLiteral("Состав команды:"));
  office::TableRef t = table(rows + 1, {kCardMemberColumn, 110, 110});
  headRow(t, 1, {QStringLiteral("Спортсмен"), QStringLiteral("Год"), QStringLiteral("Разряд")});
  progress_.setStep(headStep);
  for (int r = 0; r < rows; ++r) {
    const CardRow cells = r < int(members.size()) ? members[size_t(r)] : CardRow{};
    bodyRow(t, r + 2, cells);
    // A long name that would wrap takes smaller type instead, so the member
    // rows keep one line each and the card its one page.
    if (const double pt = memberNamePoints(cells[0]); pt < kCardMemberPoints) {
      office::FontPatch smaller;
      smaller.size = pt;
      t.setFont(r + 2, 1, smaller);
    }
  }
  return t;
}

namespace {

// The data rows of a gymnast's card.
std::vector<std::pair<QString, QString>> personalRows(const CardSheet& s) {
  return {{QStringLiteral("Год:"), s.birth},
          {QStringLiteral("Город (страна):"), s.city},
          {QStringLiteral("Клуб:"), s.club},
          {QStringLiteral("Тренер:"), s.coach},
          {QStringLiteral("Разряд:"), s.rank}};
}

// The head, the data rows with the category and the composer, and the
// results heading of the aesthetic, aerobics and kata cards.
void categoryHead(CardTyping& card, const EventTexts& event, const QString& category,
                  const CardSheet& s) {
  card.head(event, s.name);
  card.dataTable({{QStringLiteral("Категория:"), category},
                  {QStringLiteral("Город (страна):"), s.city},
                  {QStringLiteral("Клуб:"), s.club},
                  {QStringLiteral("Тренер:"), s.coach},
                  {QStringLiteral("Постановщик:"), s.composer}});
  card.heading(QStringLiteral("Результаты:"));
}

}  // namespace

int listedMembers(const std::vector<CardRow>& members) {
  int k = 0;
  while (k < int(members.size()) && k < 15 && !members[size_t(k)][0].isEmpty()) ++k;
  return k;
}

void fillFitnessCard(office::Document& doc, const CardSheet& s, const EventTexts& event,
                     Progress& progress) {
  CardTyping card(doc, progress);
  card.head(event, s.name);
  card.dataTable(personalRows(s));
  card.heading(QStringLiteral("Результаты ОФП:"));
  const int n = int(s.ofp.tests.size());
  office::TableRef t = card.table(n + 2, {400, 120});
  for (int c = 1; c <= 2; ++c) {
    t.setText(1, c, s.ofp.heading[size_t(c - 1)]);
    CardTyping::greyCell(t, 1, c);
  }
  t.setText(n + 2, 1, s.ofp.total[0]);
  CardTyping::greyCell(t, n + 2, 1);
  t.setText(n + 2, 2, s.ofp.total[1] + QStringLiteral(" место: ") + s.ofp.total[2]);
  CardTyping::greyCell(t, n + 2, 2);
  progress.setStep(7);
  for (int r = 2; r <= n + 1; ++r) {
    const auto& test = s.ofp.tests[size_t(r - 2)];
    t.setText(r, 1, test[0]);
    CardTyping::placeCell(t, r, 1, ParaAlign::Left);
    t.setText(r, 2, test[1]);
    CardTyping::placeCell(t, r, 2, ParaAlign::Center);
  }
  progress.setStep(8);
}

void fillAestheticCard(office::Document& doc, const CardSheet& s, const EventTexts& event,
                       Progress& progress) {
  CardTyping card(doc, progress);
  categoryHead(card, event, s.est.category, s);
  // Column 1 is narrow; the others keep the width a new table gives them.
  office::TableRef t = card.at().insertTable(3, 8);
  t.setColumnWidth(1, 60);
  t.setBorders(true);
  for (int c = 1; c <= 8; ++c) {
    t.setText(1, c, s.est.heading[size_t(c - 1)]);
    CardTyping::greyCell(t, 1, c);
  }
  t.setText(2, 1, s.est.stages[0]);
  t.setText(3, 1, s.est.stages[1]);
  const auto& v = s.est.results;
  for (int i = 0; i < 4; ++i) {
    t.setText(2, i + 2, v[size_t(i)]);
    t.setAlignment(2, i + 2, ParaAlign::Center);
    t.setText(3, i + 2, v[size_t(i + 4)]);
    t.setAlignment(3, i + 2, ParaAlign::Center);
  }
  t.setText(2, 6, v[9]);
  t.setAlignment(2, 6, ParaAlign::Center);
  t.setText(3, 6, v[10]);
  t.setAlignment(3, 6, ParaAlign::Center);
  // The total and the overall place span both stages.
  for (const auto& [col, text] : {std::pair{7, v[8]}, std::pair{8, v[11]}}) {
    t.setText(2, col, text);
    CardTyping::placeCell(t, 2, col, ParaAlign::Center);
    t.merge(2, col, 3, col);
  }
  // The member block always follows, members up to the first empty box.
  const int k = listedMembers(s.members);
  card.memberBlock(s.members, k, 9);
}

void fillAerobicsCard(office::Document& doc, const CardSheet& s, const EventTexts& event,
                      Progress& progress) {
  CardTyping card(doc, progress);
  categoryHead(card, event, s.group, s);
  office::TableRef t = card.table(4, {180, 85, 85, 85, 85});
  const auto& h = s.aer.heading;
  const auto& v = s.aer.results;
  t.setText(1, 1, h[0]);
  CardTyping::greyCell(t, 1, 1);
  t.setAlignment(1, 1, ParaAlign::Left);
  for (int c = 2; c <= 5; ++c) {
    t.setText(1, c, h[size_t(c + 5)]);
    CardTyping::greyCell(t, 1, c);
  }
  // The brigade names keep the alignment typing has; their results stay at
  // the top of their cells.
  for (int r = 2; r <= 4; ++r) {
    t.setVerticalAlignment(r, 1, CellVAlign::Center);
    t.setText(r, 1, h[size_t(r + 2)]);
  }
  for (int r = 2; r <= 4; ++r) {
    t.setText(r, 2, v[size_t(r - 2)]);
    t.setAlignment(r, 2, ParaAlign::Center);
  }
  // The penalty, the score and the place each span the three brigades.
  for (int c = 3; c <= 5; ++c) {
    t.setText(2, c, v[size_t(c)]);
    CardTyping::placeCell(t, 2, c, ParaAlign::Center);
  }
  for (int c = 3; c <= 5; ++c) t.merge(2, c, 4, c);
  card.memberBlock(s.members, listedMembers(s.members), 9);
}

namespace {

// The panel shows typed marks with "." and its sums with the regional
// sign: a card shows every number with the regional one.
QString regionalNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*-?\\d+([.,])\\d+\\s*$"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return text;
  return QString(text).replace(m.capturedStart(1), 1, QLocale().decimalPoint());
}

}  // namespace

void fillKataCard(office::Document& doc, const CardSheet& s, const EventTexts& event,
                  Progress& progress) {
  CardTyping card(doc, progress);
  categoryHead(card, event, s.group, s);
  // Columns 2 and 7 to 9 keep the width a new table gives them.
  office::TableRef t = card.at().insertTable(4, 9);
  t.setColumnWidth(1, 90);
  t.setBorders(true);
  for (int c = 3; c <= 6; ++c) t.setColumnWidth(c, 50);
  const auto& h = s.kat.captions;
  for (int r = 1; r <= 4; ++r) {
    t.setText(r, 1, h[size_t(r - 1)]);
    CardTyping::greyCell(t, r, 1);
    t.setAlignment(r, 1, ParaAlign::Left);
  }
  for (int c = 2; c <= 9; ++c) {
    CardTyping::greyCell(t, 1, c);
    t.setText(1, c, h[size_t(c + 2)]);
  }
  // The second round shows no total and no place of its own.
  const int lastColumn[] = {9, 7, 9};
  for (int round = 0; round < 3; ++round) {
    const int row = round + 2;
    for (int c = 2; c <= lastColumn[round]; ++c) {
      const int cell = c - 2;
      CardTyping::placeCell(t, row, c, ParaAlign::Center);
      t.setText(row, c, regionalNumber(s.kat.cells[size_t(round)][size_t(cell)]));
      if (cell < 5 && s.kat.struck[size_t(round)][size_t(cell)]) {
        office::FontPatch struck;
        struck.strike = true;
        t.setFont(row, c, struck);
      }
    }
  }
  // The total and the place after two rounds span both rounds; the final's
  // sum spans "Итого" and "Всего".
  t.merge(2, 8, 3, 8);
  t.merge(2, 9, 3, 9);
  t.merge(4, 7, 4, 8);
  if (s.kat.type == 1 || s.team) card.memberBlock(s.members, listedMembers(s.members), 9);
}

void fillCard(office::Document& doc, const CardSheet& s, const EventTexts& event,
              Progress& progress) {
  CardTyping card(doc, progress);
  card.head(event, s.name);
  card.dataTable(personalRows(s));

  card.heading(QStringLiteral("Результаты:"));
  const int n = resultRows(s);
  office::TableRef results = card.table(n, {300, 110, 110});
  CardTyping::headRow(results, 1, s.resultsHeading);
  CardTyping::headRow(results, n, s.total);
  progress.setStep(7);
  for (int r = 2; r <= n - 1; ++r) CardTyping::bodyRow(results, r, s.apparatus[size_t(r - 2)]);
  progress.setStep(8);

  // An artistic team has no member rows on its card: no team block.
  if (s.team && !s.ART) {
    card.memberBlock(s.members, kCardMembers, 9);
    if (!s.composer.isEmpty()) card.line(QStringLiteral("Постановщик: ") + s.composer);
  }
}

}  // namespace documents::cards
