/*
 * Copies the participant list from the tree widget into a plain ListExport and writes that copy to
 * a workbook sheet. toExcel stops on an empty list, then hands runDocument two callbacks: one asks
 * for the row order, the other takes the copy with listExportOf and fills the sheet with
 * buildListSheet. Both share the answer variable, so the question has to come before the filling.
 * Cells stay in sub-item order in the copy; the column order on screen enters through positions,
 * which maps a sub-item to a sheet column.
 */
#include "tree/listexport.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "documents/frame/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"

namespace tree {

using platform::Answer;

ListExport listExportOf(const QTreeWidget& lv, const QString& title) {
  ListExport e;
  e.title = title;
  const ColumnLayout layout = currentColumnLayout(lv);
  const QTreeWidgetItem* h = lv.headerItem();
  for (int k = 0; k < kDataColumns; ++k) {
    e.captions[size_t(k)] = h ? h->text(k) : QString();
    e.positions[size_t(k)] = layout.position[size_t(k)];
  }
  e.rows.reserve(size_t(lv.topLevelItemCount()));
  for (int i = 0; i < lv.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* r = lv.topLevelItem(i);
    std::array<QString, kDataColumns> cells;
    for (int k = 0; k < kDataColumns; ++k) cells[size_t(k)] = r->text(k);
    e.rows.push_back(std::move(cells));
  }
  return e;
}

double exportNumber(const QString& text) {
  QString t;
  for (QChar ch : text)
    if (!ch.isSpace()) t += ch == QLatin1Char(',') ? QLatin1Char('.') : ch;
  // The longest start that reads as a number.
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  while (i < t.size() && t[i].isDigit()) ++i;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
  }
  bool ok = false;
  // Only the prefix found above is parsed, so "1 234,5 x" becomes "1234.5x" and gives 1234.5. An
  // empty prefix or a lone sign does not parse and gives 0.
  const double v = t.left(i).toDouble(&ok);
  return ok ? v : 0.0;
}

bool isResultColumn(int k) { return k == colResult || (k >= colV1 && k <= colV1 + 5); }

namespace {

// A whole number in the text and nothing else (start numbers and places).
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

std::vector<int> placeOrder(const ListExport& e) {
  std::vector<int> order(e.rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  // Place 2 gives the key (0, 2), while "ВК", an empty text and 0 all give (1, 0) and so sort
  // behind the numbered places.
  auto key = [&](int i) {
    const auto p = wholeNumber(e.rows[size_t(i)][colPos]);
    return p && *p > 0 ? std::make_pair(0, *p) : std::make_pair(1, 0);
  };
  // The sort must be stable, since rows with equal keys are told apart by nothing but their order
  // in the list.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
  return order;
}

void buildListSheet(office::Sheet& sh, const ListExport& e, bool sortByPlace,
                    const std::function<void(int)>& progress) {
  const office::Rgb fill = office::themeColor(office::ThemeDark1, -0.149998474074526);
  for (int k = 0; k < kDataColumns; ++k) {
    const int col = e.positions[size_t(k)];
    sh.setText(2, col, e.captions[size_t(k)]);
    sh.cell(2, col).setFill(fill);
  }
  const std::vector<int> order = sortByPlace ? placeOrder(e) : [&] {
    std::vector<int> o(e.rows.size());
    for (size_t i = 0; i < o.size(); ++i) o[i] = int(i);
    return o;
  }();
  // Row 1 is for the title and row 2 for the captions, so data starts at 3.
  int sheetRow = 3;
  for (size_t n = 0; n < order.size(); ++n, ++sheetRow) {
    const auto& cells = e.rows[size_t(order[n])];
    for (int k = 0; k < kDataColumns; ++k) {
      const QString& v = cells[size_t(k)];
      const int col = e.positions[size_t(k)];
      // An empty result stays an empty cell; exportNumber would turn it into 0.
      if (v.isEmpty()) continue;
      if (isResultColumn(k)) {
        sh.setNumber(sheetRow, col, exportNumber(v));
        sh.cell(sheetRow, col).setNumberFormat(QStringLiteral("0.000"));
      } else if (k == colStartN || k == colPos) {
        // A place such as "ВК" is not a whole number and is written as text.
        if (const auto w = wholeNumber(v))
          sh.setNumber(sheetRow, col, *w);
        else
          sh.setText(sheetRow, col, v);
      } else {
        sh.setText(sheetRow, col, v);
      }
    }
    if (progress) progress(int(n) + 1);
  }
  // Widths before the title, so a long title does not widen column A.
  for (int col = 1; col <= kDataColumns; ++col) sh.autofitColumn(col);
  // The last table row: 5 entries fill rows 3 to 7, and 5 + 2 is 7.
  const int last = int(e.rows.size()) + 2;
  auto table = sh.range(2, 1, last, kDataColumns);
  table.setBorders({office::Edge::DiagonalDown, office::Edge::DiagonalUp}, office::noLine());
  table.setBorders(
      {office::Edge::Left, office::Edge::Top, office::Edge::Bottom, office::Edge::Right,
       office::Edge::InsideVertical, office::Edge::InsideHorizontal},
      office::thinLine());
  sh.setText(1, 1, e.title);
  sh.setAutoFilter({2, 1, last, kDataColumns});
  sh.freezePanes(3, 1);
}

ExportResult toExcel(const QTreeWidget& lv, const QString& title, QWidget* owner) {
  if (lv.topLevelItemCount() == 0) {
    platform::msgBox(QStringLiteral("Не заполнен список спортсменов!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString(), owner);
    return ExportResult::Empty;
  }
  // Set by the options callback and read by the fill callback, both by reference. Closing the
  // question with Cancel makes options return false.
  Answer a = Answer::Cancel;
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = QString::fromUtf8(kExportFileName);
  run.progressTitle = QStringLiteral("Выгрузка в Excel");
  run.owner = owner;
  run.options = [&] {
    a = platform::msgBox(
        QStringLiteral("Выгрузить список спортсменов как в таблице или отсортировать по местам?") +
            QLatin1Char('\r') + QStringLiteral("Да - как в таблице") + QLatin1Char('\r') +
            QStringLiteral("Нет - отсортировать по местам"),
        platform::Buttons::YesNoCancel, platform::Icon::Question, QString(), owner);
    return a == Answer::Yes || a == Answer::No;
  };
  run.fill = [&](office::Workbook& wb, documents::Progress& progress) {
    // The widget is read when the filling starts, after the question has been answered.
    const ListExport e = listExportOf(lv, title);
    progress.setRange(int(e.rows.size()));
    buildListSheet(wb.sheet(1), e, a == Answer::No, [&](int i) { progress.setStep(i); });
  };
  switch (documents::runDocument(run)) {
    case documents::RunResult::Cancelled: return ExportResult::Cancelled;
    case documents::RunResult::Done: return ExportResult::Opened;
    case documents::RunResult::Failed: break;
  }
  return ExportResult::Failed;
}

}  // namespace tree
