/*
 * Runs the extended search window: it takes the event and day from the main tree's current node,
 * fills the criterion lists and searches again when a criterion changes. FillRequest is the
 * centre: it reads the lists into Criteria, passes them through buildQuery and findRows, and
 * rebuilds the rows. DayKeys and GroupKeys run parallel to their lists, one place behind because
 * of the leading "--ВСЕ--". SortIndex and SD order the query, while sortColumn_, sortDesc_ and
 * sorted_ hold the order chosen on the header; the two are kept apart. Guard suppresses searches
 * while code changes the lists.
 */
#include "results/search/frmfind.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"
#include "platform/twips.h"
#include "results/columns.h"
#include "results/frmresdetalies.h"
#include "results/frmresults.h"
#include "results/listrows.h"
#include "results/search/findexport.h"
#include "results/search/findquery.h"
#include "results/search/foundlist.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"
#include "tree/participantlist.h"

namespace results {

using namespace results::search;
using platform::Buttons;
using platform::Icon;

namespace {

using platform::S;

// The window created last; frmFind::current() hands it out, null when that window is gone.
frmFind* g_current = nullptr;

// Replaces the text comparison of the base class, so that sortItems orders scores by value: as
// text, "10,5" would come before "9,5".
class FoundItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& o) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return foundLess(c, text(c), o.text(c));
  }
};

// These criteria are matched by their text, so anything may be typed. The group, discipline and
// date are found by list position and must stay fixed lists.
bool editableCriterion(int i) { return i <= crCoach || i == crName; }

}  // namespace

frmFind* frmFind::current() { return g_current; }

// build() has to come first, since Form_Load fills the widgets it creates. Form_Load also runs the
// first search, so the window is already filled when it is shown.
frmFind::frmFind(QWidget* parent) : QDialog(parent) {
  g_current = this;
  setObjectName(QStringLiteral("frmFind"));
  setWindowTitle(S("Расширенный поиск"));
  build();
  Form_Load();
}

frmFind::~frmFind() {
  // A newer window may have taken over the pointer; destroying the older one must leave it alone.
  if (g_current == this) g_current = nullptr;
}

