#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/discipline.h"

// The table of received marks: 24 rows, one per judge's mark slot of the
// selected group's discipline, filled by the workplaces over the network,
// by the chief judge, or typed by the secretary.
namespace network {

inline constexpr int kRows = 24;

// Where a row's mark came from (the icon the row shows).
enum Source { kNone = 0, kJudge = 1, kUnavailable = 2, kSecretary = 3, kChief = 4 };

// Colour values of the layouts (0x00BBGGRR; system colours with the top bit).
namespace colour {
inline constexpr qint32 lightGreen = 8454016;
inline constexpr qint32 peach = 12640511;
inline constexpr qint32 salmon = 8421631;
inline constexpr qint32 lightCyan = 16777152;
inline constexpr qint32 lightYellow = 8454143;
inline constexpr qint32 pink = 12632319;
inline constexpr qint32 lightOrange = 8438015;
inline constexpr qint32 buttonFace = qint32(0x8000000F);
inline constexpr qint32 infoBack = qint32(0x80000018);
inline constexpr qint32 window = qint32(0x80000005);
}  // namespace colour

struct MarkRow {
  QString caption;
  qint32 colour = colour::window;
  bool enabled = true;      // caption and mark cell: the row takes marks
  bool nameEnabled = true;  // the judge-name cell
  QString mark;
  QString judge;
  QString connection;  // index of the connection that delivered the mark
  int source = kNone;
};

// Layout numbers, as they travel in the protocol.
enum Layout {
  kRhythmic = 0,
  kArtisticFig = 1,
  kArtistic = 2,
  kAesthetic = 3,
  kAerobics = 4,
  kKata = 5,
  kFitness = 6
};

// What the layout reads of the main window besides the discipline.
struct LayoutInput {
  core::Discipline discipline;
  int markIndex = 0;  // the rhythmic panel's current apparatus row
  QString secondD;    // caption of the rhythmic panel's second D column
  int katStage = 0;   // kata round 1..3; 0 when none was found yet
};

int layoutOf(const core::Discipline& d);

class MarksTable {
 public:
  MarksTable();

  const MarkRow& row(int i) const { return rows_[size_t(i)]; }
  MarkRow& row(int i) { return rows_[size_t(i)]; }
  int layout() const { return layout_; }

  // Every row empty, enabled and in the window background; the name
  // cells keep their enabled state.
  void clear();
  // Captions, colours and vacant and unavailable rows for the discipline.
  void format(const LayoutInput& in);

  // A judge's mark; false (nothing changes) for a row that takes none.
  bool judgeMark(int r, const QString& mark, const QString& name, int connection);
  // The chief's mark, into any row; an empty mark empties the row.
  void chiefMark(int r, const QString& mark, const QString& name, int connection);

  // Editing by the secretary: the text the cell had when it got the focus
  // (or the mark last written over the network) and whether the last key
  // was accepted.
  QString lastText;
  bool typed = false;
  // The cell was left with this (normalised) text.
  void leave(int r, const QString& text, const QString& secretaryName);

  // "FormatMe" with the 24 rows, the performance, the group title and the
  // count of workplaces (0 below two).
  QString snapshot(const QString& performance, const QString& title, int connected) const;

  // Rows that take marks, and those of them that hold one.
  int enabledCount() const;
  int filledCount() const;

 private:
  std::array<MarkRow, kRows> rows_;
  int layout_ = kRhythmic;
};

// The typed mark after its cell is left. `ask`: the text has three or more
// digits before the point and needs the question "more than 100?";
// `ifYes` is the text to keep on Yes (No empties the cell).
struct Normalised {
  QString text;
  bool ask = false;
  QString ifYes;
};
Normalised normaliseMark(const QString& typed);

// A key typed into a mark cell: the character to insert, or nullopt when
// it is dropped. Enter is handled by the caller.
std::optional<QChar> markKey(QChar c, const QString& current);

}  // namespace network
