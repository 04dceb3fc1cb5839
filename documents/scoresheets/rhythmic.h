#pragma once

#include <QImage>
#include <QString>
#include <array>

#include "documents/frame/docrunner.h"

namespace office {
class Sheet;
}

// The rhythmic gymnastics score sheet: A1:J27 on one A4 portrait page,
// a title, a three-row header, seven apparatus blocks of a D, an A and an
// E row, and the total row. Both the score panel and the judges' marks
// view fill it from a snapshot of their fields.
namespace documents::scoresheets {

// The texts as the window shows them; each becomes a number, a text or an
// empty cell by office::setValueText.
struct RhythmicSnapshot {
  QString title;                  // A1, lines split by "\r\n"
  std::array<QString, 4> header;  // C3:F3
  struct Row {
    std::array<QString, 4> D, A, E;  // judges 1..4
    QString scoreD, scoreA, scoreE;  // the panel's scores, column G
    QString deduction, score, place;
  };
  std::array<Row, 7> rows;
  QString scoreSum, deductionSum, total, place;  // row 27
  std::array<QImage, 7> pictures;                // null: none
};

// The first of the seven apparatus pictures of a kind of group: men's
// (duets included) 14, duets 21, trios 28, any other 7.
int pictureBase(bool man, bool duet, bool trio);

// The panel's and the view's texts of C3:F3.
std::array<QString, 4> panelHeader();
std::array<QString, 4> viewHeader();

// Pictures are moved from their anchor cell by these points.
inline constexpr double kPictureDown = 9.0;
inline constexpr std::array<double, 7> kPictureRight = {4, 4, 5, 8, 11, 4, 4};

// The finished sheet on an empty sheet, reporting progress up to 90.
void fillRhythmicSheet(office::Sheet& sheet, const RhythmicSnapshot& s, Progress& progress);

// The whole export: question, sheet, file "Оценки <participant>", opened.
RunResult writeRhythmicSheet(const RhythmicSnapshot& s, const QString& participant, QWidget* owner,
                             ProgressSink* progress = nullptr);

}  // namespace documents::scoresheets
