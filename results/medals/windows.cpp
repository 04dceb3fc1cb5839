/*
 * Shows the medal table and the regional statistics as two dialogs on one shared base. Each counts
 * the event chosen in the competition tree into an upper list of values, and the lower list shows
 * the people behind the selected value. Ticking a person writes the medal flag to the database,
 * then the event is loaded and counted again while the lower list stays in place. A derived
 * constructor makes its own panels first, then calls build, setupList and open in that order.
 * Three flags, Loading, Refill and filling_, keep the widgets' signals and the fills from setting
 * each other off.
 */
#include "results/medals/windows.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/app.h"
#include "core/mainwindow.h"
#include "core/painter.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/text.h"
#include "documents/frame/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "results/medals/sheets.h"
#include "tree/competitiontree.h"

namespace results::medals {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using platform::S;

// The open window of each kind, set by its constructor and cleared by its destructor. The rename
// commands find their window through these.
frmMedals* g_medals = nullptr;
frmRegions* g_regions = nullptr;

// Rows order themselves by the text of the list's sort column.
class Item : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Numbers are compared as text too, where "10" comes before "9". That is why the lists carry
  // hidden zero-padded copies, "0009" and "0010", for their number columns.
  bool operator<(const QTreeWidgetItem& o) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return data::textLess(text(c), o.text(c));
  }
};

QIcon medalIcon(int place) {
  static const QColor colours[] = {QColor(0xE6, 0xB8, 0x00), QColor(0xB0, 0xB4, 0xBA),
                                   QColor(0xB8, 0x73, 0x33)};
  // Places outside 1 to 3 take the nearest colour, so the index stays within the table: place 0 is
  // drawn as gold, place 5 as bronze.
  const QColor c = colours[std::clamp(place, 1, 3) - 1];
  return core::paint::icon([c](QPainter& p) {
    core::paint::ellipse(p, QRectF(3, 5, 10, 10), c, c.darker(150), 1);
    core::paint::line(p, {5, 1}, {7, 6}, QColor(0x2E, 0x5C, 0xB8), 1.6);
    core::paint::line(p, {11, 1}, {9, 6}, QColor(0xC0, 0x30, 0x30), 1.6);
  });
}

// A zero shows as an empty cell, so only real medals stand out in the lists.
QString count(int n) { return n > 0 ? QString::number(n) : QString(); }

QLineEdit* box(int chars = 6) {
  auto* e = new QLineEdit;
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignCenter);
  // Wide enough for the given number of digits, with 16 pixels left over for the frame and
  // margins.
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 16);
  return e;
}

QGroupBox* framed(const QString& caption, QWidget* w, const char* name) {
  auto* g = new QGroupBox(caption);
  g->setObjectName(QString::fromLatin1(name));
  auto* l = new QHBoxLayout(g);
  l->setContentsMargins(4, 0, 4, 2);
  l->addWidget(w);
  return g;
}

QString eventKeyOfSelection() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  // Whatever node is selected, the climb to its topmost parent gives the event. Without a main
  // window, a tree or a selection the key comes back empty.
  const QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  while (n && n->parent()) n = n->parent();
  return n ? tree::nodeKey(n) : QString();
}

// Keeps the shown columns in the proportions of their design widths across
// the list's width: the design widths add up to more than the window, which
// would leave the last columns out of sight.
class ColumnFit : public QObject {
 public:
  // The list is the parent and deletes this object with itself, so the bare pointer lv_ stays
  // valid.
  ColumnFit(QTreeWidget* lv, std::vector<int> twips)
      : QObject(lv), lv_(lv), twips_(std::move(twips)) {
    lv->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) fit();
    // False lets the viewport handle the resize itself as well.
    return false;
  }

 private:
  void fit() {
    const int width = lv_->viewport()->width();
    long sum = 0;
    for (int t : twips_) sum += t;
    // The sum is divided by below, and a list whose columns are all hidden has a sum of zero.
    if (width <= 0 || sum <= 0) return;
    int used = 0, last = -1;
    for (int c = 0; c < int(twips_.size()); ++c) {
      // A design width of zero marks a hidden column, which gets no share of the space.
      if (twips_[size_t(c)] == 0) continue;
      // With the medal table's widths, 7408 and five times 2540, the sum is 20108. A list 1000
      // pixels wide gives the first column 368 and the others 126 each, 998 in all.
      const int w = int(long(width) * twips_[size_t(c)] / sum);
      lv_->setColumnWidth(c, w);
      used += w;
      last = c;
    }
    // Rounding down leaves a few pixels over, 2 in that example, and the last sized column takes
    // them. Last means the highest column number, which after moveSection need not be the
    // rightmost on screen.
    if (last >= 0) lv_->setColumnWidth(last, lv_->columnWidth(last) + width - used);
  }
  QTreeWidget* lv_;
  std::vector<int> twips_;
};

