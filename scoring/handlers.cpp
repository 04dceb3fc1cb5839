// The panel's mouse and key handlers beyond the cells: the strip's popup,
// the row pictures and their popup, the covers that open the first group of
// a section, the arrow keys, the row scrolling, the result tooltip, the
// copies of apparatus pictures, and music per apparatus.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/clicks.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "scoring/music.h"
#include "scoring/navigation.h"
#include "scoring/panel.h"
#include "scoring/rhythmic/store.h"
#include "tree/competitiontree.h"
#include "tree/participantlist.h"

namespace cmd = core::cmd;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace scoring {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

QWidget* mainWidget() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->widget() : nullptr;
}

QTreeWidget* list() {
  core::MainWindow* mw = core::mainWindow();
  return mw ? mw->listView() : nullptr;
}

// Splits a control-array name: "Picture7(3)" becomes {"Picture7", 3}. A name without brackets
// comes back whole with index -1, which is why the handlers test for index >= 0.
std::pair<QString, int> nameIndex(const QString& name) {
  const int open = name.indexOf(QLatin1Char('('));
  if (open < 0 || !name.endsWith(QLatin1Char(')'))) return {name, -1};
  return {name.left(open), name.mid(open + 1, name.size() - open - 2).toInt()};
}

// The covers of judging mode and the labels on them.
constexpr const char* kCovers[] = {"Picture5", "Picture39", "Picture40",
                                   "Label9",   "Label36",   "Label37"};

// The clipboard is cleared first, so copying a null picture leaves it empty instead of holding the
// previous content.
void copyPicture(const QPixmap& pm) {
  QClipboard* cb = QGuiApplication::clipboard();
  cb->clear();
  if (!pm.isNull()) cb->setPixmap(pm);
}

// A picture frame's own picture: the image label inside it, else what it shows.
QPixmap pictureOf(QWidget* w) {
  if (!w) return {};
  if (auto* l = qobject_cast<QLabel*>(w); l && !l->pixmap().isNull()) return l->pixmap();
  if (auto* l = w->findChild<QLabel*>(QStringLiteral("image")); l && !l->pixmap().isNull())
    return l->pixmap();
  // With no pixmap to hand, the widget is rendered as it currently looks.
  return w->grab();
}

}  // namespace

// Joins the parts as shown, without calculating: "5.0", "7.5", "8.1" and penalty "0.3" give
// "5.0+7.5+8.1-0.3". An empty penalty drops the minus sign too.
QString resultTip(const QString& d, const QString& a, const QString& e, const QString& penalty) {
  QString t = d + u("+") + a + u("+") + e;
  if (!penalty.isEmpty()) t += u("-") + penalty;
  return t;
}

