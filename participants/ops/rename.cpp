/*
 * Describes the four rename windows and carries out a rename on the entries of one event.
 * renameDef supplies the captions, the list column and the database field, cleanRenamed tidies a
 * text, and renameInEvent writes the new value and returns the count reported by the update.
 */
#include "data/fields.h"
#include "data/records.h"
#include "participants/ops/entryops.h"
#include "tree/participantlist.h"

namespace participants {

using data::Table;

const RenameDef& renameDef(tree::RenameField f) {
  // The enum value is the index into this table, so the rows must stand in the order of
  // tree::RenameField, and a new field needs its row at the matching position.
  static const RenameDef defs[] = {
      {"frmChangeClub", tree::colTeam, fld::GIRL_TEAM, true, "Изменить название Клуба",
       "Изменить название Клуба для всех участников соревнования",
       "Старое название:", "Новое название:"},
      {"frmChangeCity", tree::colCity, fld::GIRL_CITY, true, "Изменить название Города",
       "Изменить название Города для всех участников соревнования",
       "Старое название:", "Новое название:"},
      {"frmChangeCoach", tree::colCoach, fld::GIRL_COACH, false, "Изменить имя тренера",
       "Изменить имя Тренера для всех участников  соревнования", "Старое имя:", "Новое имя:"},
      {"frmChangeCategory", tree::colCategory, fld::GIRL_CATEGORY, true,
       "Изменить название Разряда", "Изменить название Разряда для всех участников соревнования",
       "Старое название:", "Новое название:"},
  };
  return defs[int(f)];
}

QString cleanRenamed(const QString& text) { return data::cleanName(text, false); }

int renameInEvent(data::Database& db, const QString& eventKey, const QString& field,
                  const QString& oldValue, const QString& newValue) {
  // The old value is bound, never a pattern, and compared as the database
  // compares text.
  data::Transaction tx(db);
  // Both conditions must hold: an entry of another event with the same old value keeps it.
  const int n = db.updateWhere(
      Table::GIRLS, data::branchOf(Table::GIRLS, eventKey) && data::Where::eq(field, oldValue),
      {{field, newValue}});
  // Reached only when the update did not throw.
  tx.commit();
  return n;
}

}  // namespace participants
