#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/discipline.h"

// The meaning of the seven apparatus positions of the rhythmic panel, the
// list's apparatus and music columns and the apparatus popups, per kind of
// group. Plain data; the panel and the list apply it.
namespace scoring {

enum class ApparatusKind { Women, Men, Duet, Trio };

struct ChooserItem {
  int index = 0;  // 1-based item of the apparatus chooser
  QString key;
  int image = 0;  // picture number of the chooser's image list
  QString text;
};

struct ApparatusPosition {
  QString rowName;      // tooltip of the row picture: the apparatus name
  QString listColumn;   // header of list column 11 + p (empty: left as set)
  QString musicColumn;  // header of list column 18 + p
  QString popup;        // caption of popup item p (empty: kept)
  bool popupVisible = true;
  bool enabled = true;  // the row and its picture
};

struct ApparatusSet {
  ApparatusKind kind;
  std::vector<ChooserItem> chooser;
  std::array<ApparatusPosition, 8> positions;  // 7: the choice item
  int rowBank = 0;     // first of the seven row pictures in the picture store
  int smallBank = 0;   // first of the small pictures
  int smallCount = 0;  // small pictures copied (eight for women: the choice one too)
};

const ApparatusSet& apparatusSet(ApparatusKind kind);

// The set a discipline asks for; none for fitness tests, aesthetic groups
// and aerobics, which keep the set shown. Men's wins over duets and trios.
std::optional<ApparatusKind> setFor(const core::Discipline& d);

// What the switch does given the set already shown (recognised by the
// third row's name).
struct SetChange {
  std::optional<ApparatusKind> apply;  // the set to apply in full
  bool menHeadersOnly = false;         // men's already shown: headers again
};
SetChange setChange(const core::Discipline& d, const QString& thirdRowName);

}  // namespace scoring