// Registers the widgets whose clicks handlerEvent sorts out by object name. A widget added here
// also needs a branch there, and renaming one breaks the link without a compile error.
void ScorePanel::hookHandlers() {
  auto watch = [this](QWidget* w) { platform::takeClicks(w, this); };
  for (int i = 0; i < 6; ++i) watch(Label("Label10")(i));
  for (int i = 0; i <= 17; ++i)
    if (QLabel* l = Label("Label4")(i)) {
      watch(l);
      // Without tracking, Qt sends move events only while a button is held, and the tooltip would
      // not be refreshed on hovering.
      l->setMouseTracking(true);
    }
  for (int c = 0; c < 28; ++c) watch(Label("Label3")(c));
  for (int r = 0; r < 7; ++r) watch(widget(item("Picture7", r)));
  for (const char* n : {"Picture10", "Picture21", "Image4", "Picture25"})
    watch(widget(QString::fromLatin1(n)));
  for (int i = 0; i <= 12; ++i) watch(widget(item("Image5", i)));
  for (int i = 6; i <= 8; ++i) watch(widget(item("Picture28", i)));
  if (QWidget* mw = mainWidget()) {
    // The covers are searched from the main window, not through the panel's own lookup.
    for (const char* n : kCovers) watch(mw->findChild<QWidget*>(QString::fromLatin1(n)));
    if (auto* bar = mw->findChild<QScrollBar*>(QStringLiteral("FlatScrollBar1"))) {
      // One drag can raise both signals. scrollPanel sets a position from the value and does not
      // add to the old one, so a repeated value moves nothing further.
      connect(bar, &QScrollBar::valueChanged, this, [this](int v) { scrollPanel(v); });
      connect(bar, &QScrollBar::sliderMoved, this, [this](int v) { scrollPanel(v); });
    }
  }
  // The panel takes a click's focus, so that the arrow keys reach it.
  picture1_->setFocusPolicy(Qt::ClickFocus);

  // The fitness-test pictures' copy popups.
  mnuPopup9_ = new QMenu(picture1_);
  mnuPopup9_->setObjectName(QStringLiteral("mnuPopup9"));
  mnuPopup9_->addAction(u("Копировать изображение"), this, [this] { mnuCopyAppOFP_Click(); })
      ->setObjectName(QStringLiteral("mnuCopyAppOFP"));
  mnuPopup10_ = new QMenu(picture1_);
  mnuPopup10_->setObjectName(QStringLiteral("mnuPopup10"));
  mnuPopup10_->addAction(u("Копировать изображение"), this, [this] { mnuCopyAppOFP1_Click(); })
      ->setObjectName(QStringLiteral("mnuCopyAppOFP1"));
}

