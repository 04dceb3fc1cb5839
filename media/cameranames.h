#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How the camera window names its clips and photos, and reads its interval.
namespace media {

// What names the performance on screen: the list's selected row and the
// part the discipline adds.
struct Performance {
  enum Kind { Rhythmic, Artistic, Aesthetic, Aerobics, Kata, Fitness };
  Kind kind = Rhythmic;
  QString rowText;          // the selected row's text; empty: the list is empty
  QString apparatus;        // rhythmic: the apparatus combo; artistic: Label34/Label35
  bool preliminary = true;  // aesthetic: the preliminary stage is marked
  QString kataRound;        // kata: the round caption the marker stands on (or the column head)
  int tests = 0;            // fitness tests: OFP_ExN
};

// The performance name, without the characters a file name cannot hold;
// empty when the list is empty.
QString MainName(const Performance& p);

// The base name of a new file: name + "_" + D + " " + T, or D + " " + T
// without a name; D is dd_MM_yyyy and T H_mm_ss, whatever the system's forms.
QString baseName(const QString& mainName, const QDateTime& now);

// The kata round caption the marker stands on: the first of the three
// round captions whose top equals the marker's, trimmed; else the column
// head's, trimmed.
QString kataRoundCaption(int markerTop, const std::vector<std::pair<int, QString>>& rounds,
                         const QString& head);

// "00:02:00" 120, "1:30" 90, "1:2:3:4" 3723 (the third part takes the
// rest), "" 0; nothing when a part or the total does not fit 32 bits.
std::optional<qint64> TimeToSeconds(const QString& text);

}  // namespace media
