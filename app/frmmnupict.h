#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <vector>

#include "core/popuphost.h"

class QMenu;
class QAction;

namespace app {

// One item of a popup: its name, caption, picture (-1: none) and the
// procedure it forwards to. `quiet`: errors of the procedure end the
// command silently (the document commands).
struct PopupItemDef {
  const char* name;  // nullptr: separator (named by sepName)
  const char* caption;
  int picture;
  const char* target;
  int arg = 0;
  bool quiet = false;
  const char* sepName = nullptr;
};

// Every popup menu with its items, in menu order (mnuPopup1 first).
const std::vector<std::vector<PopupItemDef>>& popupTable();

// The popup host. Never shown: it owns the popups, their pictures and the
// apparatus pictures, and forwards each chosen item to its procedure.
class frmMnuPict : public QWidget, public core::PopupHost {
  Q_OBJECT
 public:
  frmMnuPict();
  ~frmMnuPict() override;

  QMenu* popup(int n) override;
  QAction* item(const QString& name) override;
  const QPixmap* Picture7(int index) const override;
  void Form_Load() override;

  // Runs the item's forwarding handler, as choosing it does.
  void choose(const QString& name);

 private:
  void onAboutToShow(QMenu* m);
  void onAboutToHide(QMenu* m);

  std::vector<QMenu*> popups_;
  QHash<QString, QAction*> items_;
  QHash<QAction*, const PopupItemDef*> defs_;
  std::vector<QPixmap> pictures_;  // Picture7(7..34)
  // Items disabled while their popup shows because nothing handles them yet.
  QHash<QMenu*, std::vector<QAction*>> parked_;
};

}  // namespace app