// Dispatches by event type first, then by name and index. True means the event is used up; false
// lets the widget handle it as usual. Clicks act on the release of the button.
bool ScorePanel::handlerEvent(QObject* o, QEvent* e) {
  const QString name = o->objectName();
  const auto [array, index] = nameIndex(name);
  const core::Discipline& d = core::state().discipline;
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    const bool left = me->button() == Qt::LeftButton;
    const bool right = me->button() == Qt::RightButton;
    const QPoint at = me->globalPosition().toPoint();
    if (array == QLatin1String("Label10") && index >= 0) {
      stripRelease(index, me->button(), at);
      return true;
    }
    // Two labels belong to each row, so indexes 6 and 7 both mark row 3. The comparison with the
    // panel's own label keeps out another object that merely bears the same name.
    if (array == QLatin1String("Label4") && left && o == Label("Label4")(index)) {
      MarkIndex = index / 2;
      marker(MarkIndex, d, d.group);
      return true;
    }
    if (array == QLatin1String("Label3") && right) {
      if (core::PopupHost* h = core::popupHost())
        if (QMenu* m = h->popup(20)) m->popup(at);
      return true;
    }
    if (array == QLatin1String("Picture7") && index >= 0 && (left || right)) {
      // Both buttons mark the row; the right one also opens the music popup, so the marker already
      // stands on the row the menu refers to.
      MarkIndex = index;
      marker(index, d, d.group);
      if (right) {
        core::PopupHost* h = core::popupHost();
        if (QAction* beep = h ? h->item(QStringLiteral("mnuBeep")) : nullptr) {
          bool on = core::keys::doBeep.def;
          try {
            on = core::keys::read(core::keys::doBeep);
          } catch (const std::exception&) {
            // A broken setting counts as its default.
          }
          beep->setChecked(on);
        }
        // Set before the popup opens, because QMenu::popup returns at once and the chosen action
        // runs later, reading this index.
        musIndex = index;
        if (QMenu* m = h ? h->popup(7) : nullptr) m->popup(at);
      }
      return true;
    }
    if (name == QLatin1String("Picture10") && left) {
      Command1Click(5);
      return true;
    }
    if ((name == QLatin1String("Picture21") || name == QLatin1String("Image4")) && right) {
      mnuPopup9_->popup(at);
      return true;
    }
    if (name == QLatin1String("Picture25") && right) {
      mnuPopup10_->popup(at);
      return true;
    }
    if (array == QLatin1String("Image5") && index >= 0 && right) {
      // The row is remembered and its first cell focused before the popup appears, so both are in
      // place when an action runs.
      Image5Index = index;
      if (QLineEdit* first = Text("Text28")(gridRowFirstCell(index))) first->setFocus();
      if (core::PopupHost* h = core::popupHost())
        if (QMenu* m = h->popup(14)) m->popup(at);
      return true;
    }
    if (array == QLatin1String("Picture28") && index >= 6 && index <= 8 && left) {
      // The frames 6 to 8 pass the focus to the cells one index higher: Picture28(6) leads to
      // Text20(7).
      if (QLineEdit* t = Text("Text20")(index + 1)) t->setFocus();
      return true;
    }
    for (const char* c : kCovers)
      if (name == QLatin1String(c) && left) {
        SelectFlow();
        return true;
      }
    return false;
  }
  // The arrows move the marker only while the panel itself has the focus, so they keep their usual
  // meaning in a cell. The marker stays within rows 0 to 6 and does not wrap round.
  if (o == picture1_ && e->type() == QEvent::KeyRelease && picture1_->hasFocus()) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Up && MarkIndex > 0) {
      --MarkIndex;
      marker(MarkIndex, d, d.group);
      return true;
    }
    if (key == Qt::Key_Down && MarkIndex < 6) {
      ++MarkIndex;
      marker(MarkIndex, d, d.group);
      return true;
    }
    return false;
  }
  if (array == QLatin1String("Label4") && index >= 0 &&
      (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter ||
       e->type() == QEvent::ToolTip)) {
    auto* l = qobject_cast<QLabel*>(o);
    if (!l) return false;
    // An empty result must also lose the tooltip and cursor left over from an earlier entry.
    if (l->text().isEmpty()) {
      l->setToolTip(QString());
      l->unsetCursor();
      return false;
    }
    l->setCursor(Qt::WhatsThisCursor);
    // Only even labels up to 12 get the breakdown. The D, A and E cells share the label's index
    // while penalties count by row: label 4 reads Text3(4), Text9(4), Text4(4) and Text6(2).
    if (index % 2 == 0 && index <= 12) {
      auto text = [this](const char* a, int i) {
        QLineEdit* t = Text(a)(i);
        return t ? t->text() : QString();
      };
      l->setToolTip(resultTip(text("Text3", index), text("Text9", index), text("Text4", index),
                              text("Text6", index / 2)));
    }
    // The event is passed on, so that on a ToolTip event Qt shows the text just set.
    return false;
  }
  return false;
}

// Places the block from its resting position each time, never from where it stands now, so steps
// do not add up errors. Resting position and scroll value are both in twips and are converted
// after the subtraction.
void ScorePanel::scrollPanel(int value) {
  QWidget* block = widget(QStringLiteral("Picture2(0)"));
  if (!block) return;
  // The all-rows view's resting place, less the scroll.
  const double top = rhythmicRows(true, 0).containerTop - value;
  block->move(block->x(), platform::twips(top));
  // The check boxes and notes are not moved along with the block, so they are set again from its
  // new lower edge, 30 twips higher.
  const int under = block->y() + block->height() - platform::twips(30);
  for (const char* n : {"Check2", "Check3"})
    if (QWidget* w = widget(QString::fromLatin1(n))) w->move(w->x(), under);
  for (int i : {0, 1})
    if (QWidget* w = widget(item("Text19", i))) w->move(w->x(), under - platform::twips(15));
}

void ScorePanel::showRuleNote(int index, bool on) {
  QWidget* note = widget(item("Text19", index));
  if (!note) return;
  if (on) {
    // The line the layout and the scroll keep it on, wherever that is now.
    if (QWidget* c2 = widget(QStringLiteral("Check2")))
      note->move(note->x(), c2->y() - platform::twips(15));
    note->raise();
  }
  // isHidden reports the widget's own state even when a parent is invisible, so the note is
  // switched only if that state really differs.
  if (note->isHidden() == on) note->setVisible(on);
}

