#pragma once

#include <QtCore/qnamespace.h>

// Item data roles of every tree, list and list-box item the windows fill:
// one enum, so that no two meanings share a number on one item.
namespace core {

enum ItemRole : int {
  // Tree nodes (column 0): the node key and the plain caption (the tag).
  kNodeKeyRole = Qt::UserRole,
  kNodeTagRole,
  // Tree nodes: the numbers of their pictures, kept so the picture size can
  // change later.
  kPictureRole,
  kSelectedPictureRole,
  // Tree nodes: a day's number (DATE_N), by which days keep their order
  // under the competition; -1 on other nodes.
  kOrderRole,
  // Participant list rows (column 0): the picture number (0 none).
  kListPictureRole,
  // Participant list rows: the check state last written for the row, so a
  // change of any other data of the row is not taken for a tick.
  kCheckedRole,
  // Items of the column settings list: the list column they stand for.
  kColumnRole,
  // Tree nodes: the full key the node was built with.
  kFullKeyRole,
};

}  // namespace core
