#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "documents/frame/docrunner.h"
#include "documents/judges/artistic.h"

namespace data {
class Database;
}
namespace office {
class Sheet;
class Workbook;
}  // namespace office

// The artistic gymnastics start protocol of one competition day: a sheet per
// group, on it one block per flow with the gymnasts in start order, an empty
// score column per apparatus, the all-around sum by formula and, beside the
// main table, a small table per apparatus mirroring its scores. Russian only.
namespace documents {

struct ArtStartGymnast {
  QString team, city, name, dob, grade, coach;
  bool outOfCompetition = false;  // GIRL_ART_VK
};
struct ArtStartFlow {
  QString heading;  // the block's heading row
  std::vector<ArtStartGymnast> gymnasts;
};
struct ArtStartGroup {
  QString sheetName;
  // FLOW_ART_MAN: true men, false women, empty neither (women's geometry
  // without the apparatus colours and block captions).
  std::optional<bool> men;
  QStringList apparatus;
  std::vector<ArtStartFlow> flows;
};

// The sheet name of the day's group at 1-based `position`: "Команда 5" for a
// team group (the mixed group, core::isMixedArtGroup), else "КМС Юниоры3".
QString artStartSheetName(const QString& ageName, int ageNumber, const QString& gradeName,
                          int position);

// The day's groups in FLOW_FULLNAME order with their flows (SUBFLOW_FULLNAME
// text order) and gymnasts (start order, non-performing ones included).
std::vector<ArtStartGroup> artStartDay(data::Database& db, const QString& dayKey);

// Writes one flow block whose column header row is `h`; returns the next
// block's column header row.
int writeArtStartBlock(office::Sheet& sh, int h, const ArtStartGroup& group,
                       const ArtStartFlow& flow, Progress& progress);
// A sheet per group from sheet 1 on; sheet 1 selected at the end.
void writeArtStartProt(office::Workbook& wb, const std::vector<ArtStartGroup>& groups,
                       Progress& progress);

// The workbook of the job's day, saved and opened (never PDF). A day without
// groups makes nothing (Cancelled).
RunResult ART_StartProt(const ArtDayJob& job);

}  // namespace documents