// Goes from the selected tree node to the first group of its section. The section key is worked
// out from the node and its parent, all groups are read from the database, and firstGroupOfSection
// picks one. A node without a section key ends the call without a message.
void ScorePanel::SelectFlow() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  if (!n || !core::hasDb()) return;
  const QString section = sectionKey(tree::nodeKey(n), tree::nodeKey(n->parent()));
  if (section.isEmpty()) return;
  std::vector<GroupOfSection> groups;
  try {
    for (const data::Row& r : core::db().select(
             data::Table::FLOWS, data::ofKind(data::Table::FLOWS, QLatin1Char('F')), QString(),
             {fld::FLOW_KEY, fld::FLOW_FULLKEY, fld::FLOW_DATE, fld::FLOW_FULLNAME}))
      groups.push_back({r.text(fld::FLOW_KEY), r.text(fld::FLOW_FULLKEY), r.text(fld::FLOW_DATE),
                        r.text(fld::FLOW_FULLNAME)});
  } catch (const data::DbError& e) {
    core::errorBox(e, mainWidget());
    return;
  }
  const QString first = firstGroupOfSection(groups, section);
  // A group that exists in the database but has no node in the tree is reported in the same way as
  // a section without groups.
  QTreeWidgetItem* node = first.isEmpty() ? nullptr : tree::FindNode(*tv, first);
  if (!node) {
    platform::msgBox(u("В указанном разделе группы не найдены!"), Buttons::Ok, Icon::Exclamation,
                     QString(), mainWidget());
    return;
  }
  // Setting the current item raises no click signal, so the click handler is called by hand. It
  // takes no node as argument, hence the selection comes first.
  tv->setCurrentItem(node);
  mw->tvTreeView_NodeClick();
}

// ---------------------------------------------------------------- the strip

void ScorePanel::stripRelease(int s, Qt::MouseButton button, const QPoint& at) {
  // Any button marks the slot and moves the focus to the row chosen in the combo box; only the
  // right one goes on to the popup. An empty combo box has index -1, which the clamp turns into
  // row 0.
  MarkerSmall(s);
  if (auto* combo = picture1_->findChild<QComboBox*>(QStringLiteral("ImageCombo1")))
    if (QWidget* row = widget(item("Picture7", std::clamp(combo->currentIndex(), 0, 6))))
      row->setFocus();
  if (button != Qt::RightButton) return;
  // The popup's actions run later and find their slot here, so it must be set before the menu
  // opens.
  stripSlot_ = s;
  prepareStripPopup(s);
  mnuPopup8_->popup(at);
}

