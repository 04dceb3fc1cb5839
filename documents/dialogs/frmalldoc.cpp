/*
 * Builds the window that starts a competition's documents from one place and keeps it usable
 * between commands. showAllDocs creates it, FillCombo turns the key selected in the main tree into
 * event, day and group keys and loads the two lists, and showModal waits until the window is
 * closed. A document button first selects its chosen day or group in the main tree where it has a
 * list, then runs its command. Combo positions are used as indexes into lists_, so the two must be
 * filled together and in the same order.
 */
#include "documents/dialogs/frmalldoc.h"

#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/grouptitle.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "documents/blanks/blanks.h"
#include "platform/twips.h"

namespace documents {

// The last letter of a key gives the node's level, and each case climbs a fixed number of parents
// from there. A key ending in F is itself the group, its parent the day and its grandparent the
// event. An empty key or an unknown letter leaves the result empty, which FillCombo takes as
// nothing to show.
AllDocKeys allDocKeysOf(const QString& nodeKey,
                        const std::function<QString(const QString&)>& parentOf) {
  AllDocKeys k;
  // back() below needs a non-empty string.
  if (nodeKey.isEmpty()) return k;
  const auto up = [&](int levels) {
    QString key = nodeKey;
    // Stops at the first empty key, so a node with too few ancestors yields an empty key and
    // parentOf is not asked about nothing.
    for (int i = 0; i < levels && !key.isEmpty(); ++i) key = parentOf(key);
    return key;
  };
  switch (nodeKey.back().unicode()) {
    case 'R': k.event = nodeKey; break;
    case 'D':
      k.event = up(1);
      k.day = nodeKey;
      break;
    // A results section: its event, with no day.
    case 'V': k.event = up(1); break;
    // Two levels below the event like a flow, but it names no group, so the group list falls back
    // to its first entry.
    case 'B':
      k.event = up(2);
      k.day = up(1);
      break;
    case 'F':
      k.event = up(2);
      k.day = up(1);
      k.group = nodeKey;
      break;
    // A schedule item inside a group sits where a flow does.
    case 'S':
    case 'K':
      k.event = up(3);
      k.day = up(2);
      k.group = up(1);
      break;
    default: break;
  }
  return k;
}

AllDocLists readAllDocLists(data::Database& db, const AllDocKeys& keys) {
  AllDocLists l;
  // A missing event row leaves the name empty; the lists are still read.
  if (auto ev = db.first(data::Table::EVENTS, data::Where::eq(fld::EVENT_KEY, keys.event)))
    l.eventName = ev->text(fld::EVENT_NAME);

  data::Cursor flows = db.cursor(
      data::Table::FLOWS,
      data::Where::keyPrefix(fld::FLOW_FULLKEY, keys.event) &&
          data::Where::kindIs(fld::FLOW_KEY, u'F'),
      QStringLiteral("FLOW_AGE_FROM DESC, FLOW_ID"),
      {QString::fromLatin1(fld::FLOW_KEY), QString::fromLatin1(fld::FLOW_FULLKEY),
       QString::fromLatin1(fld::FLOW_FULLNAME), QString::fromLatin1(fld::FLOW_ART_AGE_NUMBER)});
  while (flows.next()) {
    // Mixed artistic classes get no summary protocol here.
    const QString artAge = flows.text(fld::FLOW_ART_AGE_NUMBER);
    // The empty test comes first because toInt would turn an empty text into 0 and pass that on as
    // a real number.
    if (!artAge.isEmpty() && core::isMixedArtGroup(artAge.toInt())) continue;
    // The full name starts with the times and "Группа: " (20 characters).
    l.groups.push_back({flows.text(fld::FLOW_KEY), flows.text(fld::FLOW_FULLKEY),
                        core::groupTitle(flows.text(fld::FLOW_FULLNAME))});
  }
  // Sorted by DATE_NAME although the combo shows DATE_VALUE.
  data::Cursor days =
      db.cursor(data::Table::DATES,
                data::Where::keyPrefix(fld::DATE_FULLKEY, keys.event) &&
                    data::Where::kindIs(fld::DATE_KEY, u'D'),
                QString::fromLatin1(fld::DATE_NAME),
                {QString::fromLatin1(fld::DATE_KEY), QString::fromLatin1(fld::DATE_FULLKEY),
                 QString::fromLatin1(fld::DATE_VALUE)});
  while (days.next())
    l.days.push_back(
        {days.text(fld::DATE_KEY), days.text(fld::DATE_FULLKEY), days.text(fld::DATE_VALUE)});

  // An empty list gives -1, which a combo box takes as no selection, and an unknown key gives the
  // first entry. With keys A and B, asking for B gives 1 and for C gives 0. A mixed artistic group
  // skipped above therefore ends up on the first group listed.
  const auto pick = [](const std::vector<AllDocChoice>& items, const QString& key) {
    if (items.empty()) return -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].key == key) return int(i);
    return 0;
  };
  l.groupSelected = pick(l.groups, keys.group);
  l.daySelected = pick(l.days, keys.day);
  return l;
}

