/*
 * Brings the on-screen participant list into line with freshly stored rankings. The rows below one
 * node are read once into a map by entry key, then the list is walked and each row found there
 * gets its place, result and picture. Nothing is written to the database here, so places must be
 * stored before the call.
 */
#include "scoring/fitness/listplaces.h"

#include <QTreeWidget>
#include <map>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/values.h"
#include "scoring/rhythmic/places.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace scoring::fitness {

QString refreshListPlaces(QTreeWidget& lv, data::Database& db, const QString& nodeKey,
                          const core::Discipline& d) {
  // The dot added to this key in the prefix below keeps out siblings that merely start alike:
  // "A.1." does not match "A.12.3".
  const QString fullKey = data::fullKeyOfNode(db, nodeKey);
  std::map<QString, data::Row> rows;
  for (const data::Row& r :
       db.select(data::Table::GIRLS,
                 data::Where::keyPrefix(fld::GIRL_FULLKEY, fullKey + QLatin1Char('.')), QString(),
                 {fld::GIRL_KEY, fld::GIRL_POS, fld::GIRL_RESULT, fld::GIRL_IS_GROUP}))
    rows.emplace(r.text(fld::GIRL_KEY), r);
  for (int i = 0; i < lv.topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = lv.topLevelItem(i);
    const auto f = rows.find(it->text(tree::colKey));
    if (f == rows.end()) continue;
    const data::Row& g = f->second;
    // Only what changed: every cell set repaints the list.
    auto set = [it](int col, const QString& t) {
      if (it->text(col) != t) it->setText(col, t);
    };
    const QString place = rhythmic::placeText(data::optInt(g, fld::GIRL_POS));
    set(tree::colPos, place);
    // A null result leaves the cell as it is, while a stored 0 blanks it.
    if (!g.isNull(fld::GIRL_RESULT))
      set(tree::colResult, g.real(fld::GIRL_RESULT) == 0
                               ? QString()
                               : tree::regionalFixed(g.real(fld::GIRL_RESULT), 3));
    const bool performs = it->checkState(0) == Qt::Checked;
    // An empty place text gives 0 here.
    const int number = place.toInt();
    if (const auto picture =
            tree::togglePicture(performs, int(g.integer(fld::GIRL_IS_GROUP)), number, d);
        picture && tree::rowPicture(it) != *picture)
      tree::setRowPicture(it, *picture);
  }
  QTreeWidgetItem* cur = lv.currentItem();
  return cur ? cur->text(tree::colPos) : QString();
}

}  // namespace scoring::fitness