// Creates the widgets and connections without reading any data. Widgets made without a parent get
// one when their layout is attached to the window.
void frmFind::build() {
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 0, 4, 0);
  auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  auto* menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(S("Файл"));
  mnuExcel = file->addAction(icon(QStyle::SP_FileDialogDetailedView), S("Выгрузить в Excel"));
  mnuClear = file->addAction(icon(QStyle::SP_BrowserReload), S("Сброс параметров"));
  file->addSeparator();
  mnuExit = file->addAction(icon(QStyle::SP_DialogCloseButton), S("Выход"));
  mnuExcel->setObjectName(QStringLiteral("mnuExcel"));
  mnuClear->setObjectName(QStringLiteral("mnuClear"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuExcel, &QAction::triggered, this, [this] { toExcel(); });
  connect(mnuClear, &QAction::triggered, this, [this] { ClearRequest(); });
  connect(mnuExit, &QAction::triggered, this, [this] { close(); });
  top->setMenuBar(menu);

  auto* bar = new QHBoxLayout;
  Toolbar1 = new QToolBar;
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The key serves both as the action's object name and as its key in tlb, so the connections
  // below must use exactly these names.
  struct B {
    const char *key, *caption, *tip;
    QStyle::StandardPixmap pic;
  };
  const B buttons[] = {
      {"tlbExit", "Выход", "Выход", QStyle::SP_DialogCloseButton},
      {"tlbExcel", "Выгрузить в Excel", "Выгрузить в Excel", QStyle::SP_FileDialogDetailedView},
      {"tlbTable", "Таблица оценок", "Показать таблицу оценок судей",
       QStyle::SP_FileDialogInfoView},
      {"tlbShow", "Показать в соревновании", "Показать выбранного участника в соревновании",
       QStyle::SP_ArrowForward},
      {"tlbClear", "Сброс параметров", "Сброс всех параметров", QStyle::SP_BrowserReload},
  };
  for (const B& b : buttons) {
    QAction* a = Toolbar1->addAction(icon(b.pic), S(b.caption));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(S(b.tip));
    tlb[QString::fromLatin1(b.key)] = a;
  }
  connect(tlb[S("tlbExit")], &QAction::triggered, this, [this] { close(); });
  connect(tlb[S("tlbExcel")], &QAction::triggered, this, [this] { toExcel(); });
  connect(tlb[S("tlbTable")], &QAction::triggered, this, [this] { mnuDetalies_Click(); });
  connect(tlb[S("tlbShow")], &QAction::triggered, this, [this] { mnuShow_Click(); });
  connect(tlb[S("tlbClear")], &QAction::triggered, this, [this] { ClearRequest(); });
  bar->addWidget(Toolbar1, 1);

  // The criteria: a list and its clear button in a frame each.
  for (int i = 0; i < kCriteria; ++i) {
    auto* f = new QGroupBox(criterionCaptions()[size_t(i)]);
    f->setObjectName(QStringLiteral("Frame3(%1)").arg(i));
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(4, 2, 4, 2);
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    c->setMinimumContentsLength(18);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (editableCriterion(i)) {
      // This creates the line edit, so it must come before the completer is removed and
      // returnPressed is connected.
      c->setEditable(true);
      // Enter must not add the typed text to the list, which holds the values found in the event.
      c->setInsertPolicy(QComboBox::NoInsert);
      c->setCompleter(nullptr);
      connect(c->lineEdit(), &QLineEdit::returnPressed, this, [this, i] {
        // Qt also emits activated when the typed text equals an item. That search has then stored
        // the text in lastShown_, and this test keeps Enter from running it a second time.
        if (Combo1[size_t(i)]->currentText() != lastShown_[size_t(i)]) Combo1_Click(i);
      });
    }
    // activated reports a choice by the user, not setCurrentIndex from code, so methods that set a
    // list call FillRequest themselves.
    connect(c, &QComboBox::activated, this, [this, i] { Combo1_Click(i); });
    auto* x = new QPushButton(QStringLiteral("X"));
    x->setObjectName(QStringLiteral("Command4(%1)").arg(i));
    x->setFixedWidth(24);
    x->setToolTip(S("Сброс"));
    connect(x, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
    l->addWidget(c, 1);
    l->addWidget(x);
    Combo1[size_t(i)] = c;
    Command4[size_t(i)] = x;
    Frame3[size_t(i)] = f;
  }
  // The date frame sits beside the toolbar; the parameter panel below therefore leaves it out.
  bar->addWidget(Frame3[crDate]);
  top->addLayout(bar);

  Label2 = new QLabel(S("Запрос: "));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  QFont hf = Label2->font();
  hf.setBold(true);
  Label2->setFont(hf);
  top->addWidget(Label2);

  auto* middle = new QHBoxLayout;
  auto* results = new QGroupBox(S("Результаты запроса"));
  auto* rl = new QVBoxLayout(results);
  lvListView = new QTreeWidget;
  lvListView->setObjectName(QStringLiteral("lvListView"));
  lvListView->setRootIsDecorated(false);
  lvListView->setUniformRowHeights(true);
  lvListView->setAlternatingRowColors(true);
  lvListView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse events reach the viewport and key events the list itself, so eventFilter has to watch
  // both.
  lvListView->viewport()->installEventFilter(this);
  lvListView->installEventFilter(this);
  rl->addWidget(lvListView, 1);
  auto* buttonsLine = new QHBoxLayout;
  buttonsLine->addStretch(1);
  // Index 0 is unused, so that a button's index equals the number in its object name.
  const char* captions[4] = {nullptr, "Выход", "Сброс параметров", "Выгрузить в Excel"};
  for (int k : {3, 2, 1}) {
    Command[size_t(k)] = new QPushButton(S(captions[k]));
    Command[size_t(k)]->setObjectName(QStringLiteral("Command%1").arg(k));
    buttonsLine->addWidget(Command[size_t(k)]);
  }
  connect(Command[1], &QPushButton::clicked, this, [this] { close(); });
  connect(Command[2], &QPushButton::clicked, this, [this] { ClearRequest(); });
  connect(Command[3], &QPushButton::clicked, this, [this] { toExcel(); });
  rl->addLayout(buttonsLine);
  middle->addWidget(results, 1);

  auto* panel = new QGroupBox(S("Параметры запроса"));
  panel->setObjectName(QStringLiteral("Frame1"));
  auto* pl = new QVBoxLayout(panel);
  for (int i = 0; i < kCriteria; ++i)
    if (i != crDate) pl->addWidget(Frame3[size_t(i)]);
  pl->addStretch(1);
  auto* count = new QGroupBox(S("Найдено по запросу:"));
  auto* cl = new QHBoxLayout(count);
  Label1 = new QLabel(QStringLiteral("0"));
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont cf = Label1->font();
  cf.setBold(true);
  cf.setPointSizeF(cf.pointSizeF() * 1.4);
  Label1->setFont(cf);
  cl->addWidget(Label1);
  pl->addWidget(count);
  middle->addWidget(panel);
  top->addLayout(middle, 1);

  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  top->addWidget(StatusBar1);

  QHeaderView* h = lvListView->header();
  h->setSectionsClickable(true);
  // The indicator is only drawn: automatic sorting stays off, and the rows are ordered by
  // headerClicked through sortList.
  h->setSortIndicatorShown(true);
  connect(h, &QHeaderView::sectionClicked, this, [this](int c) { headerClicked(c); });
  connect(lvListView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* r) { rowClicked(r); });
  connect(lvListView, &QTreeWidget::itemDoubleClicked, this, [this] { mnuDetalies_Click(); });
}