// Adapts the popup to the clicked slot and the current entry. The actions live on between
// openings, so all are enabled first and then ruled out one by one; otherwise an earlier entry's
// limits would remain.
void ScorePanel::prepareStripPopup(int s) {
  for (QAction* a : changeVid_) a->setEnabled(true);
  for (QAction* a : addVid_) a->setEnabled(true);
  for (QAction* a : {changeMenu_->menuAction(), addMenu_->menuAction(), delVid_})
    a->setEnabled(true);
  const core::MainState& st = core::state();
  // The entry counts as a team through the main state or through its own group flag; either one is
  // enough.
  bool team = st.MAN && st.MAN_CAT > 0;
  if (QTreeWidgetItem* row = list() ? list()->currentItem() : nullptr; row && core::hasDb()) try {
      if (const auto g = core::db().first(data::Table::GIRLS,
                                          data::keyIs(data::Table::GIRLS, row->text(tree::colKey)),
                                          QString(), {fld::GIRL_IS_GROUP}))
        team = team || g->integer(fld::GIRL_IS_GROUP) == 1;
    } catch (const data::DbError&) {
      // Unreadable: the entry counts as one gymnast.
    }
  changeMenu_->setTitle(team ? u("Изменить вид для команды на:")
                             : u("Изменить вид для спортсмена на:"));
  addMenu_->setTitle(team ? u("Добавить вид для команды:") : u("Добавить вид для спортсмена:"));
  delVid_->setText(team ? u("Исключить вид для команды") : u("Исключить вид для спортсмена"));
  // The choice with index 6 is open only to teams or while the state's MAN flag is set.
  if (!team && !st.MAN) {
    changeVid_[6]->setEnabled(false);
    addVid_[6]->setEnabled(false);
  }
  auto shown = [this](int i) {
    QWidget* w = widget(item("Picture11", i));
    return w && !w->isHidden();
  };
  // A visible sixth picture means the strip is full, so nothing can be added. Without a second
  // picture nothing can be removed, which keeps the last one.
  if (shown(5)) addMenu_->menuAction()->setEnabled(false);
  if (!shown(1)) delVid_->setEnabled(false);
  for (int i = 0; i < 6; ++i) {
    if (!shown(i)) continue;
    const int p = widget(item("Picture11", i))->property("code").toInt();
    // A code from 0 to 6 that is already on the strip can be neither added nor chosen again. Code
    // 7, the free choice, is outside this range and may therefore occur more than once.
    if (p >= 0 && p < 7) {
      changeVid_[size_t(p)]->setEnabled(false);
      addVid_[size_t(p)]->setEnabled(false);
    }
  }
  // Changing a free choice into a free choice would do nothing, so that is blocked for the clicked
  // slot alone.
  if (shown(s) && widget(item("Picture11", s))->property("code").toInt() == 7)
    changeVid_[7]->setEnabled(false);
}

// Removes the clicked slot after a question and moves the later ones forward in the stored entry.
// The strip is then rebuilt through FillPicVid, not patched on screen; declining or a database
// error leaves it as it was.
void ScorePanel::mnuDelVid_Click() {
  QWidget* pic = widget(item("Picture11", stripSlot_));
  if (!pic || pic->isHidden() || ShownKey.isEmpty() || !core::hasDb()) return;
  const int code = pic->property("code").toInt();
  const QString name = code == 7 ? QString() : pic->toolTip();
  const QString q =
      code == 7 ? u("Исключить вид 'На выбор'?") : u("Исключить вид '") + name + u("' ?");
  if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), mainWidget()) != Answer::Yes)
    return;
  QStringList fields;
  // fields[0] to fields[5] hold the names of slots 1 to 6, so a strip index can be used here
  // directly.
  for (int s = 1; s <= 6; ++s) fields << rhythmic::slotField(fld::GIRL_V1, s);
  try {
    data::Database& db = core::db();
    const auto g =
        db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, ShownKey), QString(), fields);
    if (!g) return;
    data::FieldValues v;
    // The slots after the removed one close the gap; the last becomes empty.
    for (int s = stripSlot_ + 1; s <= 5; ++s) v.push_back({fields[s - 1], g->value(fields[s])});
    // For strip index 2, fields 2, 3 and 4 take the old values of 3, 4 and 5, and field 5 becomes
    // -1. For index 5 the loop does not run and only this line applies. The values come from the
    // row read beforehand, so the moves cannot overwrite one another.
    v.push_back({fields[5], -1});
    db.update(data::Table::GIRLS, g->id(), v);
  } catch (const data::DbError& e) {
    core::errorBox(e, mainWidget());
    return;
  }
  FillPicVid();
}

// ---------------------------------------------------------------- pictures

void ScorePanel::mnuCopyApp_Click() {
  copyPicture(rowPictures_[size_t(std::clamp(exIndex, 0, 6))]);
}

