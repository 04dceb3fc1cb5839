#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "data/database.h"
#include "tests/support/fakemain.h"

namespace bench {

// An event in a database file of its own, opened as core::db().
struct ScoringEvent {
  QTemporaryDir dir;
  QString eventKey, dayKey;
  std::vector<QString> groups, flows;
  QString judged;  // the first entry of group 0, whose marks are typed
};

// An entry's fields from its place in the group and its person's number;
// the first entry of group 1 is the person of the first entry of group 0.
using EntryFields = std::function<data::FieldValues(int place, int person)>;

// An entry of Тверь born 2012, performing at start number place + 1, with
// `more` after those fields.
data::FieldValues personFields(const QString& name, int place, const data::FieldValues& more,
                               const QString& team = QStringLiteral("Олимп"),
                               const QString& coach = QStringLiteral("Сидорова"));

// One day of `groupCount` groups (named by `groupName`'s %1, with
// `groupFields` after the name), each with one flow of `perGroup` entries.
std::unique_ptr<ScoringEvent> buildScoringEvent(int groupCount, int perGroup,
                                                const QString& groupName,
                                                const data::FieldValues& groupFields,
                                                const EntryFields& entryFields);

// The main window as the panel sees it: tree, list and Picture1.
using PanelMain = PanelFakeMain;

// A 1,920 px window with group 0 selected and its list filled; with
// `discipline`, the group's discipline is made the current one first.
void showGroup(PanelMain& mw, const ScoringEvent& e, bool discipline = true);

}  // namespace bench