// The order matters: the scope decides what the lists contain, the lists must be filled before a
// team can be preset in them, and the first search reads the finished selection.
void frmFind::Form_Load() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  const QTreeWidgetItem* node = tv ? tv->currentItem() : nullptr;
  QStringList up;
  // Collected parent first, as scopeOf expects. With no node selected, both keys come out empty.
  for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
    up << tree::nodeKey(p);
  const Scope scope = scopeOf(node ? tree::nodeKey(node) : QString(), up);
  EventKey = scope.eventKey;
  DayKey = scope.dayKey;
  try {
    if (auto ev = core::db().first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, EventKey)))
      StatusBar1->showMessage(ev->text(fld::EVENT_NAME));
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  resize(platform::twips(15000), platform::twips(9000));
  // The columns in their display order.
  lvListView->setColumnCount(kFoundColumns);
  QStringList caps;
  for (const QString& c : foundCaptions()) caps << c;
  lvListView->setHeaderLabels(caps);
  // A width of 0 hides the column but keeps its text; the key column is read this way whenever a
  // row's entry is needed.
  for (int k = 0; k < kFoundColumns; ++k) {
    const int w = foundWidths()[size_t(k)];
    if (w == 0)
      lvListView->setColumnHidden(k, true);
    else
      lvListView->setColumnWidth(k, platform::twips(w));
  }
  // Columns are placed from left to right. Moving one to pos - 1 shifts only those not yet placed,
  // and visualIndex is asked again each time because earlier moves have changed it.
  for (int pos = 1; pos <= kFoundColumns; ++pos)
    for (int k = 0; k < kFoundColumns; ++k)
      if (foundPositions()[size_t(k)] == pos)
        lvListView->header()->moveSection(lvListView->header()->visualIndex(k), pos - 1);
  Guard = true;
  FillCombo();
  FillComboFlow();
  if (core::state().CallFrom == core::kCallFromResults) presetTeam();
  Guard = false;
  SortIndex = 0;
  SD = false;
  lvListView->header()->setSortIndicator(0, Qt::AscendingOrder);
  FillRequest();
}