// Codes 0 to 6 use the row picture of that apparatus; other codes copy what the strip itself
// shows. A missing widget gives code -1 and an empty picture.
void ScorePanel::mnuCopyApp1_Click() {
  QWidget* pic = widget(item("Picture11", stripSlot_));
  const int code = pic ? pic->property("code").toInt() : -1;
  copyPicture(code >= 0 && code < 7 ? rowPictures_[size_t(code)] : pictureOf(pic));
}

void ScorePanel::mnuCopyAppOFP_Click() { copyPicture(pictureOf(widget(QStringLiteral("Image4")))); }

void ScorePanel::mnuCopyAppOFP1_Click() {
  copyPicture(pictureOf(widget(QStringLiteral("Picture25"))));
}

// ---------------------------------------------------------------- music

void ScorePanel::writeMusic(const std::vector<int>& which, const QString& path) {
  QTreeWidgetItem* row = list() ? list()->currentItem() : nullptr;
  if (!row || !core::hasDb()) return;
  const QString key = row->text(tree::colKey);
  try {
    data::Database& db = core::db();
    const auto g = db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key));
    if (!g) return;
    data::FieldValues v;
    // Apparatus count from 0 but the fields from 1: apparatus 3 is stored in slot 4 and shown in
    // column colMusic1 + 3.
    for (int k : which) v.push_back({rhythmic::slotField(fld::GIRL_MUSIC_1, k + 1), path});
    db.update(data::Table::GIRLS, g->id(), v);
  } catch (const data::DbError& e) {
    core::errorBox(e, mainWidget());
    return;
  }
  core::state().tmpKey = key;
  for (int k : which) row->setText(tree::colMusic1 + k, path);
}

// The names are the tooltips of the row pictures; a missing picture leaves an empty name at its
// index.
std::array<QString, 7> ScorePanel::apparatusNames() const {
  std::array<QString, 7> names;
  for (int k = 0; k < 7; ++k)
    if (QWidget* w = widget(item("Picture7", k))) names[size_t(k)] = w->toolTip();
  return names;
}

// Settles the apparatus first, then asks for the file. When called from a row's popup, FromTable
// is set and musIndex already holds that row. Otherwise the artistic discipline uses index 3, if
// its floor is marked, and the remaining ones ask in a dialog.
void ScorePanel::mnuMusicPath_Click() {
  const core::Discipline& d = core::state().discipline;
  const bool apparatus0 = d.is(core::Sport::OFP) || d.is(core::Sport::EST);
  if (!FromTable && !apparatus0) {
    if (d.is(core::Sport::ART)) {
      if (d.ART_MAN || !artisticFloorMarked()) {
        platform::msgBox(kOnlyFloorMusic(), Buttons::Ok, Icon::Information, QString(),
                         mainWidget());
        return;
      }
      musIndex = 3;
    } else {
      const auto k =
          frmApparatus::choose(musicChoices(false, apparatusNames(), {}), false, mainWidget());
      ApparatusOK = k.has_value();
      if (!k) return;
      musIndex = *k;
    }
  }
  // Fitness-test and EST disciplines keep their music at index 0, whatever row was clicked.
  if (apparatus0) musIndex = 0;
  if (musIndex < 0 || musIndex > 6) return;
  const QString path =
      platform::openFileName(mainWidget(), QStringLiteral("Open file"),
                             QCoreApplication::applicationDirPath(), musicFilter());
  // A cancelled file dialog returns an empty path. Going on would erase the stored music, because
  // writeMusic treats an empty path as a removal.
  if (path.isEmpty()) return;
  writeMusic({musIndex}, path);
  if (QWidget* w = widget(QStringLiteral("Picture10"))) w->show();
}

