#pragma once

#include <QString>

#include "core/discipline.h"

// What the network window reads of the main window to know which
// performance the judges mark: the selected participant, the tree node and
// what the score panel marks (apparatus, stage, round).
namespace network {

struct PanelView {
  QString apparatus;           // the rhythmic apparatus chooser's text
  QString artMen, artWomen;    // the artistic apparatus captions Label34, Label35
  bool estPreliminary = true;  // the aesthetic preliminary stage is marked
  int katRound = 0;            // the kata round the marker stands at, 0 none
  QString katCaptions[4];      // the round captions, index 1..3
  int markIndex = 0;           // the rhythmic panel's current apparatus row
  QString secondD;             // caption of the rhythmic second D column
  int artBlock = -1;           // first cell of the artistic block the marker marks
};

struct MainView {
  int listCount = 0;
  bool selected = false;
  QString participant;     // text of the selected list row
  QString participantKey;  // its GIRL_KEY
  QString nodeKey;         // the tree's selected node
  QString groupTag;        // tag of the selected group node, or of a flow's group
  QString eventKey;        // the event above a selected group or flow, else empty
  core::Discipline discipline;
  PanelView panel;
};

// "упражнение" / "упражнения" / "упражнений" after a count of 1..15, empty beyond.
QString exerciseWord(int n);

// The performance text. `katStage` is the round found, kept when none is.
QString performanceText(const MainView& v, int& katStage);

// The group's name from its tree tag: without the time span and blank.
QString groupOfTag(const QString& tag);

}  // namespace network
