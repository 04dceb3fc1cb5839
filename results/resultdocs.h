#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "data/fields.h"
#include "results/listrows.h"
#include "results/teams.h"

namespace data {
class Database;
}
namespace office {
class Sheet;
}

// The two documents of the results window: the copy of its list into a
// new workbook, and the team final protocol. Both are built from what the
// window shows, as plain data.
namespace results {

// ---- the list export
struct ListCopy {
  QString heading;
  std::array<QString, kColumns> captions;
  std::array<int, kColumns> positions{};  // 1..33
  std::array<int, kColumns> widths{};     // twips, as the list shows them
  std::vector<std::array<QString, kColumns>> rows;
  bool individual = true;
  int apparatus = 0;  // the apparatus combo's index
  Basis basis = Basis::City;
};
// The sheet: heading in A1, captions in row 2 at the columns' positions,
// one row per list row, numbers in the total and score columns, the fld::ID
// column removed, hidden columns of a one-apparatus list hidden, the team
// mode's columns removed; a framed, filtered table frozen at D3.
void buildListCopy(office::Sheet& sh, const ListCopy& copy,
                   const std::function<void(int)>& progress = {});

// ---- the team final protocol
struct ProtocolTeam {
  QString city, club, total, place;  // the list's texts
};
struct Protocol {
  QString eventName;
  QString dateLine;
  int language = 0;  // 0 Russian, 1 Ukrainian, 2 English (no texts of its own)
  Basis basis = Basis::City;
  QString teamCaption = QStringLiteral("Город");
  QString totalCaption = QStringLiteral("Сумма");
  QString placeCaption = QStringLiteral("Место");
  std::vector<ProtocolTeam> teams;
  QString chiefJudge, chiefSecretary;
};
void buildProtocol(office::Sheet& sh, const Protocol& p);

// A date text dd.mm.yyyy in words of the language ("12 мая 2024"); any
// other length gives an empty text, a language without month names day
// and year alone.
QString protocolDate(const QString& date, int language);
// The date line of the event: start, or "start - end" when they differ.
QString eventDateLine(data::Database& db, const QString& eventKey, int language);
// JUDGE_NAME of the event's first judge (stored order) whose category
// begins with `role`; empty when none.
QString judgeWithRole(data::Database& db, const QString& eventKey, const QString& role);

}  // namespace results
