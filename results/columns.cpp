#include "results/columns.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTreeWidget>

namespace results {

void widenToTexts(QTreeWidget& list, const std::function<bool(int)>& numbers) {
  const QFontMetrics fm(list.font());
  // The cell's own margins on both sides, and a little air.
  const int margins =
      2 * list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 8;
  for (int c = 0; c < list.columnCount(); ++c) {
    if (list.isColumnHidden(c) || !numbers(c)) continue;
    int widest = 0;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      widest = std::max(widest, fm.horizontalAdvance(list.topLevelItem(i)->text(c)));
    if (widest + margins > list.columnWidth(c)) list.setColumnWidth(c, widest + margins);
  }
}

void tipHeaders(QTreeWidget& list) {
  auto follow = [&list](int first, int last) {
    QTreeWidgetItem* h = list.headerItem();
    for (int c = std::max(first, 0); c <= last && c < h->columnCount(); ++c)
      if (h->toolTip(c) != h->text(c)) h->setToolTip(c, h->text(c));
  };
  follow(0, list.columnCount() - 1);
  // A tooltip set here changes the header data once more, to the same text.
  QObject::connect(list.model(), &QAbstractItemModel::headerDataChanged, &list,
                   [follow](Qt::Orientation o, int first, int last) {
                     if (o == Qt::Horizontal) follow(first, last);
                   });
}

}  // namespace results
