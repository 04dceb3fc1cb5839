#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"

class QWidget;

namespace core {
struct Discipline;
}
namespace data {
class Database;
class Row;
}  // namespace data

namespace office {
class Sheet;
class Workbook;
}  // namespace office

// What every summary protocol writer shares: the job it is given, how the
// command finds the group from a tree node, the choice of writer by
// discipline, the hand-over to the report program and the texts the tables
// print.
namespace documents {

// One group's summary protocol. The main program's command fills the keys
// from the tree and leaves the rest to the dialogs; the report program
// gives its keys and may give everything else.
struct SummaryJob {
  QString groupKey;  // FLOW_KEY
  QString eventKey;  // EVENT_KEY
  // Given: no options dialog; these answers are used as they stand.
  std::optional<DocOptions> options;
  std::optional<int> language;  // with options; else the program's DocLanguage
  // Given: no save dialog.
  QString docFileName;
  // The apparatus picture of `index` (7..34) as picture bytes; empty or
  // unset: none.
  std::function<QByteArray(int index)> apparatusPicture;
  QWidget* owner = nullptr;
};

// Where the command finds its group, by the kind letter of the selected
// node: a flow or a group-level schedule item (S, K) stands for the group
// above it, which becomes the selected node; a group (F) is itself; every
// other kind is refused with a warning.
struct SummaryTarget {
  enum Kind { Nothing, NotAGroup, Group } kind = Nothing;
  QString groupKey, eventKey;
  bool selectGroup = false;  // the group node is to become the selected node
};
SummaryTarget summaryTarget(data::Database& db, const QString& nodeKey);
inline constexpr const char* kChooseGroupMessage =
    "Выберите группу и сформируйте по ней Итоговый протокол!";

// The FLOWS row of a group; throws DbError 3021 when there is none.
data::Row groupRow(data::Database& db, const QString& groupKey);

// The summary protocol writer of a group, the one choice both programs
// make: fitness tests, aesthetic groups, aerobics, kata and artistic
// gymnastics each have their own, every other group the rhythmic one. A
// men's group marked as kata is a kata group here. `command` names the
// main program's command of the writer, which asks its options in its own
// order; null for the rhythmic and the artistic writers, which the summary
// protocol command runs itself.
struct SummaryWriter {
  const char* command;
  RunResult (*write)(const SummaryJob& job);
};
SummaryWriter summaryWriterFor(const core::Discipline& d);
// The command of the writer of a group by its FLOWS row; empty for the
// rhythmic and the artistic writers.
QString summaryWriterOf(const data::Row& flow);

// The report program beside this one: its file, and whether the command
// hands the protocol to it: on unless switched off, and only when the
// program lies beside this one.
QString reportProgramPath();
bool reportHandOver();
void setReportHandOver(bool on);
// Starts the report program detached on "<group>|<event>|"; false when it
// could not be started.
bool startReportProgram(const QString& groupKey, const QString& eventKey);

// A stored result as the tables print it: a number ("," read as the
// decimal point), 0 for a Null or for text that is not a number.
double resultValue(const QVariant& v);
// A stored place as the tables print it: out of competition (above 1000)
// as "ВК", any other as stored; empty for a Null.
QString placeText(const QVariant& v);
inline constexpr int kOutOfCompetition = 1000;

// A signing judge and the line under the table: the name, then one blank
// and the judge's own category, ", " and the region, ", " and the city,
// each only when not empty.
struct SigningJudge {
  QString role;  // JUDGE_CATEGORY, the role on the panel
  QString line;
};
QString judgeLine(const QString& name, const QString& grade, const QString& region,
                  const QString& city);
// The event's signing judges in their stored order.
std::vector<SigningJudge> signingJudges(data::Database& db, const QString& eventKey);

}  // namespace documents