void setupList(QTreeWidget* lv, const QStringList& captions, const std::vector<int>& twips) {
  lv->setRootIsDecorated(false);
  lv->setUniformRowHeights(true);
  lv->setAlternatingRowColors(true);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setColumnCount(int(captions.size()));
  lv->setHeaderLabels(captions);
  lv->header()->setSectionsClickable(true);
  lv->header()->setSortIndicatorShown(false);
  for (int c = 0; c < int(twips.size()); ++c) {
    // Hidden columns hold data the window needs, such as sort copies and keys. They keep their
    // column numbers, so code addressing cells by number is not affected by hiding.
    if (twips[size_t(c)] == 0)
      lv->setColumnHidden(c, true);
    else
      lv->setColumnWidth(c, platform::twips(twips[size_t(c)]));
  }
  new ColumnFit(lv, twips);
}

// Rebuilds the person from the cell texts, with city, club and coach expected side by side from
// cityCol on. The writes find their entries by these five texts, so showing any of them shortened
// or reformatted would make the match fail.
Person personOfRow(const QTreeWidgetItem* r, int cityCol) {
  return {r->text(0), r->text(1), r->text(cityCol), r->text(cityCol + 1), r->text(cityCol + 2)};
}

// Progress of an export on the window's own bar and on the please-wait window.
struct BarProgress {
  QProgressBar* bar;
  documents::Progress& p;
  void range(int n) {
    // A range from 0 to 0 would turn a QProgressBar into a busy indicator, hence at least 1.
    bar->setRange(0, std::max(n, 1));
    bar->setValue(0);
    bar->show();
    p.setRange(n);
  }
  void step(int k) {
    bar->setValue(k);
    p.setStep(k);
  }
};

// The export both windows share: refused while the upper list is empty,
// the question whether the rows' people go with it, then the sheet left
// open unsaved.
void exportSheet(StatsWindow& w, const QString& fileName, const QString& question, bool& withPeople,
                 const std::function<void(office::Workbook&, BarProgress&)>& fill) {
  if (w.ListView1->topLevelItemCount() == 0) {
    platform::msgBox(S("Таблица результатов не заполнена!"), Buttons::Ok, Icon::Exclamation,
                     QString(), &w);
    return;
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = fileName;
  run.progressTitle = S("Выгрузка в Excel");
  run.owner = &w;
  // The answer goes through withPeople into the caller's sheet data, which fill reads later, so
  // the question has to come before the filling. No still exports, only without people, while
  // Cancel returns false.
  run.options = [&] {
    const Answer a =
        platform::msgBox(question, Buttons::YesNoCancel, Icon::Question, QString(), &w);
    if (a == Answer::Cancel) return false;
    withPeople = a == Answer::Yes;
    return true;
  };
  // These callbacks hold references to this call's locals and parameters, so they may be used only
  // while runDocument is running.
  run.fill = [&](office::Workbook& wb, documents::Progress& p) {
    BarProgress bar{w.ProgressBar1, p};
    fill(wb, bar);
  };
  documents::runDocument(run);
  w.ProgressBar1->setValue(0);
  w.ProgressBar1->hide();
}

}  // namespace

// ---------------------------------------------------------------- shared

StatsWindow::StatsWindow(QWidget* parent, const char* name, const char* caption) : QDialog(parent) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(S(caption));
}

StatsWindow::~StatsWindow() = default;

Points StatsWindow::points() const {
  // The boxes stand in the order gold, silver, bronze, the same as the fields of Points.
  return {UpDown1[0]->value(), UpDown1[1]->value(), UpDown1[2]->value()};
}

