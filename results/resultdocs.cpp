/*
 * Fills spreadsheet sheets from prepared structures and reads event dates and judge names as text.
 * The two builders work only on the sheet and the structure they are given, while the two database
 * lookups touch no sheet. Both builders depend on step order, since column deletions renumber the
 * sheet and autofit measures only what has been written so far.
 */
#include "results/resultdocs.h"

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/texts/lngdate.h"
#include "office/workbook.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "tree/listexport.h"

namespace results {

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

bool isNumericCopyColumn(int k) {
  return k == colResult || (k >= colResultV1 && k < colResultV1 + 7);
}

constexpr int kIdColumn = 25;  // sheet column of fld::ID before it is removed
constexpr int kFrameColumns = 32;

}  // namespace

// Row 1 takes the heading, row 2 the captions and data starts at row 3. Every column is first
// written at its place in positions, and unwanted ones are deleted afterwards, so positions must
// describe the full layout. The progress callback is optional and receives the number of rows
// finished, starting at 1.
void buildListCopy(office::Sheet& sh, const ListCopy& c, const std::function<void(int)>& progress) {
  const office::Rgb fill = office::themeColor(office::ThemeDark1, -0.149998474074526);
  for (int k = 0; k < kColumns; ++k) {
    const int col = c.positions[size_t(k)];
    sh.setText(2, col, c.captions[size_t(k)]);
    sh.cell(2, col).setFill(fill);
  }
  int r = 3;
  for (size_t i = 0; i < c.rows.size(); ++i, ++r) {
    const auto& cells = c.rows[i];
    for (int k = 0; k < kColumns; ++k) {
      const int col = c.positions[size_t(k)];
      // Column 0 keeps its surrounding spaces; the others are trimmed, so a blank value there
      // leaves the cell without content or number format.
      const QString v = k == 0 ? cells[0] : cells[size_t(k)].trimmed();
      if (v.isEmpty()) continue;
      if (isNumericCopyColumn(k)) {
        sh.cell(r, col).setNumberFormat(QStringLiteral("0.000"));
        sh.setNumber(r, col, tree::exportNumber(platform::commaToDot(v)));
      } else {
        sh.setText(r, col, v);
      }
    }
    if (progress) progress(int(i) + 1);
  }
  for (int col = 1; col <= kColumns; ++col) sh.autofitColumn(col);
  sh.deleteColumns(kIdColumn);
  if (c.apparatus > 0) {
    for (int k = colPosV1; k < kColumns; ++k) {
      if (k == colKey || c.widths[size_t(k)] >= 10) continue;
      const int pos = c.positions[size_t(k)];
      // Columns right of the deleted one have moved left by one: position 26 is now 25, while 24
      // is still 24.
      sh.setColumnHidden(pos > kIdColumn ? pos - 1 : pos, true);
    }
  }
  // Each deletion renumbers what follows, so the higher column goes first. After columns 1 to 5
  // are gone, old 6, 7 and 8 are 1, 2 and 3: the City basis keeps old 6, any other basis keeps old
  // 7. The last two calls then remove old 12 and 11.
  if (!c.individual) {
    sh.deleteColumns(1, 5);
    if (c.basis == Basis::City) {
      sh.deleteColumns(3);
      sh.deleteColumns(2);
    } else {
      sh.deleteColumns(3);
      sh.deleteColumns(1);
    }
    sh.deleteColumns(5);
    sh.deleteColumns(4);
  }
  // Ten rows occupy 3 to 12; with no rows the frame covers just the caption row.
  const int last = int(c.rows.size()) + 2;
  auto table = sh.range(2, 1, last, kFrameColumns);
  table.setBorders({office::Edge::DiagonalDown, office::Edge::DiagonalUp}, office::noLine());
  table.setBorders(
      {office::Edge::Left, office::Edge::Top, office::Edge::Bottom, office::Edge::Right,
       office::Edge::InsideVertical, office::Edge::InsideHorizontal},
      office::thinLine());
  sh.freezePanes(3, 4);
  // Written after the deletions, because the team layout removes the first column and the heading
  // would go with it. It also comes after autofit, so a long heading does not widen column 1.
  sh.setText(1, 1, c.heading);
  sh.setAutoFilterRow(2);
}

