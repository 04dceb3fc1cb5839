// The builder's commands that open the list import and the athlete card.
#include "groups/frmlist.h"
#include "groups/import/frmlistgirl.h"
#include "groups/import/frmopenfile.h"

namespace groups {

void frmList::LoadList() {
  LoadOK = false;
  {
    frmOpenFile w(this);
    w.exec();
  }
  if (LoadOK) {
    SaveDone = false;
    MixDone = false;
  }
  CalcLabels();
}

void frmList::openListGirl(bool add) {
  // Editing needs a row to edit.
  if (!add && (list().empty() || selectedRow() < 0)) return;
  AddListGirl = add;
  const int before = list().count();
  bool saved = false;
  {
    frmListGirl card(this);
    card.exec();
    saved = card.saved();
  }
  if (saved || list().count() != before) SaveDone = false;
}

}  // namespace groups