// Puts the shared window together around the panels the derived class made. Command2 has to exist
// before this call because its buttons are connected here, while the combo box stays empty until
// open fills it. countBelow moves the counters from the toolbar to a line of their own, and
// aboveLower may be null.
void StatsWindow::build(QWidget* countPanel, QWidget* lowerPanel, bool countBelow,
                        QWidget* aboveLower) {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 0, 4, 0);
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(S("Файл"));
  auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  mnuToExctl = file->addAction(icon(QStyle::SP_FileDialogDetailedView), S("Выгрузить в Excel"));
  mnuToExctl->setObjectName(QStringLiteral("mnuToExctl"));
  mnuExit = file->addAction(icon(QStyle::SP_DialogCloseButton), S("Выход"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuToExctl, &QAction::triggered, this, [this] { toExcel(); });
  connect(mnuExit, &QAction::triggered, this, [this] { close(); });
  top->setMenuBar(menu);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tlbExit = Toolbar1->addAction(icon(QStyle::SP_DialogCloseButton), S("Выход"));
  tlbExit->setObjectName(QStringLiteral("tlbExit"));
  tlbExit->setToolTip(S("Выход"));
  tlbExcel = Toolbar1->addAction(icon(QStyle::SP_FileDialogDetailedView), S("Протокол в Excel"));
  tlbExcel->setObjectName(QStringLiteral("tlbExcel"));
  tlbExcel->setToolTip(S("Выгрузить таблицу в Excel (в виде протокола)"));
  connect(tlbExit, &QAction::triggered, this, [this] { close(); });
  connect(tlbExcel, &QAction::triggered, this, [this] {
    try {
      toExcel();
    } catch (const std::exception&) {
      // The toolbar's commands ignore their errors; the export reports its own.
    }
  });
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Toolbar1->addSeparator();
  Toolbar1->addWidget(framed(S("Зачет по:"), Combo1, "Frame1"));
  if (!countBelow) Toolbar1->addWidget(countPanel);
  auto* spacer = new QWidget;
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Toolbar1->addWidget(spacer);
  auto* pts = new QGroupBox(S("Баллы за медаль:"));
  pts->setObjectName(QStringLiteral("FramePoints"));
  auto* pl = new QHBoxLayout(pts);
  pl->setContentsMargins(4, 0, 4, 2);
  for (int i = 0; i < 3; ++i) {
    UpDown1[size_t(i)] = new QSpinBox;
    UpDown1[size_t(i)]->setObjectName(QStringLiteral("UpDown1(%1)").arg(i));
    UpDown1[size_t(i)]->setRange(0, 10);
    auto* pic = new QLabel;
    pic->setPixmap(medalIcon(i + 1).pixmap(16, 16));
    pl->addWidget(pic);
    pl->addWidget(UpDown1[size_t(i)]);
  }
  Toolbar1->addWidget(pts);
  top->addWidget(Toolbar1);
  if (countBelow) top->addWidget(countPanel);

  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView2 = new QTreeWidget;
  ListView2->setObjectName(QStringLiteral("ListView2"));
  auto* split = new QSplitter(Qt::Vertical);
  split->setObjectName(QStringLiteral("picSplitterV"));
  split->setChildrenCollapsible(false);
  ListView1->setMinimumHeight(platform::twips(1170));
  ListView2->setMinimumHeight(platform::twips(1170));
  split->addWidget(ListView1);
  auto* lower = new QWidget;
  auto* ll = new QVBoxLayout(lower);
  ll->setContentsMargins(0, 0, 0, 0);
  if (aboveLower) ll->addWidget(aboveLower);
  ll->addWidget(ListView2, 1);
  ll->addWidget(lowerPanel);
  split->addWidget(lower);
  top->addWidget(split, 1);

  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  top->addWidget(ProgressBar1);
  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  top->addWidget(StatusBar1);

  connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The items of the combo box stand in the order of Key, so the index converts directly. The
    // clamp turns the -1 of an empty box into City.
    Field = Key(std::clamp(i, 0, 2));
    kindChanged();
    refill();
  });
  // A changed medal value refills the whole window, which also reads the event again from the
  // database.
  for (QSpinBox* u : UpDown1) connect(u, &QSpinBox::valueChanged, this, [this] { refill(); });
  connect(ListView1, &QTreeWidget::itemClicked, this, [this] { upperClicked(); });
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { sortUpper(c); });
  connect(ListView2->header(), &QHeaderView::sectionClicked, this, [this](int c) { sortLower(c); });
  connect(ListView2, &QTreeWidget::itemClicked, this, [this] { FindFlow(); });
  // The signal comes for any change to a row, including those made while the list is being filled.
  // Only the check box column counts, and only when filling_ is off, or each new row would be
  // written back as if the user had ticked it.
  connect(ListView2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* r, int c) {
    if (c == 0 && !filling_) ticked(r);
  });
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The row under the pointer becomes current first, since the rename works on the current row.
    // A click on empty space keeps the old selection.
    if (QTreeWidgetItem* r = ListView1->itemAt(at)) ListView1->setCurrentItem(r);
    core::PopupHost* host = core::popupHost();
    QMenu* m = host ? host->popup(objectName() == QLatin1String("frmMedals") ? 15 : 16) : nullptr;
    if (m) m->exec(ListView1->viewport()->mapToGlobal(at));
  });
  // The first button ticks everybody, the second clears all the ticks.
  for (int i = 0; i < 2; ++i)
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { tickAll(i == 0); });
  resize(platform::twips(15000), platform::twips(9000));
}

