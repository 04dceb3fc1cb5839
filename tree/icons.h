#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures of the competition tree and of the participant list, drawn at
// run time so they stay sharp at both sizes and need no image files.
namespace tree {

// Tree pictures 1..51, in the sizes of the two picture lists: 16 (small) and
// 32 (large).
inline constexpr int kTreePictureCount = 51;
// List pictures 1..63, 16 x 16.
inline constexpr int kListPictureCount = 63;

// A null pixmap / icon for a number outside the list.
QPixmap treePicture(int number, int size);
QIcon treeIcon(int number, int size);
// A flow shows `selected` while it is the tree's selected node.
QIcon treeIcon(int number, int selected, int size);
QPixmap listPicture(int number);
QIcon listIcon(int number);

// What each list picture shows, for the legend and the tests.
enum class Figure {
  Woman,
  RhythmicGroup,
  Fitness,
  Aesthetic,
  AerWoman,
  AerMan,
  AerPair,
  AerGroup,
  Man,
  MixedPair,
  MenGroup,
  Other
};
enum class Tint { Plain, Place1, Place2, Place3, NotPerforming, Other };
struct ListPictureMeaning {
  Figure figure;
  Tint tint;
};
ListPictureMeaning listPictureMeaning(int number);

}  // namespace tree