// Rows 1 to 3 hold the titles, row 4 the captions, and teams start at row 5 in the order given,
// numbered by that order and not by place. Languages other than 0 and 1 get no title in row 3 and
// no signer captions.
void buildProtocol(office::Sheet& sh, const Protocol& p) {
  const bool ru = p.language == 0, ua = p.language == 1;
  const int n = int(p.teams.size());
  auto header = sh.range(4, 1, 4, 4);
  header.setFontSize(12).setBold().setAlign(office::HAlign::Center, office::VAlign::Center);
  header.setGrid(office::thinLine());
  sh.setText(4, 1, S("№"));
  sh.setText(4, 2, p.teamCaption);
  sh.setText(4, 3, p.totalCaption);
  sh.setText(4, 4, p.placeCaption);
  for (int i = 0; i < n; ++i) {
    const ProtocolTeam& t = p.teams[size_t(i)];
    const int r = i + 5;
    sh.range(r, 1, r, 4).setGrid(office::thinLine());
    sh.setNumber(r, 1, i + 1);
    sh.cell(r, 1).setAlign(office::HAlign::Center, office::VAlign::Center);
    sh.setText(r, 2, (p.basis == Basis::City ? t.city : t.club).trimmed());
    const QString total = t.total.trimmed();
    // A blank total leaves the cell empty instead of showing a zero.
    if (!total.isEmpty()) {
      sh.cell(r, 3).setNumberFormat(QStringLiteral("0.000"));
      sh.setNumber(r, 3, tree::exportNumber(platform::commaToDot(total)));
    }
    sh.cell(r, 3).setAlign(office::HAlign::Center, office::VAlign::Center);
    sh.setText(r, 4, t.place.trimmed());
    sh.cell(r, 4).setAlign(office::HAlign::Center, office::VAlign::Center);
  }
  // Column 1 is fitted before the titles are put in it, otherwise their length would set its
  // width.
  for (int col : {1, 3, 4}) sh.autofitColumn(col);
  sh.setColumnWidth(2, 40);
  // Replaces the captions already written from the structure; other languages keep those.
  if (ua) {
    sh.setText(4, 2, p.basis == Basis::City ? S("Мiсто") : S("Клуб"));
    sh.setText(4, 3, S("Сума"));
    sh.setText(4, 4, S("Мiсце"));
  }
  sh.setText(1, 1, p.eventName);
  sh.setText(2, 1, p.dateLine);
  if (ru) sh.setText(3, 1, S("Итоговый протокол"));
  if (ua) sh.setText(3, 1, S("Підсумковий протокол"));
  sh.range(1, 1, 2, 4).setFontSize(16).setBold();
  sh.range(3, 1, 3, 4).setFontSize(12).setBold();
  // The signature line and bold format are applied even when the name is empty, leaving room to
  // sign by hand.
  auto signer = [&](int r, const QString& ruCaption, const QString& uaCaption,
                    const QString& name) {
    if (ru || ua) sh.setText(r, 2, ru ? ruCaption : uaCaption);
    sh.cell(r, 3).setBorder(office::Edge::Bottom, office::thinLine());
    if (!name.isEmpty()) sh.setText(r, 4, name);
    sh.cell(r, 2).setFontSize(12).setBold();
    sh.cell(r, 4).setFontSize(12).setBold();
  };
  // With three teams in rows 5 to 7, the signers land in rows 9 and 12.
  signer(n + 6, S("Главный судья"), S("Головний суддя змагань"), p.chiefJudge);
  signer(n + 9, S("Главный секретарь"), S("Головний секретар змагань"), p.chiefSecretary);
  for (int r = 1; r <= 3; ++r) {
    auto m = sh.range(r, 1, r, 4);
    m.merge();
    m.setAlign(office::HAlign::Center, office::VAlign::Center).setWrap();
  }
  sh.setRowHeight(1, 70);
  sh.setRowHeight(2, 30);
  sh.setRowHeight(3, 30);
  sh.setRowHeight(4, 30);
  sh.range(4, 1, 4, 4).setWrap();
  sh.pageSetup().fitToPages(1, 30);
}

QString protocolDate(const QString& date, int language) {
  // Accepts only ten characters with dots between the parts, as in 05.03.2020; anything else gives
  // an empty string.
  if (date.size() != 10) return QString();
  const QStringList parts = date.split(QLatin1Char('.'));
  if (parts.size() < 3) return QString();
  if (language == 0 || language == 1) return documents::lngDate(date, language);
  return parts[0] + parts[2];
}

// An unknown event gives an empty line, and a null date counts as empty text. The formatted texts
// are compared, so a one-day event shows its date once.
QString eventDateLine(data::Database& db, const QString& eventKey, int language) {
  const auto ev = db.first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, eventKey));
  if (!ev) return QString();
  const QString start =
      ev->isNull(fld::EVENT_START) ? QString() : protocolDate(ev->text(fld::EVENT_START), language);
  const QString end =
      ev->isNull(fld::EVENT_END) ? QString() : protocolDate(ev->text(fld::EVENT_END), language);
  return start == end ? start : start + QStringLiteral(" - ") + end;
}

// The role is matched as a prefix, ignoring case, so a category with extra words after the role
// still counts. The first match in cursor order wins, and no match gives an empty string.
QString judgeWithRole(data::Database& db, const QString& eventKey, const QString& role) {
  auto cur = db.cursor(data::Table::JUDGES, data::Where::eq(fld::JUDGE_EVENT, eventKey),
                       F(fld::JUDGE_ID), {F(fld::JUDGE_CATEGORY), F(fld::JUDGE_NAME)});
  while (cur.next())
    if (cur.text(fld::JUDGE_CATEGORY).startsWith(role, Qt::CaseInsensitive))
      return cur.text(fld::JUDGE_NAME);
  return QString();
}

}  // namespace results
