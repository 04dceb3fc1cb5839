#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/context.h"
#include "core/discipline.h"

namespace data {
class Row;
}

namespace participants {

// What the main window brings up to date after entries of a group were
// added, moved, deleted or marked: the captions and the schedule through the
// context's hooks, the start numbers ("CalcNumbers", on the selected node's
// group) and the places ("CalcPosition", on the group named by FlowKey) by
// command name, the rotation itself.
class Refresh {
 public:
  struct Group {
    QString key;
    QString fullKey;
    int vert = 0;
    bool mixed = false;  // a mixed artistic group keeps its places
    core::Discipline discipline;
  };
  static Group groupOf(const data::Row& flow);

  explicit Refresh(core::Context& c) : c_(c) {}

  // After a paste into `target`; `source` when a cut took entries out of
  // another group. The rows of `select` end up selected in the list.
  void afterPaste(const Group& target, const std::optional<Group>& source,
                  const QStringList& select);
  // After entries of `group` were deleted or marked.
  void afterDelete(const Group& group);
  // After an operation whose changes were rolled back: the tree and the
  // list of the node `nodeKey` show what the file holds again.
  void afterFailure(const QString& nodeKey);

 private:
  void numbers();
  void places(const Group& g);
  void rotation(const Group& g);
  // Runs `fn` while the group's node is the tree's selection (selected by
  // code, without the node selection handling), then selects the node that
  // was selected before.
  template <class Fn>
  void onGroup(const Group& g, Fn fn);

  core::Context& c_;
};

}  // namespace participants
