#include "documents/cards/cardsheet.h"

#include "data/fields.h"
#include "data/records.h"
#include "documents/docrunner.h"
#include "documents/eventtexts.h"

namespace documents::cards {

using office::CellVAlign;
using office::ParaAlign;

QString EventTexts::dates() const { return dateRange(start, end); }

EventTexts cardEventTexts(const data::Row& ev) {
  return {ev.text(fld::EVENT_NAME), ev.text(fld::EVENT_CITY), ev.text(fld::EVENT_START),
          ev.text(fld::EVENT_END)};
}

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
  t.setText(1, 1, ev.dates());
  t.setText(1, 2, ev.city);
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

office::TableRef CardTyping::memberBlock(const std::vector<CardRow>& members, int rows,
                                         int headStep) {
  line(QStringLiteral("Состав команды:"));
  office::TableRef t = table(rows + 1, {300, 110, 110});
  headRow(t, 1, {QStringLiteral("Спортсмен"), QStringLiteral("Год"), QStringLiteral("Разряд")});
  progress_.setStep(headStep);
  for (int r = 0; r < rows; ++r)
    bodyRow(t, r + 2, r < int(members.size()) ? members[size_t(r)] : CardRow{});
  return t;
}

office::Document cardDocument(const CardSheet& s, const EventTexts& event, Progress& progress) {
  office::Document doc;
  CardTyping card(doc, progress);
  card.head(event, s.name);
  card.dataTable({{QStringLiteral("Год:"), s.birth},
                  {QStringLiteral("Город (страна):"), s.city},
                  {QStringLiteral("Клуб:"), s.club},
                  {QStringLiteral("Тренер:"), s.coach},
                  {QStringLiteral("Разряд:"), s.rank}});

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
  return doc;
}

}  // namespace documents::cards