void StatsWindow::open() {
  EventKey = eventKeyOfSelection();
  Texts = eventTexts(core::db(), EventKey);
  StatusBar1->showMessage(Texts.status());
  // Adding items to the empty combo box and setting the spin boxes both emit change signals that
  // call refill. While Loading is on the fill methods return at once, so the event is loaded one
  // time, by the refill at the end.
  Loading = true;
  Combo1->addItems({S("Город"), S("Клуб"), S("Тренер")});
  Combo1->setCurrentIndex(0);
  namespace set = platform::settings;
  const int defs[] = {3, 2, 1};
  const char* keys[] = {core::keys::GoldBall, core::keys::SilverBall, core::keys::BronzeBall};
  for (int i = 0; i < 3; ++i) {
    int v = defs[i];
    try {
      // Each value has its own try, so one broken setting does not cost the other two.
      v = set::readInt(keys[i], defs[i]);
    } catch (const platform::SettingsError&) {
      // A broken stored value: the default.
    }
    // A stored value beyond the range of the spin box is brought back into 0 to 10, so 25 becomes
    // 10.
    UpDown1[size_t(i)]->setValue(std::clamp(v, 0, 10));
  }
  Loading = false;
  Field = Key::City;
  refill();
}

// QDialog comes through here when the window closes, whichever button or menu item started it, so
// this is where the medal values are stored. Both windows share the same three settings.
void StatsWindow::done(int r) {
  namespace set = platform::settings;
  set::writeInt(core::keys::GoldBall, UpDown1[0]->value());
  set::writeInt(core::keys::SilverBall, UpDown1[1]->value());
  set::writeInt(core::keys::BronzeBall, UpDown1[2]->value());
  QDialog::done(r);
}

// Turns the shown text back into the value to count by, with the placeholder row becoming an empty
// string. No selection gives an empty string as well, so a caller that must tell the two apart has
// to check the current row itself.
QString StatsWindow::selectedValue() const {
  const QTreeWidgetItem* r = ListView1->currentItem();
  if (!r) return QString();
  return r->text(0) == unfilledText() ? QString() : r->text(0);
}