// A read failure is reported for the list concerned and filling goes on; that list still has its
// "--ВСЕ--" item, so the window remains usable.
void frmFind::FillCombo() {
  for (int i : {crDob, crCategory, crCity, crTeam, crCoach, crName}) {
    QComboBox* c = Combo1[size_t(i)];
    c->clear();
    c->addItem(allItem());
    try {
      c->addItems(criterionValues(core::db(), EventKey, i));
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
    if (i != crName) c->addItem(emptyItem());
    c->setCurrentIndex(0);
  }
  QComboBox* d = Combo1[crDate];
  d->clear();
  DayKeys.clear();
  d->addItem(allItem());
  try {
    for (const KeyedItem& it : dayItems(core::db(), EventKey)) {
      d->addItem(it.text);
      DayKeys << it.key;
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  // Day three has index 2 in DayKeys and 3 in the list. A day that is not found gives -1 + 1 = 0,
  // "--ВСЕ--".
  d->setCurrentIndex(DayKeys.indexOf(DayKey) + 1);
  Combo1[crDiscipline]->clear();
  Combo1[crDiscipline]->addItems(disciplineItems());
  Combo1[crDiscipline]->setCurrentIndex(0);
}

// The keys are kept apart from the texts because the shown name lacks its time range and need not
// be unique.
void frmFind::FillComboFlow() {
  QComboBox* g = Combo1[crGroup];
  g->clear();
  GroupKeys.clear();
  g->addItem(allItem());
  try {
    for (const KeyedItem& it : groupItems(core::db(), EventKey)) {
      g->addItem(it.text);
      GroupKeys << it.key;
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  g->setCurrentIndex(0);
}

// Carries the results window's group and selected team over into the criteria. It starts no
// search: Form_Load does that once afterwards.
void frmFind::presetTeam() {
  frmResults* r = frmResults::current();
  if (!r) return;
  // The results window's group, by its key ("--ВСЕ--" while teams are shown).
  const int gi = r->Combo1->currentIndex();
  // The other window's keys are indexed directly by its list position, while GroupKeys here starts
  // one place later, hence at + 1 below.
  if (gi >= 0 && gi < r->GroupFullKeys.size()) {
    const int at = GroupKeys.indexOf(r->GroupFullKeys[gi]);
    if (at >= 0) Combo1[crGroup]->setCurrentIndex(at + 1);
  }
  const auto team = r->selectedTeam();
  if (!team) return;
  const Basis basis = r->Combo2->currentIndex() == 1 ? Basis::Club : Basis::City;
  for (const auto& [i, text] : teamCriteria(*team, basis)) {
    // The match ignores letter case. A team name that is not in the list leaves the criterion at
    // "--ВСЕ--".
    const int at = Combo1[size_t(i)]->findText(text, Qt::MatchFixedString);
    if (at >= 0) Combo1[size_t(i)]->setCurrentIndex(at);
  }
}

void frmFind::Combo1_Click(int i) {
  Q_UNUSED(i);
  if (Guard) return;
  // A changed criterion returns the query to name order. A sort chosen on the header is separate
  // and is applied again by FillRequest.
  SortIndex = 0;
  SD = false;
  FillRequest();
}

// Resets one criterion and searches again, keeping SortIndex and SD, unlike ClearRequest.
void frmFind::Command4_Click(int i) {
  QComboBox* c = Combo1[size_t(i)];
  if (c->currentText() == allItem()) return;
  Guard = true;
  c->setCurrentIndex(0);
  // Covers text typed into an editable list; on a fixed list setEditText has no effect.
  c->setEditText(allItem());
  Guard = false;
  FillRequest();
}

void frmFind::ClearRequest() {
  // Held over the whole loop, so that nine changed lists lead to one search.
  Guard = true;
  for (QComboBox* c : Combo1) {
    c->setCurrentIndex(0);
    if (c->isEditable()) c->setEditText(allItem());
  }
  Guard = false;
  SortIndex = 0;
  SD = false;
  FillRequest();
}

// Rebuilds the whole list from the current state of the criteria. Item pointers taken before the
// call are invalid afterwards, because clear() deletes the rows.
void frmFind::FillRequest() {
  lvListView->clear();
  Criteria c;
  for (int i = 0; i < kCriteria; ++i) c.shown[size_t(i)] = Combo1[size_t(i)]->currentText();
  // Remembered so that Enter on an unchanged text does not search again.
  lastShown_ = c.shown;
  const int g = Combo1[crGroup]->currentIndex();
  // Position 1 is the first real group, GroupKeys[0]. Position 0 leaves the key empty, which
  // buildQuery takes as no condition.
  if (g > 0 && g <= GroupKeys.size()) c.groupFullKey = GroupKeys[g - 1];
  const int d = Combo1[crDate]->currentIndex();
  if (d > 0 && d <= DayKeys.size()) c.dayKey = DayKeys[d - 1];
  c.discipline = Combo1[crDiscipline]->currentIndex();
  // Read anew for each search: while CallFrom names the results window, only entries in team
  // scoring are listed.
  c.teamMode = core::state().CallFrom == core::kCallFromResults;
  const Query q = buildQuery(EventKey, c, SortIndex, SD);
  // Set before reading, so the label names the query even if it fails. toExcel copies this text
  // into the sheet.
  Label2->setText(q.summary);
  const Fill fill = findRows(core::db(), EventKey, q);
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(fill.rows.size()));
  for (const FoundRow& r : fill.rows) {
    auto* it = new FoundItem;
    for (int k = 0; k < kFoundColumns; ++k) {
      it->setText(k, r.cells[size_t(k)]);
      if (isNumericColumn(k)) it->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (r.icon > 0) it->setIcon(0, tree::listIcon(r.icon));
    it->setData(0, Qt::UserRole, r.icon);
    items << it;
  }
  {
    // Without this, a change of the current row during filling or sorting would call rowClicked
    // and read the database.
    const QSignalBlocker b(lvListView);
    lvListView->addTopLevelItems(items);
    // New rows arrive in query order; once a header has been clicked, its order is restored after
    // each search.
    if (sorted_) sortList();
  }
  widenToTexts(*lvListView, isNumericColumn);
  // Rows read before the failure stay listed, but none of them is made current.
  if (fill.error) {
    lvListView->setCurrentItem(nullptr);
    platform::msgBox(S("Ошибка запроса ") + QString::number(fill.error->code()) +
                         QStringLiteral(": ") + fill.error->message() +
                         S(". Попробуйте повторить запрос."),
                     Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  // Counts rows, not stored entries: neighbouring entries merged by findRows count once.
  Label1->setText(QString::number(lvListView->topLevelItemCount()));
  if (QTreeWidgetItem* first = lvListView->topLevelItem(0)) {
    lvListView->setCurrentItem(first);
    lvListView->scrollToItem(first);
    // setCurrentItem emits no signal if the row is already current, so the slot captions are
    // brought up to date directly.
    rowClicked(first);
  }
}

// The captions of the seven place and score columns depend on the entry, so the header follows the
// current row. An export takes the captions as they stand at that moment.
void frmFind::rowClicked(QTreeWidgetItem* row) {
  if (!row) return;
  try {
    const auto g =
        core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, row->text(fcKey)));
    // If the entry no longer exists, the header keeps the captions of the row before.
    if (!g) return;
    const SlotCaptions c = slotCaptions(*g);
    QTreeWidgetItem* h = lvListView->headerItem();
    for (int s = 0; s < 7; ++s) {
      h->setText(fcPosV1 + s, c.place[size_t(s)]);
      h->setText(fcResultV1 + s, c.score[size_t(s)]);
    }
  } catch (const data::DbError&) {
    // The headers keep their captions; the row is still shown.
  }
}

void frmFind::sortList() {
  // Descending order swaps the operands of the comparison, so empty number cells, last when
  // ascending, come first.
  lvListView->sortItems(sortColumn_, sortDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void frmFind::headerClicked(int c) {
  // A second click on the same column reverses it; a different column starts ascending.
  sortDesc_ = c == sortColumn_ ? !sortDesc_ : false;
  sortColumn_ = c;
  sorted_ = true;
  lvListView->header()->setSortIndicator(c, sortDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  sortList();
  // A later search that keeps SortIndex, such as clearing one criterion, also queries by this
  // column. SD is left as it is, so the direction comes from sortList.
  SortIndex = c;
}

void frmFind::mnuDetalies_Click() {
  if (lvListView->topLevelItemCount() == 0) return;
  // The details view is given the list itself, not a row, so a current row is set first.
  if (!lvListView->currentItem()) lvListView->setCurrentItem(lvListView->topLevelItem(0));
  frmResDetalies view(lvListView, this);
  view.exec();
}

void frmFind::mnuShow_Click() {
  if (lvListView->topLevelItemCount() == 0) return;
  QTreeWidgetItem* row = lvListView->currentItem();
  // Falls back to the first row without selecting it.
  if (!row) row = lvListView->topLevelItem(0);
  // The entry of the row itself, also where several share its name.
  showInCompetition(*this, row->text(fcKey));
}

// Copies the list as it stands on screen into plain data before the document is started, so
// building the sheet does not touch the widgets.
void frmFind::toExcel() {
  const int n = lvListView->topLevelItemCount();
  if (n == 0) {
    platform::msgBox(S("Таблица результатов поиска не заполнена!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  FoundCopy copy;
  copy.summary = Label2->text();
  const QTreeWidgetItem* h = lvListView->headerItem();
  for (int k = 0; k < kFoundColumns; ++k) {
    copy.captions[size_t(k)] = h->text(k);
    // The visual index counts from 0 and includes hidden columns: the leftmost column becomes
    // sheet column 1, and a column dragged elsewhere is exported where it now stands.
    copy.positions[size_t(k)] = lvListView->header()->visualIndex(k) + 1;
  }
  for (int i = 0; i < n; ++i) {
    std::array<QString, kFoundColumns> cells;
    for (int k = 0; k < kFoundColumns; ++k) cells[size_t(k)] = lvListView->topLevelItem(i)->text(k);
    copy.rows.push_back(cells);
  }
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = S("Результаты поиска");
  run.progressTitle = S("Выгрузка в Excel");
  run.owner = this;
  run.options = [this] {
    return platform::msgBox(S("Выгрузить таблицу резельтатов поиска в Excel?"), Buttons::YesNo,
                            Icon::Question, QString(), this) == platform::Answer::Yes;
  };
  // The copy is held by reference and lives until toExcel returns, so this function must not be
  // kept and called later.
  run.fill = [&copy](office::Workbook& wb, documents::Progress& p) {
    p.setRange(int(copy.rows.size()));
    // The callback reports 1 up to the number of rows, so the last step equals the range set
    // above.
    buildFoundCopy(wb.sheet(1), copy, [&](int k) { p.setStep(k); });
  };
  documents::runDocument(run);
}

bool frmFind::eventFilter(QObject* o, QEvent* e) {
  // The menu opens on release of the right button, and only over a filled list. Returning true
  // ends the handling there, whether or not a menu was available.
  if (o == lvListView->viewport() && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton && lvListView->topLevelItemCount() > 0) {
      if (core::PopupHost* host = core::popupHost(); host && host->popup(9))
        host->popup(9)->popup(me->globalPosition().toPoint());
      return true;
    }
  }
  if (o == lvListView && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      mnuDetalies_Click();
      // Consumed here because QDialog would otherwise pass Enter on to its default button.
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace results
