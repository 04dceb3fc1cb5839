#pragma once

#include <QString>
#include <array>

// The document options: what the options dialogs answered last. One value
// for the program, kept from one document to the next; each dialog writes
// only what it offers, so a writer finds the format and language of the
// last confirmed options dialog even after an artistic choice dialog. The
// document language itself is core::app().DocLanguage.
namespace documents {

// The seven column switches of the protocol columns ("№ п/п", "Стартовый
// №", "Участница", "Год рождения", "Разряд", "Город/Клуб", "Тренер"):
// 0 off, 1 on, 2 always on.
using ColumnSwitches = std::array<int, 7>;
inline constexpr ColumnSwitches kDefaultColN{2, 1, 2, 2, 1, 1, 1};
inline constexpr const char* kDefaultColNText = "2|1|2|2|1|1|1";

// The switches as stored: seven values joined by "|".
QString colNText(const ColumnSwitches& c);
// A stored text read back. A missing part, or one that is not 0, 1 or 2,
// takes its default, so a damaged setting never stops a document.
ColumnSwitches parseColN(const QString& text);

struct DocOptions {
  // "Excel", "Word" or "Blank": the kind of document the writer is about
  // to make; set by the writer before the options dialog.
  QString docFormat;
  bool ExitSave = false;  // the last dialog was cancelled
  bool toPDF = false;     // a PDF file in place of the native format
  // The apparatus choice: the all-around, or apparatus SelVid (0 "Без
  // предмета" ... 6 "3+2") with its result and place fields; SelRes and
  // SelPos are field names of data/fields.h.
  bool AllVids = false;
  int SelVid = 0;
  QString SelRes;
  QString SelPos;
  ColumnSwitches ColN = kDefaultColN;
  // Index of the chosen day in the caller's day list; -1 when none.
  int DateInd = 0;
  int ShowCom = 0;  // team members printed under team entries when not 0
  // Apparatus shown as 0 text, 1 pictures (v1), 2 pictures (v2), 3 neither.
  int picVar = 0;
  bool FullFIO = false;    // full names with patronymic
  bool ShowJudge = false;  // the coach column
  // Aerobics protocol columns (city and club, coach): 0 off.
  int AER_PRINT_CITY = 0;
  int AER_PRINT_COACH = 0;
  // Artistic summary protocol: 0 all-around, 1 apparatus, 2 both.
  int ART_SVOD_TYPE = 0;
  // Artistic start choice: 0 start protocols, 1 judges' protocols, 2 the
  // standard start list, 3 programme and schedule.
  int ART_PROT_TYPE = 0;

  // ColN as stored.
  QString ColNText() const { return colNText(ColN); }
};

DocOptions& docOptions();

}  // namespace documents