namespace {

// A bold inner frame, or (with a name) one of the two blue outer frames.
QGroupBox* frame(QWidget* parent, const QString& caption, int l, int t, int w, int h,
                 const QString& name = QString()) {
  const bool bold = name.isEmpty();
  using platform::twips;
  auto* f = new QGroupBox(caption, parent);
  f->setGeometry(twips(l), twips(t), twips(w), twips(h));
  if (bold) {
    QFont font = f->font();
    font.setBold(true);
    f->setFont(font);
  } else {
    // By name, so the bold frames inside keep the plain text colour.
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QGroupBox#%1 { color: #0000C0; }").arg(f->objectName()));
  }
  return f;
}

}  // namespace

frmAllDoc::frmAllDoc(QWidget* parent) : QDialog(parent) {
  using platform::twips;
  setObjectName(QStringLiteral("frmAllDoc"));
  setWindowTitle(QStringLiteral("Документы"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                 Qt::WindowTitleHint);
  QFont f(QStringLiteral("Arial Unicode MS"));
  f.setPointSizeF(8.25);
  setFont(f);
  setFixedSize(twips(7305), twips(6045));

  QGroupBox* frame1 =
      frame(this, QStringLiteral("Соревнование"), 60, 60, 7155, 1215, QStringLiteral("Frame1"));
  Label1 = new QLabel(frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(twips(120), twips(300), twips(6855), twips(675));
  Label1->setFrameShape(QFrame::Box);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setStyleSheet(QStringLiteral("color: #000040;"));

  QGroupBox* frame2 =
      frame(this, QStringLiteral("Документы"), 60, 1380, 7155, 4095, QStringLiteral("Frame2"));
  struct Place {
    // Used in the button's object name and passed to Command2_Click and commandOf, so the three
    // must agree.
    int index;
    const char* caption;
    int l, t, w, h;
    bool combo;  // the frame holds a list above its button
  };
  const Place places[] = {
      {0, "Программа соревнования", 120, 240, 3435, 795, false},
      {1, "Список участников", 3600, 240, 3435, 795, false},
      {2, "Стартовый протокол", 120, 1080, 3435, 1215, true},
      {3, "Итоговый протокол", 3600, 1080, 3435, 1215, true},
      {7, "Общая информация", 120, 2340, 3435, 795, false},
      {6, "Судейская бригада", 3600, 2340, 3435, 795, false},
      {10, "Бланки судей и секретарей", 120, 3180, 6915, 795, false},
  };
  for (const Place& p : places) {
    const QString caption = QString::fromUtf8(p.caption);
    QGroupBox* fr =
        frame(frame2, p.index == 10 ? QStringLiteral("Бланки") : caption, p.l, p.t, p.w, p.h);
    auto* b = new QPushButton(caption, fr);
    b->setObjectName(QStringLiteral("Command2_%1").arg(p.index));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // a document.
    b->setAutoDefault(false);
    // The frame around the button is bold and its children inherit that font, so bold is taken off
    // here; the combo gets the same plain font.
    QFont plain = b->font();
    plain.setBold(false);
    b->setFont(plain);
    if (p.combo) {
      // Button 2 gets Combo1[0], which holds the days, and button 3 gets Combo1[1], which holds
      // the groups.
      const int n = p.index == 2 ? 0 : 1;
      Combo1[size_t(n)] = new QComboBox(fr);
      Combo1[size_t(n)]->setObjectName(QStringLiteral("Combo1_%1").arg(n));
      Combo1[size_t(n)]->setGeometry(twips(180), twips(240), twips(3135), twips(345));
      Combo1[size_t(n)]->setFont(plain);
      b->setGeometry(twips(120), twips(660), twips(3195), twips(375));
    } else if (p.index == 10) {
      b->setGeometry(twips(150), twips(270), twips(6645), twips(375));
    } else {
      b->setGeometry(twips(120), twips(240), twips(3195), twips(375));
    }
    // The index is captured by value, since p is gone by the time the button is clicked.
    connect(b, &QPushButton::clicked, this, [this, i = p.index] { Command2_Click(i); });
    buttons_.emplace_back(p.index, b);
  }

  auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
  close->setObjectName(QStringLiteral("Command1"));
  close->setGeometry(twips(2940), twips(5550), twips(1335), twips(435));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  enableButtons();
}

// The indexes have gaps, so this searches the pairs; a number without a button, such as 4, gives
// null.
QPushButton* frmAllDoc::button(int index) const {
  for (const auto& [i, b] : buttons_)
    if (i == index) return b;
  return nullptr;
}

QString frmAllDoc::commandOf(int index) {
  switch (index) {
    case 0: return QString::fromLatin1(core::cmd::EventProg);
    case 1: return QString::fromLatin1(core::cmd::ListOfGirls);
    case 2: return QString::fromLatin1(core::cmd::StartProt);
    case 3: return QString::fromLatin1(core::cmd::SvodProt);
    case 6: return QString::fromLatin1(core::cmd::JudgesTeam);
    case 7: return QString::fromLatin1(core::cmd::EventInfo);
    default: return QString();
  }
}

void frmAllDoc::enableButtons() {
  for (const auto& [i, b] : buttons_) {
    const QString c = commandOf(i);
    // An empty name means the button does not depend on a registered command. That keeps button 10
    // enabled, as Command2_Click opens its dialog directly.
    b->setEnabled(c.isEmpty() || core::commands().has(c));
  }
}

// Returns false, before touching the lists, when there is no main window, tree, database or event
// for the selected node; showAllDocs then shows nothing.
bool frmAllDoc::FillCombo() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  if (!tv || !core::hasDb()) return false;
  const QString selected = mw->SelectedKey();
  // Walks the tree from its start on each call. A top-level node or an unknown key gives an empty
  // string, which ends the climb in allDocKeysOf.
  const auto parentOf = [tv](const QString& key) {
    for (QTreeWidgetItemIterator it(tv); *it; ++it)
      if ((*it)->data(0, core::kNodeKeyRole).toString() == key)
        return (*it)->parent() ? (*it)->parent()->data(0, core::kNodeKeyRole).toString()
                               : QString();
    return QString();
  };
  const AllDocKeys keys = allDocKeysOf(selected, parentOf);
  if (keys.event.isEmpty()) return false;
  lists_ = readAllDocLists(core::db(), keys);
  Label1->setText(lists_.eventName);
  Combo1[0]->clear();
  for (const AllDocChoice& d : lists_.days) Combo1[0]->addItem(d.text);
  Combo1[0]->setCurrentIndex(lists_.daySelected);
  Combo1[1]->clear();
  for (const AllDocChoice& g : lists_.groups) Combo1[1]->addItem(g.text);
  Combo1[1]->setCurrentIndex(lists_.groupSelected);
  // Repeated after the constructor's call, so commands registered in between are taken into
  // account.
  enableButtons();
  return true;
}

void frmAllDoc::showModal() {
  setWindowModality(Qt::ApplicationModal);
  show();
  // A loop of its own replaces exec() because Command2_Click hides the window. Hiding would end
  // exec(), whereas finished is not emitted by hide(), so this loop runs on until the dialog is
  // really closed.
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  loop.exec();
}

void frmAllDoc::Command2_Click(int index) {
  core::MainWindow* mw = core::mainWindow();
  // Step aside: modeless and behind the command's own windows.
  const bool wasVisible = isVisible();
  // Qt ignores a change of modality on a visible window until it has been hidden and shown again,
  // hence the order hide, set, show here and at the end.
  hide();
  setWindowModality(Qt::NonModal);
  if (wasVisible) {
    show();
    lower();
  }
  // The dialog may be destroyed while a command runs its own windows. The pointer then turns null,
  // and the check after the try block returns before a member is touched.
  QPointer<frmAllDoc> self(this);
  try {
    const auto selectAndClick = [&](const std::vector<AllDocChoice>& items, QComboBox* combo) {
      const int i = combo->currentIndex();
      // An empty list leaves the combo at -1; the tree selection then stays as it is and the
      // command still runs.
      if (!mw || i < 0 || size_t(i) >= items.size()) return;
      // Selecting must not click by itself: the click runs once, below.
      bool& lock = core::state().NodeClickLock;
      // The earlier value is put back instead of false, so a lock already held by a caller stays
      // held.
      const bool was = lock;
      lock = true;
      const bool found = mw->SelectNode(items[size_t(i)].key);
      lock = was;
      if (found) mw->tvTreeView_NodeClick();
    };
    if (index == 10) {
      frmDblank blanks(mw ? mw->widget() : nullptr);
      blanks.exec();
    } else {
      // Buttons other than 2 and 3 run with the tree selection as it stands.
      if (index == 2) selectAndClick(lists_.days, Combo1[0]);
      if (index == 3) selectAndClick(lists_.groups, Combo1[1]);
      core::commands().run(commandOf(index));
    }
  } catch (...) {
    // The commands report their own failures; the window stays usable.
  }
  if (!self) return;
  if (wasVisible) {
    hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    // lower() had put the window behind the others, so it is brought back to the front and given
    // the focus.
    raise();
    activateWindow();
  } else {
    setWindowModality(Qt::ApplicationModal);
  }
}

void showAllDocs() {
  core::MainWindow* mw = core::mainWindow();
  // The window can live on the stack because showModal does not return until it has finished.
  frmAllDoc w(mw ? mw->widget() : nullptr);
  if (w.FillCombo()) w.showModal();
}

}  // namespace documents
