#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "data/database.h"
#include "groups/builderlist.h"

// The save of a built group over plain values: the builder's settings as
// they stand, its list rows with their flows, and the flow table. Nothing
// here touches a window.
namespace groups::saving {

// Every setting of the builder that a group row stores. Positions count
// from 0, -1 when nothing is chosen.
struct GroupSettings {
  int discipline = 1;  // discipline item 1..8
  bool group = false;  // "Групповые выступления"
  bool ofp = false;    // fitness tests
  bool est = false;    // aesthetic groups
  bool wa = false;     // "Б.П."
  // Birth years as the boxes show them (the artistic ones for item 8).
  QString yearFrom, yearTo;
  QString category;  // programme box text
  int categoryPos = -1;
  QString vid;  // apparatus-count text
  int vidPos = 0;
  int groupType = 0;  // Combo21
  bool byYear = true;
  int ex = 0;  // apparatus count of the split
  int sec = 0;
  QString letter;
  QString numSf, minSf;
  std::array<int, 6> orderPos{{-1, -1, -1, -1, -1, -1}};  // order boxes
  std::array<bool, 6> orderEnabled{};
  bool vert = false;
  int maxDPos = -1;
  int ageGroup = -1;
  QString ageGroupName;
  QString stageName;
  int manCat = 0;
  int estGr = -1;
  bool estShort = false;
  int aerCat = 0, aerAge = -1, aerSex = -1;
  QString aerD;  // the D coefficient box
  bool aerFinal = false;
  QString aerY1, aerY2;  // the aerobics year labels
  int katType = 0, katAge = -1, katSex = -1;
  QString katName, katEx;
  std::array<QString, 3> kataNames;
  std::array<int, 3> kataPos{{-1, -1, -1}};
  int artSex = 1;  // Combo17: 0 men, 1 women
  int artAge = -1;
  QString artAgeName;
  int artStage = -1;  // 0 "Квалификация", 1 "Финал"
  int artGrade = -1;
  QString artGradeName;
  bool artFig = false;
  int ofpN = 0;              // the counter of ticked exercises
  QStringList ofpExercises;  // the ticked ones, in list order
  int memberSlots = 1;
};

// Minutes of the day of one flow.
struct FlowSpan {
  int from = 0, to = 0;
  bool operator==(const FlowSpan&) const = default;
};

// The flow table from the rows' flow numbers and times ("hh:mm - hh:mm" of
// sub-item 8); an empty list gives one flow of no length at `start`.
std::vector<FlowSpan> flowTable(const std::vector<BuilderRow>& rows, int start);

// "hh:mm-hh:mm" of the whole group.
QString timeRange(const std::vector<FlowSpan>& flows);

// ---- the checks before saving
struct CheckInput {
  int rows = 0;
  int start = 0;     // minutes of the day
  int duration = 0;  // minutes of all flows
  GroupSettings s;
  int ofpTicked = 0;
  QString dayText;  // the day list's text, for the message
};
enum class Focus { None, Vid, Order, Exercises };
struct Refusal {
  QString message;
  Focus focus = Focus::None;
  int box = -1;  // the order box, for Focus::Order
};
// The first refusal of the day end, apparatus, order and exercise checks.
std::optional<Refusal> refusal(const CheckInput& in);

// The two birth years with the earlier first. Texts that are no year stay
// where they are, so no year is ever lost.
std::pair<QString, QString> orderedYears(const QString& from, const QString& to);

// The proposed name of an artistic team: city and coach of the first row
// and the first letter of the men/women box.
QString teamNameProposal(const std::vector<BuilderRow>& rows, const QString& sexText);
// The artistic team's group name for the answer; `stage` is the chosen
// stage's caption, empty when none.
QString teamGroupName(const QString& answer, const QString& stage);

// FLOW_FULLNAME: the time range and the group name, or for artistic groups
// on a results day the name made of category, grade and stage.
struct NameInput {
  QString range;
  QString groupName;
  int discipline = 1;
  bool resultsDay = false;
  QString artAge, artGrade, stage;
};
QString composedName(const NameInput& in);

// ---- values of the rows
// The group node's tree picture.
int groupPicture(const GroupSettings& s);
// The code of an apparatus text by the first order box's items (item 1 is
// the empty one): -1 for none, 0 for item 2 and so on.
int apparatusCode(const QString& text, const QStringList& orderItems);
// The start number of a row text: its leading number rounded half to even,
// 0 when it has none.
qint64 startNumber(const QString& text);
// The group row's fields (all but keys, parent, times, date and name).
data::FieldValues groupFields(const GroupSettings& s);

// ---- the save
struct SaveInput {
  GroupSettings s;
  std::vector<BuilderRow> rows;
  std::vector<FlowSpan> flows;  // one flow at least
  QString name;                 // FLOW_FULLNAME
  QString date;                 // FLOW_DATE
  QString dayKey;
  QStringList orderItems;  // items of the first order box
  QString replaces;        // the group a re-build replaces, or empty
};
struct SavedNode {
  QString key, fullKey, text;
};
struct SavedGroup {
  SavedNode group;
  int picture = 0;
  std::vector<SavedNode> flows;
  int entries = 0;
  bool replaced = false;  // a stored group was removed
};
// Stores the group, its flows, entries and members, and removes the group
// it replaces with its whole branch, as one transaction: on a failure the
// DbError goes up and nothing of it stays. A day without a row is an error.
SavedGroup saveGroup(data::Database& db, const SaveInput& in);

}  // namespace groups::saving