void StatsWindow::resortUpper() {
  ListView1->sortItems(upperSort_, upperDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}
void StatsWindow::resortLower() {
  // Keeps the list's own signals from reaching the handlers while the rows change places.
  const QSignalBlocker b(ListView2);
  ListView2->sortItems(lowerSort_, lowerDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void StatsWindow::sortUpper(int c) {
  // The clicked column is swapped for the one to sort by, often a hidden copy. A negative answer
  // means a column that does not sort.
  const int s = upperSortOf(c);
  if (s < 0) return;
  // A second click on the same column turns the order round, and another column starts ascending.
  upperDesc_ = s == upperSort_ ? !upperDesc_ : false;
  upperSort_ = s;
  resortUpper();
}

void StatsWindow::sortLower(int c) {
  const int s = lowerSortOf(c);
  lowerDesc_ = s == lowerSort_ ? !lowerDesc_ : false;
  lowerSort_ = s;
  resortLower();
}

void StatsWindow::CountChecked() {
  int on = 0;
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
    on += ListView2->topLevelItem(i)->checkState(0) == Qt::Checked;
  Text2->setText(QString::number(on));
  Text5->setText(QString::number(ListView2->topLevelItemCount()));
}

void StatsWindow::FindFlow() {
  Text3->clear();
  const QTreeWidgetItem* r = ListView2->currentItem();
  if (!r) return;
  // Both windows keep the group's key in hidden column 8 of the lower list. Moving it in one of
  // them would break the lookup here.
  const QString key = r->text(8);
  auto it = Event.groupFullNames.find(key);
  // An entry without a group, or with a key the event does not know, leaves the box cleared.
  if (key.isEmpty() || it == Event.groupFullNames.end()) return;
  Text3->setText(groupOwnName(it->second));
}

void StatsWindow::recountKeeping() {
  // With Refill on, the table fills leave the lower list alone, so the user keeps the scroll
  // position and the row just ticked. The row pointers held by the tick handlers stay valid for
  // the same reason.
  Refill = true;
  // Filling clears the upper list and deletes its items, so the selection is remembered as a row
  // number. With nothing selected it is -1, for which topLevelItem returns null.
  const int at = ListView1->indexOfTopLevelItem(ListView1->currentItem());
  refill();
  if (QTreeWidgetItem* r = ListView1->topLevelItem(at)) ListView1->setCurrentItem(r);
  Refill = false;
  CountChecked();
}

void StatsWindow::ticked(QTreeWidgetItem* row) {
  ListView2->setCurrentItem(row);
  try {
    // By now the check box already shows the new state, and applyTicks reads it from there. After
    // a database error the recount still runs, so the upper table shows what is really stored.
    applyTicks({row});
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  recountKeeping();
}

void StatsWindow::tickAll(bool on) {
  std::vector<QTreeWidgetItem*> rows;
  {
    // Without the blocker each setCheckState would emit itemChanged and start a write and a
    // recount of its own, so 200 rows would mean 200 of each. Blocked, the rows go to applyTicks
    // together.
    const QSignalBlocker b(ListView2);
    for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
      ListView2->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
      rows.push_back(ListView2->topLevelItem(i));
    }
  }
  // applyTicks looks at the first row, so it must not be given an empty list.
  if (rows.empty()) return;
  try {
    applyTicks(rows);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  if (ListView1->topLevelItemCount() == 0) return;
  recountKeeping();
}

void StatsWindow::mnuChangeName_Click() {
  const QTreeWidgetItem* r = ListView1->currentItem();
  if (!r) return;
  const QString shown = r->text(0);
  // For the placeholder row this is empty, which renameValue takes as the entries with no value at
  // all, Null included. The prompt still shows the placeholder text.
  const QString old = selectedValue();
  const auto answer =
      platform::inputBox(S("Изменить ") + shown + S(" на:"), Combo1->currentText(), shown, this);
  // Cancelling and clearing the text both leave the data as it is, so a value cannot be emptied
  // from here.
  if (!answer || answer->isEmpty()) return;
  try {
    renameValue(core::db(), EventKey, Field, old, *answer);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  // A full refill, since the renamed value may have joined an existing row. The selection goes
  // back to the first row.
  refill();
}

// ---------------------------------------------------------------- medal table

frmMedals* frmMedals::current() { return g_medals; }

frmMedals::frmMedals(QWidget* parent) : StatsWindow(parent, "frmMedals", "Медальный зачет") {
  g_medals = this;
  Text4 = box();
  Text4->setObjectName(QStringLiteral("Text4"));
  FrameCount = framed(S("Всего городов"), Text4, "FrameCount");
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Picture2"));
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(0, 2, 0, 2);
  for (int i = 0; i < 2; ++i) {
    Command2[size_t(i)] = new QPushButton;
    Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    Command2[size_t(i)]->setToolTip(i == 0 ? S("Отметить всех") : S("Снять все отметки"));
    Command2[size_t(i)]->setIcon(style()->standardIcon(i == 0 ? QStyle::SP_DialogApplyButton
                                                              : QStyle::SP_DialogResetButton));
    pl->addWidget(Command2[size_t(i)]);
  }
  pl->addWidget(new QLabel(S("В зачете")));
  pl->addSpacing(12);
  pl->addWidget(new QLabel(S("Группа:")));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  platform::showFromStart(Text3);
  pl->addWidget(Text3, 1);
  pl->addWidget(new QLabel(S("В списке всего:")));
  Text5 = box();
  Text5->setObjectName(QStringLiteral("Text5"));
  pl->addWidget(Text5);
  pl->addWidget(new QLabel(S("В зачете:")));
  Text2 = box();
  Text2->setObjectName(QStringLiteral("Text2"));
  pl->addWidget(Text2);
  // The buttons are already in Command2 at this point, as build requires.
  build(FrameCount, panel);
  // Columns 6 to 10 are the hidden sort copies of columns 1 to 5, in the same order. upperSortOf
  // relies on that distance of five.
  setupList(ListView1,
            {S("Город"), S("Золото"), S("Серебро"), S("Бронза"), S("Всего медалей"), S("Баллы"),
             S("GoldSort"), S("SilverSort"), S("BronzeSort"), S("TotalSort"), S("BallSort"),
             S("SortKey")},
            {7408, 2540, 2540, 2540, 2540, 2540, 0, 0, 0, 0, 0, 0});
  setupList(ListView2,
            {S("Участники зачета"), S("Год"), S("Место"), S("Город"), S("Клуб"), S("Тренер"),
             S(fld::ID), S("PosSort"), S("FullKey")},
            {6880, 2646, 2646, 2646, 2646, 2646, 0, 0, 0});
  for (int c = 1; c <= 3; ++c) ListView1->headerItem()->setIcon(c, medalIcon(c));
  // Comes last because it fills the lists, which need their columns, and the text boxes made
  // above.
  open();
}

frmMedals::~frmMedals() {
  // If a later window has taken the pointer over, it is left alone.
  if (g_medals == this) g_medals = nullptr;
}

int frmMedals::upperSortOf(int c) const {
  if (c == 0) return 0;
  // Gold in column 1 sorts by column 6, and the points in column 5 by column 10.
  if (c >= 1 && c <= 5) return c + 5;
  return -1;
}

void frmMedals::kindChanged() {
  ListView1->headerItem()->setText(0, Combo1->currentText());
  static const char* captions[] = {"Всего городов", "Всего клубов", "Всего тренеров"};
  FrameCount->setTitle(S(captions[int(Field)]));
}

void frmMedals::FillMedalTable() {
  if (Loading) return;
  // Cleared before the load, so after a database error the table is empty and does not show old
  // counts.
  ListView1->clear();
  try {
    Event = loadEvent(core::db(), EventKey);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  rows_ = medalTable(Event, Field, points());
  QTreeWidgetItem* first = nullptr;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const MedalRow& m = rows_[i];
    auto* r = new Item(ListView1);
    // Sorting moves the items but not rows_, so each item remembers its own index. The export uses
    // it to get from the list back to the counts.
    r->setData(0, Qt::UserRole, int(i));
    r->setText(0, m.value.isEmpty() ? unfilledText() : m.value);
    const int n[] = {m.gold, m.silver, m.bronze};
    for (int p = 0; p < 3; ++p) {
      r->setText(1 + p, count(n[p]));
      r->setText(6 + p, n[p] > 0 ? sortCopy(n[p]) : QString());
      r->setTextAlignment(1 + p, Qt::AlignCenter);
    }
    r->setText(4, count(m.total()));
    r->setText(9, m.total() > 0 ? sortCopy(m.total()) : S("0000"));
    r->setText(5, count(m.points));
    r->setText(10, m.points > 0 ? sortCopy(m.points) : S("0000"));
    r->setTextAlignment(4, Qt::AlignCenter);
    r->setTextAlignment(5, Qt::AlignCenter);
    // This is the first row as counted, which after sorting need not be the top one on screen.
    if (!first) first = r;
  }
  resortUpper();
  if (first) ListView1->setCurrentItem(first);
  Text4->setText(QString::number(rows_.size()));
  // Selecting a row in code emits no itemClicked, so the lower list has to be filled explicitly.
  if (!Refill) FillWinnersList();
}

void frmMedals::FillWinnersList() {
  if (Loading || ListView1->topLevelItemCount() == 0) return;
  // Stays on until every box has its state, so that setCheckState below is not taken for a tick by
  // the user.
  filling_ = true;
  ListView2->clear();
  const QIcon icons[] = {medalIcon(1), medalIcon(2), medalIcon(3)};
  for (const Winner& w : winners(Event, Field, selectedValue())) {
    auto* r = new Item(ListView2);
    r->setIcon(0, icons[std::clamp(w.place, 1, 3) - 1]);
    // The order must match the captions set in the constructor. Columns 3 to 5 are read back by
    // personOfRow and column 8 by FindFlow.
    const QString cells[] = {w.name,  w.dob, QString::number(w.place), w.city,    w.team,
                             w.coach, w.key, sortCopy(w.place),        w.groupKey};
    for (int c = 0; c < 9; ++c) r->setText(c, cells[c]);
    r->setTextAlignment(1, Qt::AlignCenter);
    r->setTextAlignment(2, Qt::AlignCenter);
    // Winners whose medal does not count are listed too, with an empty box, so they can be ticked
    // again.
    r->setCheckState(0, w.ticked ? Qt::Checked : Qt::Unchecked);
  }
  resortLower();
  if (ListView2->topLevelItemCount() > 0) ListView2->setCurrentItem(ListView2->topLevelItem(0));
  filling_ = false;
  FindFlow();
  CountChecked();
}

void frmMedals::applyTicks(const std::vector<QTreeWidgetItem*>& rows) {
  std::vector<Person> people;
  for (const QTreeWidgetItem* r : rows) people.push_back(personOfRow(r, 3));
  // One state is written for all the rows, so they must agree. That holds for a single row and for
  // tickAll, which sets every box before calling.
  const bool on = rows.front()->checkState(0) == Qt::Checked;
  setMedalInEvent(core::db(), EventKey, Event.resultsSection, people, on);
}

void frmMedals::toExcel() {
  MedalSheet m;
  const auto fill = [this, &m](office::Workbook& wb, BarProgress& bar) {
    m.event = Texts;
    m.keyCaption = ListView1->headerItem()->text(0);
    // Goes through the list and not through rows_, so the sheet follows the order the user sorted
    // the table into.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
      const MedalRow& row =
          rows_[size_t(ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt())];
      m.rows.push_back(row);
      // Pushed together with its row, which keeps winners[i] belonging to rows[i] as the sheet
      // expects.
      if (m.withWinners) m.winners.push_back(winners(Event, Field, row.value));
    }
    m.signers = signers(core::db(), EventKey);
    bar.range(int(m.rows.size()));
    buildMedalSheet(wb.activeSheet(), m, [&](int k) { bar.step(k); });
  };
  exportSheet(*this, S("Медальный зачет"), S("Выводить в таблицу список участников зачета?"),
              m.withWinners, fill);
}

// ---------------------------------------------------------------- regional statistics

frmRegions* frmRegions::current() { return g_regions; }

frmRegions::frmRegions(QWidget* parent)
    : StatsWindow(parent, "frmRegions", "Статистика по Регионам") {
  g_regions = this;
  auto* totals = new QWidget;
  auto* tl = new QHBoxLayout(totals);
  tl->setContentsMargins(0, 0, 0, 0);
  const char* captions[] = {"Регионов всего", "Спортсменов всего", "Золото всего",
                            "Серебро всего",  "Бронза всего",      "Медалей всего"};
  // The six boxes follow the captions above, and FillRegions writes its totals by the same
  // indexes.
  for (int i = 0; i < 6; ++i) {
    Text4[size_t(i)] = box();
    Text4[size_t(i)]->setObjectName(QStringLiteral("Text4(%1)").arg(i));
    tl->addWidget(framed(S(captions[i]), Text4[size_t(i)], "FrameTotal"));
  }
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Picture2"));
  auto* pl = new QHBoxLayout(panel);
  pl->setContentsMargins(0, 2, 0, 2);
  for (int i = 0; i < 2; ++i) {
    Command2[size_t(i)] = new QPushButton;
    Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    Command2[size_t(i)]->setToolTip(i == 0 ? S("Отметить всех") : S("Снять все отметки"));
    Command2[size_t(i)]->setIcon(style()->standardIcon(i == 0 ? QStyle::SP_DialogApplyButton
                                                              : QStyle::SP_DialogResetButton));
    pl->addWidget(Command2[size_t(i)]);
  }
  pl->addStretch(1);
  auto* groupLine = new QWidget;
  auto* gl = new QHBoxLayout(groupLine);
  gl->setContentsMargins(0, 2, 0, 2);
  gl->addWidget(new QLabel(S("Группа:")));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  platform::showFromStart(Text3);
  gl->addWidget(Text3, 1);
  // Adds a caption and its box to the end of the lower panel, so the order of the calls is the
  // order on screen.
  auto counter = [&](const char* caption, const char* name) {
    pl->addWidget(new QLabel(S(caption)));
    QLineEdit* e = box();
    e->setObjectName(QString::fromLatin1(name));
    pl->addWidget(e);
    return e;
  };
  Text6 = counter("Индивидуальные выступления:", "Text6");
  Text7 = counter("Выступление в составе команды:", "Text7");
  Text5 = counter("В списке всего:", "Text5");
  Text2 = counter("В зачете:", "Text2");
  // Six totals and the points do not fit one toolbar line.
  build(totals, panel, true, groupLine);
  setupList(ListView1,
            {S("Регион"), S("Золото"), S("Серебро"), S("Бронза"), S("Всего медалей"),
             S("SortGirls"), S("GoldSort"), S("SilverSort"), S("BronzeSort"), S("TotalSort"),
             S("BallSort"), S("SortKey"), S("Спортсменов")},
            {10054, 2540, 2540, 2540, 3881, 0, 0, 0, 0, 0, 0, 0, 3528});
  // Only the place on screen changes: the athletes column is shown second but is still column 12
  // for the cell texts and for header clicks.
  ListView1->header()->moveSection(12, 1);
  setupList(ListView2,
            {S("Спортсмен"), S("Год"), S("Группа"), S("Регион"), S("Клуб"), S("Тренер"), S(fld::ID),
             S("Команда"), S("FullKey")},
            {5292, 2117, 6527, 2646, 2646, 2646, 0, 3528, 0});
  ListView2->header()->moveSection(7, 2);
  for (int c = 1; c <= 3; ++c) ListView1->headerItem()->setIcon(c, medalIcon(c));
  // The points are kept for the medal table; they count nothing here.
  open();
}

frmRegions::~frmRegions() {
  if (g_regions == this) g_regions = nullptr;
}

int frmRegions::upperSortOf(int c) const {
  if (c == 0) return 0;
  // The four medal columns sort by 6 to 9. The athletes in column 12 have their copy in column 5,
  // before the others.
  if (c >= 1 && c <= 4) return c + 5;
  if (c == 12) return 5;
  return -1;
}

void frmRegions::upperClicked() {
  // A click on the row whose athletes are already shown does not build the list again.
  if (ListView1->indexOfTopLevelItem(ListView1->currentItem()) != ShownRow) FillAthletes();
}

void frmRegions::FillRegions() {
  if (Loading) return;
  ListView1->clear();
  try {
    Event = loadEvent(core::db(), EventKey);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  // The totals are filled in by the same call, so they belong to these rows. The export takes both
  // from here.
  rows_ = regionTable(Event, Field, &totals_);
  QTreeWidgetItem* first = nullptr;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const RegionRow& g = rows_[i];
    auto* r = new Item(ListView1);
    r->setData(0, Qt::UserRole, int(i));
    r->setText(0, g.value.isEmpty() ? unfilledText() : g.value);
    r->setText(12, QString::number(g.athletes));
    r->setText(5, sortCopy(g.athletes));
    const int n[] = {g.gold, g.silver, g.bronze, g.medals()};
    for (int p = 0; p < 4; ++p) {
      r->setText(1 + p, count(n[p]));
      r->setText(6 + p, n[p] > 0 ? sortCopy(n[p]) : QString());
      r->setTextAlignment(1 + p, Qt::AlignCenter);
    }
    r->setTextAlignment(12, Qt::AlignCenter);
    if (!first) first = r;
  }
  resortUpper();
  if (first) ListView1->setCurrentItem(first);
  Text4[0]->setText(QString::number(totals_.rows));
  Text4[1]->setText(QString::number(totals_.athletes));
  Text4[2]->setText(count(totals_.gold));
  Text4[3]->setText(count(totals_.silver));
  Text4[4]->setText(count(totals_.bronze));
  Text4[5]->setText(QString::number(totals_.medals()));
  if (!Refill) {
    // Forgets the shown row, as its number means nothing in the newly filled table.
    ShownRow = -1;
    FillAthletes();
  }
}

void frmRegions::FillAthletes() {
  if (Loading || ListView1->topLevelItemCount() == 0) return;
  ++fills;
  filling_ = true;
  ListView2->clear();
  const AthleteList list = athletes(Event, Field, selectedValue());
  // Made once: the style reads its pictures afresh on every call.
  const QIcon single = style()->standardIcon(QStyle::SP_FileIcon);
  const QIcon member = style()->standardIcon(QStyle::SP_DirIcon);
  for (const Athlete& a : list.rows) {
    auto* r = new Item(ListView2);
    // A row with a team name gets the folder icon, an individual entry the file icon.
    r->setIcon(0, a.teamName.isEmpty() ? single : member);
    const QString cells[] = {a.name,  a.dob, a.group,    a.city,    a.team,
                             a.coach, a.key, a.teamName, a.groupKey};
    for (int c = 0; c < 9; ++c) r->setText(c, cells[c]);
    r->setTextAlignment(1, Qt::AlignCenter);
    const bool on = a.medal;
    r->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  resortLower();
  if (ListView2->topLevelItemCount() > 0) {
    ListView2->setCurrentItem(ListView2->topLevelItem(0));
    // Remembered only when there are athletes. After an empty result ShownRow keeps its earlier
    // value.
    ShownRow = ListView1->indexOfTopLevelItem(ListView1->currentItem());
  }
  filling_ = false;
  Text5->setText(QString::number(list.rows.size()));
  Text6->setText(QString::number(list.individual));
  Text7->setText(QString::number(list.members));
  FindFlow();
  CountChecked();
}

void frmRegions::applyTicks(const std::vector<QTreeWidgetItem*>& rows) {
  std::vector<Person> people;
  for (const QTreeWidgetItem* r : rows) people.push_back(personOfRow(r, 3));
  const bool on = rows.front()->checkState(0) == Qt::Checked;
  // Unlike the medal table, a tick here changes the person's medal flag in every event, not just
  // the one on show. The recount afterwards covers the current event only.
  setMedalEverywhere(core::db(), people, on);
}

void frmRegions::toExcel() {
  RegionSheet g;
  const auto fill = [this, &g](office::Workbook& wb, BarProgress& bar) {
    g.event = Texts;
    g.totals = totals_;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
      const RegionRow& row =
          rows_[size_t(ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt())];
      g.rows.push_back(row);
      // Counted from the event already in memory, so the lists agree with the table on screen.
      // They are gathered only when the user asked for them.
      if (g.withAthletes) g.athletes.push_back(athletes(Event, Field, row.value));
    }
    g.signers = signers(core::db(), EventKey);
    // Set before the building starts, because the sheet reports its rows as steps within this
    // range.
    bar.range(int(g.rows.size()));
    buildRegionSheet(wb.activeSheet(), g, [&](int k) { bar.step(k); });
  };
  exportSheet(*this, S("Статистика по Регионам"), S("Выводить в таблицу списки спортсменов?"),
              g.withAthletes, fill);
}

}  // namespace results::medals
