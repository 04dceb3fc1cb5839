#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <set>
#include <vector>

#include "boards/scene.h"

// The six scoreboards as plain code: their design boxes and resize rules,
// what each fill copies from the main window (a struct of the texts it
// shows), and the appearance each reads from the settings store.
namespace boards {

enum class Kind { NEW, ART, EST, KAT, OFP, AER };
inline constexpr std::array<Kind, 6> kKinds = {Kind::NEW, Kind::ART, Kind::EST,
                                               Kind::KAT, Kind::OFP, Kind::AER};

QString windowName(Kind k);  // "frmMonitorNEW"
QString dialogName(Kind k);  // "frmMonitorSetNEW"
QString keySuffix(Kind k);   // "", "EST", "KAT", "OFP", "AER"
// Design client area in twips.
QSizeF designSize(Kind k);

// City and club joined by ", " when both are there.
QString originLine(const QString& city, const QString& club);

// The selected row of the participant list.
struct ListRow {
  bool present = false;
  QString name, city, club, startNo, key;
};

// One kata ranking row as the query returns it.
struct RankRow {
  QString name, city, club, key;
  double score = 0;
};

// What a refresh copies from the main window, by the panel's control names
// ("Label4(2)", "Text1(5)"; an apparatus picture's tooltip under
// "Picture7(a)"), with the marker positions already read.
struct Source {
  ListRow row;
  QString nodeText;  // caption of the tree's selected node
  std::map<QString, QString> cells;
  std::set<QString> struck;  // cells shown struck through
  int SMarkIndex = 0;
  bool man = false, duet = false, trio = false, artMan = false;
  int artRow = -1;             // artistic row under the marker, -1 none
  bool estPreliminary = true;  // the preliminary stage is marked
  int kataRound = 0;           // 1..3, 0 when the marker stands on no round
  int ofpN = 0;
  // Kata: the group's row and its ranking for the round.
  QString kataGroupName;
  std::array<QString, 3> kataNames;
  std::vector<RankRow> ranking;

  QString cell(const QString& name) const;
  QString cell(const char* array, int i) const { return cell(item(array, i)); }
};

// Appearance of a board as its settings keys hold it.
struct Look {
  qint32 back = 0, fore = 0;
  bool bold = false, italic = false;
  QString font;
  bool logo = false, picture = true, place = true, eventName = true;
  int lang = 0;
  qint32 hedBack = 0, hedFore = 0, tabBack = 0, tabFore = 0;  // rhythmic table
  qint32 backAll = 0;                                         // aerobics surround
};
Look defaultLook(Kind k);
// From the settings store; a missing or unreadable key gives its default.
Look readLook(Kind k);
// The keys the board's dialog writes, in its order.
void saveLook(Kind k, const Look& l);

// One board's plain state between fills.
struct BoardModel {
  explicit BoardModel(Kind k);
  Kind kind;
  Scene scene;
  Look look;
  QString eventName;
  QByteArray logo;
  int kataRound = 1;
  int apparatusRow = -1;  // rhythmic: the panel row whose picture Image1 shows
  int filledRows = 0;
  bool bigName = true;  // rhythmic: the name keeps 48 pt until a duet shows
  double width = 0, height = 0;
  // Aerobics name strip: whether the name must scroll.
  bool stripMoves = false;
  double nameWidth = 0;  // design twips

  // Lays the boxes out for a window of this design width and height.
  void layout(double w, double h);
  // Copies the main window's texts (the fill procedure).
  void fill(const Source& s);
  // Colours, fonts and switches onto the scene (at load and on Apply).
  void applyLook();
  // The switches alone: place rows and event line.
  void applyPlace(bool on);
  void applyEventName(bool on);
  void applyLogo(bool on);
  void applyPicture(bool on);
};

// Kata rows of the ranking as shown: "1.  Name" ... "10.Name".
QString rankNumber(int i, const QString& name);
// A score with one decimal and a point.
QString oneDecimal(double v);
// Aerobics: the group line from the node caption; a score with "," made "."
// and "0" for empty.
QString aerGroupLine(const QString& nodeText);
QString aerScore(const QString& t, bool emptyIsZero);
// Fitness tests: column widths over the strip, remainder dropped.
int ofpColumnWidth(double stripWidth, int n);
// Rhythmic board: apparatus name and captions in a language; empty when the
// language has none.
QString rhythmicApparatus(int row, int lang, bool man);
QStringList rhythmicCaptions(int lang);

}  // namespace boards
