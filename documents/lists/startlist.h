#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace data {
class Database;
class Row;
}  // namespace data
namespace office {
class Workbook;
class Sheet;
}  // namespace office

// The standard start list of one competition day: one sheet with the
// event and the day's title, then the day's groups and schedule items in
// tree order, each flow with its performing entries in start order, their
// apparatus as names or pictures and, on request, the members of team
// entries.
namespace documents {

class Progress;

// The apparatus of the start list's rows. The index is the stored apparatus
// number of a slot, plus 17 for a men's entry, 27 in a group of duets and
// 35 in a group of trios: 0-7 the women's apparatus, 17-25 the men's, 27-33
// the duets', 35-41 the trios'.
int startApparatusIndex(int stored, bool man, bool duet, bool trio);
// The name printed for an index; empty for an index without one.
QString startApparatusName(int index);
// The shared apparatus picture (Picture7 of the popup host) shown for an
// index, 0 for none: women's 7-13, men's 14-20, duets' 21-27, trios' 28-34.
int startApparatusPicture(int index);
// PNG bytes of a Picture7 picture; empty when it has none.
using ApparatusPictures = std::function<QByteArray(int picture7)>;
// The popup host's pictures, each converted once (none without the host,
// and none for a picture that is blank).
ApparatusPictures sharedApparatusPictures();

// Texts of the rows and headings.
// A name of exactly three words loses the third ("Иванова Анна Петровна").
QString shortStartName(const QString& name);
// A group's tree text with the replacements of the document language.
QString startGroupHeading(const QString& fullName, int language);
// A flow's heading ("Поток 1      10:00-10:30"), or the artistic one
// ("Команда №  1"), with "Поток" in the document language.
QString startFlowHeading(const data::Row& flow, bool artistic, int language);
// The heading of a group on the artistic path: the grade, age class and
// years with the group's times; an artistic group its tree text without
// the times.
QString artStartGroupHeading(const data::Row& group);
// How many members of a team entry are listed (0: the entry is no team).
int startMemberLimit(bool est, bool groupExercise, bool duet, bool trio, bool man, int manCat);

// What the list prints, from the options dialog.
struct StartListOptions {
  int language = 0;
  bool artistic = false;   // the standard list chosen in the artistic dialog
  int ShowCom = 0;         // team members under team entries when not 0
  bool FullFIO = false;    // names with patronymic
  bool ShowJudge = false;  // the coach column
  int picVar = 0;          // apparatus as 0 names, 1 and 2 pictures, 3 nothing
};

struct StartListDay {
  QString eventKey;
  QString dayKey;
  QString dateText;  // DATE_VALUE of the day
};

// Entries of the day counted for the progress window.
int startListEntryCount(data::Database& db, const QString& dayKey);

// Writes the sheet (sheet 1 of `wb`, the logo already at A1 when the event
// prints it) and its layout. Throws data::DbError on a database failure.
void writeStartList(office::Workbook& wb, data::Database& db, const StartListDay& day,
                    const StartListOptions& options, const ApparatusPictures& pictures,
                    Progress* progress = nullptr);

}  // namespace documents