// Mirrors the choice of a path, but offers a dialog only if the list row has some music. The paths
// are taken from the list columns, which writeMusic keeps up to date.
void ScorePanel::mnuDelMusic_Click() {
  QTreeWidgetItem* row = list() ? list()->currentItem() : nullptr;
  if (!row) return;
  const core::Discipline& d = core::state().discipline;
  const bool apparatus0 = d.is(core::Sport::OFP) || d.is(core::Sport::EST);
  if (!FromTable) {
    std::array<QString, 7> paths;
    int n = 0;
    for (int k = 0; k < 7; ++k) {
      paths[size_t(k)] = row->text(tree::colMusic1 + k);
      if (!paths[size_t(k)].isEmpty()) ++n;
    }
    if (apparatus0) {
      musIndex = 0;
    } else if (n == 0) {
      platform::msgBox(u("Для данного вида музыка не выбрана!"), Buttons::Ok, Icon::Exclamation,
                       QString(), mainWidget());
      return;
    } else if (d.is(core::Sport::ART)) {
      musIndex = d.ART_MAN ? 0 : 3;
    } else {
      // The flag is raised only while the dialog is open and is lowered before the answer is
      // looked at, so cancelling cannot leave it set.
      toDelMisic = true;
      const auto k =
          frmApparatus::choose(musicChoices(true, apparatusNames(), paths), true, mainWidget());
      toDelMisic = false;
      ApparatusOK = k.has_value();
      if (!k) return;
      musIndex = *k;
    }
  }
  // Index 7 is no apparatus but stands for all of them: every slot from 0 to 6 is cleared in one
  // update.
  if (musIndex == 7)
    writeMusic({0, 1, 2, 3, 4, 5, 6}, QString());
  else if (musIndex >= 0 && musIndex < 7)
    writeMusic({musIndex}, QString());
  if (QWidget* w = widget(QStringLiteral("Picture10"))) w->hide();
}

void ScorePanel::mnuMusicPath1_Click() {
  // The flag tells the shared method to keep the musIndex set by the right click. The file dialog
  // finishes within the call, so the flag can be lowered straight afterwards.
  FromTable = true;
  mnuMusicPath_Click();
  FromTable = false;
}

void ScorePanel::mnuDelMusic1_Click() {
  QWidget* music = widget(QStringLiteral("Picture10"));
  // Picture10 serves as the sign that music is present; while it is hidden there is nothing to
  // delete and no question is asked.
  if (!music || music->isHidden()) {
    platform::msgBox(u("Для данного вида музыка не выбрана!"), Buttons::Ok, Icon::Exclamation,
                     QString(), mainWidget());
    return;
  }
  QWidget* pic = widget(item("Picture7", std::clamp(exIndex, 0, 6)));
  if (platform::msgBox(
          u("Удалить музыку для вида \"") + (pic ? pic->toolTip() : QString()) + u("\" ?"),
          Buttons::OkCancel, Icon::Question, QString(), mainWidget()) != Answer::Ok)
    return;
  // The question has been answered by now, and FromTable makes the shared method skip its own
  // dialog.
  FromTable = true;
  mnuDelMusic_Click();
  FromTable = false;
}

// Wraps the panel's methods as commands. The integer argument is ignored, and the panel is looked
// up at each call, so the commands can be registered before one exists.
void registerHandlerCommands(core::Commands& commands) {
  auto panel = [](void (ScorePanel::*fn)()) {
    return [fn](int) {
      if (ScorePanel* p = ScorePanel::get()) (p->*fn)();
    };
  };
  commands.set(cmd::frmMain_mnuMusicPath_Click, panel(&ScorePanel::mnuMusicPath_Click));
  commands.set(cmd::frmMain_mnuDelMusic_Click, panel(&ScorePanel::mnuDelMusic_Click));
  commands.set(cmd::frmMain_mnuMusicPath1_Click, panel(&ScorePanel::mnuMusicPath1_Click));
  commands.set(cmd::frmMain_mnuDelMusic1_Click, panel(&ScorePanel::mnuDelMusic1_Click));
  commands.set(cmd::frmMain_mnuCopyApp_Click, panel(&ScorePanel::mnuCopyApp_Click));
}

}  // namespace scoring
