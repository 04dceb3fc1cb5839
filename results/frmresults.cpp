/*
 * Shows an event's results in a dialog, either as individual entries filtered by day, group and
 * apparatus or as team totals. Loading takes the event, day and group from the main window's tree,
 * fills the filters from the database, then builds the list. Filter changes go through refill to
 * FillList, which hands over to FillListCom in team mode. Ticks and coefficients are stored first,
 * after which sums and team rows are worked out again. The flags Busy and FiltersReady hold
 * handlers back while code sets the controls. The documents are built from the rows as the list
 * shows them.
 */
#include "results/frmresults.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "data/values.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/docrunner.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/numbers.h"
#include "platform/strings.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "results/columns.h"
#include "results/frmresdetalies.h"
#include "results/listrows.h"
#include "results/resultdocs.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"
#include "tree/participantlist.h"
#include "tree/values.h"

namespace results {

namespace cmd = core::cmd;
using platform::Buttons;
using platform::Icon;

namespace {

using platform::S;
QString F(const char* f) { return QString::fromLatin1(f); }

// The window that current() returns. A newer window takes the place over, and the destructor
// clears it only when it still points to the window being destroyed.
frmResults* g_current = nullptr;

// Rows order themselves by their sort column: numbers as numbers.
class ResultItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Qt calls this while sorting. An item that is not yet in a tree has no sort column to ask for,
  // so it compares by column 0.
  bool operator<(const QTreeWidgetItem& o) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    return cellLess(c, text(c), o.text(c));
  }
};

// Members order themselves by the text of their sort column.
class MemberItem : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Columns 2 and 3 hold the result and the credited amount, so they compare as numbers: as text,
  // "9" would come after "10". The other columns compare as text.
  bool operator<(const QTreeWidgetItem& o) const override {
    const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
    if (c == 2 || c == 3) return tree::cellNumber(text(c)) < tree::cellNumber(o.text(c));
    return data::textLess(text(c), o.text(c));
  }
};

// The closing item of the group filter. FillFlows adds it after the groups, and SetCaption and
// mnuSvod_Click recognise it by its last position, not by its text.
const QString& allText() {
  static const QString t = S("--ВСЕ--");
  return t;
}

// The window's starting size in twips, 1440 to the inch, so a width of 17820 is 12.375 inches.
constexpr int kListTwips = 17820;
constexpr int kHeightTwips = 10755;

// Runs a command by its registered name. Standard exceptions stop here and do not reach the Qt
// event loop, which must not be unwound by an exception from a handler.
void runQuiet(const char* name) {
  try {
    core::commands().run(QString::fromLatin1(name));
  } catch (const std::exception&) {
    // Another window's failure: it reports its own errors.
  }
}

}  // namespace

frmResults* frmResults::current() { return g_current; }

// The controls must exist before Form_Load fills them, so build comes first. Its connections are
// live by then, which is why Form_Load starts by raising Busy.
frmResults::frmResults(QWidget* parent) : QDialog(parent) {
  g_current = this;
  setObjectName(QStringLiteral("frmResults"));
  setWindowTitle(S("Результаты соревнования"));
  build();
  Form_Load();
}

frmResults::~frmResults() {
  if (g_current == this) g_current = nullptr;
}

data::Database& frmResults::db() const { return core::db(); }

// Index 1 means clubs. Any other index, including -1 for an empty combo box, counts as cities.
Basis frmResults::basis() const { return Combo2->currentIndex() == 1 ? Basis::Club : Basis::City; }

// The group filter's index also indexes GroupFullKeys, so it can be passed on as it stands.
void frmResults::refill() { FillList(Combo1->currentIndex()); }

// ---------------------------------------------------------------- build

void frmResults::build() {
  // Widgets created below without a parent get one when their layout is attached to a parent
  // widget, and are then deleted with the window.
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 0, 4, 0);
  top->setSpacing(4);

  menu = new QMenuBar(this);
  QMenu* file = menu->addMenu(S("Файл"));
  file->setObjectName(QStringLiteral("mnuFile"));
  auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
  mnuExcel = file->addAction(icon(QStyle::SP_FileDialogDetailedView), S("Выгрузить в Excel"));
  mnuExcel->setObjectName(QStringLiteral("mnuExcel"));
  mnuSvod = file->addAction(icon(QStyle::SP_FileDialogContentsView), S("Итоговый протокол"));
  mnuSvod->setObjectName(QStringLiteral("mnuSvod"));
  file->addSeparator();
  mnuExit = file->addAction(icon(QStyle::SP_DialogCloseButton), S("Выход"));
  mnuExit->setObjectName(QStringLiteral("mnuExit"));
  connect(mnuExcel, &QAction::triggered, this, [this] { mnuExcel_Click(); });
  connect(mnuSvod, &QAction::triggered, this, [this] { mnuSvod_Click(); });
  connect(mnuExit, &QAction::triggered, this, [this] { close(); });
  top->setMenuBar(menu);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  struct B {
    const char* key;
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap pic;
  };
  // One row for each toolbar button. The key becomes both the action's object name and its key in
  // tlb, through which the connections below and updateCommands find it.
  const B buttons[] = {
      {"tlbExit", "Выход", "Выход", QStyle::SP_DialogCloseButton},
      {"tlbExcel", "Выгрузить в Excel     ", "Выгрузить в Excel",
       QStyle::SP_FileDialogDetailedView},
      {"tlbSvod", "Итоговый протокол", "Итоговый протокол", QStyle::SP_FileDialogContentsView},
      {"tlbTable", "Таблица оценок", "Показать таблицу оценок судей",
       QStyle::SP_FileDialogInfoView},
      {"tlbShow", "В соревновании", "Показать выбранного участника в соревновании",
       QStyle::SP_ArrowForward},
      {"tlbTeam", "Командный зачет", "Командный зачет", QStyle::SP_DirHomeIcon},
      {"tlbMedals", "Медальный зачет", "Медальный зачет", QStyle::SP_DialogYesButton},
      {"tlbRegions", "Свод по регионам", "Статистика по регионам", QStyle::SP_DriveNetIcon},
  };
  for (const B& b : buttons) {
    QAction* a = Toolbar1->addAction(icon(b.pic), S(b.caption));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(S(b.tip));
    tlb[QString::fromLatin1(b.key)] = a;
  }
  // With a checkable action, triggered carries the new state, so on is true when the user presses
  // the button in and false when it is released.
  tlb[QStringLiteral("tlbTeam")]->setCheckable(true);
  connect(tlb[QStringLiteral("tlbExit")], &QAction::triggered, this, [this] { close(); });
  connect(tlb[QStringLiteral("tlbExcel")], &QAction::triggered, this, [this] { mnuExcel_Click(); });
  connect(tlb[QStringLiteral("tlbSvod")], &QAction::triggered, this, [this] { mnuSvod_Click(); });
  connect(tlb[QStringLiteral("tlbTable")], &QAction::triggered, this, [this] {
    if (IndividualMode) mnuDetalies_Click();
  });
  connect(tlb[QStringLiteral("tlbShow")], &QAction::triggered, this, [this] {
    if (IndividualMode) mnuShow_Click();
  });
  connect(tlb[QStringLiteral("tlbTeam")], &QAction::triggered, this,
          [this](bool on) { setTeamMode(on); });
  // The command starts from a timer, after this handler has returned to the event loop.
  connect(tlb[QStringLiteral("tlbMedals")], &QAction::triggered, this,
          [] { QTimer::singleShot(1, [] { runQuiet(cmd::frmMedals); }); });
  connect(tlb[QStringLiteral("tlbRegions")], &QAction::triggered, this,
          [] { runQuiet(cmd::frmRegions); });
  Frame2 = new QGroupBox(S("Дата выступления"));
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* f2 = new QHBoxLayout(Frame2);
  f2->setContentsMargins(6, 2, 6, 4);
  Combo4 = new QComboBox;
  Combo4->setObjectName(QStringLiteral("Combo4"));
  Combo4->setMinimumWidth(200);
  f2->addWidget(Combo4);
  top->addWidget(Toolbar1);

  Picture2 = new QWidget;
  Picture2->setObjectName(QStringLiteral("Picture2"));
  auto* p2 = new QHBoxLayout(Picture2);
  p2->setContentsMargins(4, 0, 4, 0);
  p2->addWidget(new QLabel(S("Группа:")));
  Combo1 = new QComboBox;
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Combo1->setMinimumContentsLength(30);
  p2->addWidget(Combo1, 3);
  p2->addWidget(new QLabel(S("Виды:")));
  Combo5 = new QComboBox;
  Combo5->setObjectName(QStringLiteral("Combo5"));
  Combo5->setMinimumContentsLength(30);
  p2->addWidget(Combo5, 2);
  // The day frame stands at the right, over the list's right edge.
  p2->addWidget(Frame2);
  top->addWidget(Picture2);

  Label2 = new QLabel;
  Label2->setObjectName(QStringLiteral("Label2"));
  QFont hf = Label2->font();
  hf.setBold(true);
  hf.setPointSizeF(hf.pointSizeF() * 1.2);
  Label2->setFont(hf);
  top->addWidget(Label2);

  auto* middle = new QHBoxLayout;
  lvListView = new QTreeWidget;
  lvListView->setObjectName(QStringLiteral("lvListView"));
  lvListView->setRootIsDecorated(false);
  lvListView->setUniformRowHeights(true);
  lvListView->setAlternatingRowColors(true);
  lvListView->setSelectionMode(QAbstractItemView::SingleSelection);
  lvListView->setContextMenuPolicy(Qt::NoContextMenu);
  lvListView->viewport()->installEventFilter(this);
  lvListView->installEventFilter(this);
  middle->addWidget(lvListView, 1);

  // ---- the team frame
  Frame3 = new QGroupBox(S("Командный зачет"));
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Frame3->setFixedWidth(platform::twips(5400));
  auto* f3 = new QVBoxLayout(Frame3);
  auto* frame4 = new QGroupBox(S("Зачет по:"));
  frame4->setObjectName(QStringLiteral("Frame4"));
  auto* f4 = new QHBoxLayout(frame4);
  Combo2 = new QComboBox;
  Combo2->setObjectName(QStringLiteral("Combo2"));
  f4->addWidget(Combo2);
  // The basis and the team size share the frame's first line.
  auto* firstLine = new QHBoxLayout;
  firstLine->addWidget(frame4, 1);
  f3->addLayout(firstLine);
  auto* frame5 = new QGroupBox(S("Группы в зачете"));
  frame5->setObjectName(QStringLiteral("Frame5"));
  auto* f5 = new QGridLayout(frame5);
  ListView2 = new QTreeWidget;
  ListView2->setObjectName(QStringLiteral("ListView2"));
  ListView2->setRootIsDecorated(false);
  // Columns 2 and 3 are hidden and carry the group's keys. Column 2 is the key a changed
  // coefficient is stored under, and FillListCom passes both on to teamRows.
  ListView2->setHeaderLabels({S("FlowName"), S("FlowKoef"), S("FullKey"), S("FlowFullKey")});
  ListView2->setColumnHidden(2, true);
  ListView2->setColumnHidden(3, true);
  ListView2->setColumnWidth(0, platform::twips(3200));
  ListView2->setColumnWidth(1, platform::twips(900));
  ListView2->setMaximumHeight(platform::twips(1300));
  f5->addWidget(ListView2, 0, 0, 1, 5);
  f5->addWidget(new QLabel(S("Группа")), 1, 0);
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  platform::showFromStart(Text3);
  f5->addWidget(Text3, 1, 1, 1, 4);
  f5->addWidget(new QLabel(S("Коэффициент")), 2, 0);
  Text4 = new QLineEdit(QStringLiteral("1.00"));
  Text4->setObjectName(QStringLiteral("Text4"));
  Text4->setReadOnly(true);
  Text4->setMaximumWidth(60);
  f5->addWidget(Text4, 2, 1);
  // Counts the coefficient in hundredths: 75 stands for 0.75. The box is 20 pixels wide and serves
  // for its arrows, while Text4 shows the value.
  UpDown1 = new QSpinBox;
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setRange(0, 100);
  UpDown1->setValue(100);
  UpDown1->setFixedWidth(20);
  UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  f5->addWidget(UpDown1, 2, 2);
  // Shortcuts to the two ends of the coefficient's range: button 0 sets UpDown1 to 0 and button 1
  // sets it to 100.
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)] = new QPushButton(QString::number(i));
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    Command1[size_t(i)]->setFixedWidth(28);
    Command1[size_t(i)]->setToolTip(S("Коэффициент \"%1\"").arg(i == 0 ? S("0,00") : S("1,00")));
    f5->addWidget(Command1[size_t(i)], 2, 3 + i);
  }
  f3->addWidget(frame5);
  auto* frame7 = new QGroupBox(S("Участников в зачете"));
  frame7->setObjectName(QStringLiteral("Frame7"));
  auto* f7 = new QHBoxLayout(frame7);
  // The three fields are made together but placed apart: field 0, the team size, goes beside its
  // spin box, while 1 and 2, the counts of all and of ticked members, go under the member list.
  for (int i = 0; i < 3; ++i) {
    Text2[size_t(i)] = new QLineEdit;
    Text2[size_t(i)]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    Text2[size_t(i)]->setReadOnly(true);
    Text2[size_t(i)]->setMaximumWidth(60);
  }
  Text2[0]->setText(QStringLiteral("10"));
  f7->addWidget(Text2[0]);
  UpDown2 = new QSpinBox;
  UpDown2->setObjectName(QStringLiteral("UpDown2"));
  UpDown2->setRange(0, 999);
  UpDown2->setValue(10);
  UpDown2->setFixedWidth(20);
  f7->addWidget(UpDown2);
  f7->addStretch();
  firstLine->addWidget(frame7);
  auto* frame6 = new QGroupBox(S("Участники в зачете"));
  frame6->setObjectName(QStringLiteral("Frame6"));
  auto* f6 = new QVBoxLayout(frame6);
  auto* teamLine = new QHBoxLayout;
  Label1 = new QLabel(S("Город"));
  Label1->setObjectName(QStringLiteral("Label1"));
  teamLine->addWidget(Label1);
  Combo3 = new QComboBox;
  Combo3->setObjectName(QStringLiteral("Combo3"));
  teamLine->addWidget(Combo3, 1);
  f6->addLayout(teamLine);
  ListView1 = new QTreeWidget;
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setRootIsDecorated(false);
  ListView1->setHeaderLabels(
      {S("Имя"), S("Группа"), S("Сумма"), S("Зачет"), S("G_Code"), S("F_Code")});
  // The hidden columns hold keys. Ticks are stored under the key in column 4, so the column order
  // here must match the texts FillTeamMembers gives each row.
  ListView1->setColumnHidden(4, true);
  ListView1->setColumnHidden(5, true);
  ListView1->setColumnWidth(0, platform::twips(1700));
  ListView1->setColumnWidth(1, platform::twips(1100));
  ListView1->setColumnWidth(2, platform::twips(850));
  ListView1->setColumnWidth(3, platform::twips(850));
  ListView1->header()->setSectionsClickable(true);
  tipHeaders(*ListView1);
  f6->addWidget(ListView1, 1);
  auto* frame8 = new QWidget;
  frame8->setObjectName(QStringLiteral("Frame8"));
  auto* f8 = new QGridLayout(frame8);
  f8->setContentsMargins(0, 0, 0, 0);
  f8->addWidget(new QLabel(S("Всего:")), 0, 0);
  f8->addWidget(Text2[1], 0, 1);
  f8->addWidget(new QLabel(S("Отмечено:")), 1, 0);
  f8->addWidget(Text2[2], 1, 1);
  f8->addWidget(new QLabel(S("Зачетная сумма:")), 2, 0);
  Text5 = new QLineEdit;
  Text5->setObjectName(QStringLiteral("Text5"));
  Text5->setReadOnly(true);
  Text5->setMaximumWidth(90);
  f8->addWidget(Text5, 2, 1);
  const QStyle::StandardPixmap tickPics[2] = {QStyle::SP_DialogApplyButton,
                                              QStyle::SP_DialogDiscardButton};
  const char* tickTips[2] = {"Отметить всех", "Снять все отметки"};
  for (int i = 0; i < 2; ++i) {
    Command2[size_t(i)] = new QPushButton(icon(tickPics[i]), QString());
    Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    Command2[size_t(i)]->setToolTip(S(tickTips[i]));
    f8->addWidget(Command2[size_t(i)], i, 2);
  }
  f8->setColumnStretch(3, 1);
  f6->addWidget(frame8);
  f3->addWidget(frame6, 1);
  Frame3->hide();
  middle->addWidget(Frame3);
  top->addLayout(middle, 1);

  // This frame stays hidden. Its two radio buttons hold the mode: as siblings they exclude each
  // other, so checking one clears the other, and setTeamMode and toExcel read the first one.
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->hide();
  auto* f1 = new QHBoxLayout(Frame1);
  Option1[0] = new QRadioButton(S("Личный"));
  Option1[0]->setObjectName(QStringLiteral("Option1(0)"));
  Option1[1] = new QRadioButton(S("Командный"));
  Option1[1]->setObjectName(QStringLiteral("Option1(1)"));
  f1->addWidget(Option1[0]);
  f1->addWidget(Option1[1]);
  Option1[0]->setChecked(true);

  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  top->addWidget(StatusBar1);

  // ---- handlers
  connect(Combo4, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!FiltersReady) return;
    FillFlows();
    refill();
  });
  connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!FiltersReady) return;
    refill();
    SetCaption();
  });
  connect(Combo5, qOverload<int>(&QComboBox::activated), this, [this] {
    if (!FiltersReady) return;
    refill();
    SetCaption();
  });
  lvListView->header()->setSectionsClickable(true);
  lvListView->header()->setSortIndicatorShown(true);
  connect(lvListView->header(), &QHeaderView::sectionClicked, this,
          [this](int c) { headerClicked(c); });
  connect(lvListView, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* row) { rowClicked(row); });
  connect(lvListView, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (lvListView->topLevelItemCount() == 0) return;
    if (IndividualMode)
      mnuDetalies_Click();
    else
      mnuFind_Click();
  });
  // Unlike activated, currentIndexChanged also fires when code sets the index. Busy therefore
  // keeps the loading code from starting a refill for each step.
  connect(Combo2, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    if (Busy) return;
    Rtype = i;
    // The team names depend on the basis and the members on the chosen team, so the two are filled
    // in that order before the list.
    if (!IndividualMode) {
      Label1->setText(Combo2->currentText());
      FillTeamCombo();
      FillTeamMembers();
    }
    refill();
    SetCaption();
  });
  connect(Combo3, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { FillTeamMembers(); });
  // Column 0 carries the check box. Code that sets check states blocks this signal, so that a fill
  // does not write the ticks back to the database.
  connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0) memberTicked(item);
  });
  // A second click on the same header turns the order round. A click on another header keeps the
  // current direction, unlike headerClicked, which starts a new column ascending.
  connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (c == memberSort_)
      memberDesc_ = !memberDesc_;
    else
      memberSort_ = c;
    ListView1->sortItems(memberSort_, memberDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  for (int i = 0; i < 2; ++i)
    connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { tickAll(i == 0); });
  connect(ListView2, &QTreeWidget::itemClicked, this, [this] { teamGroupClicked(); });
  connect(UpDown1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { coefficientChanged(); });
  // The spin box passes the value on through valueChanged, which leads to coefficientChanged. A
  // press that leaves the value as it was emits nothing and so stores nothing.
  connect(Command1[0], &QPushButton::clicked, this, [this] { UpDown1->setValue(0); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { UpDown1->setValue(100); });
  // A new team size affects the field and its colour check here. It is written to the database
  // when the window closes, in done.
  connect(UpDown2, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    Text2[0]->setText(QString::number(v));
    colourTicked();
  });
}

// ---------------------------------------------------------------- load

void frmResults::Form_Load() {
  // Busy stays up until the columns are ready. Without it, filling Combo2 below would already
  // start its handler and with it a refill.
  Busy = true;
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  const QTreeWidgetItem* node = tv ? tv->currentItem() : nullptr;
  // Climbs the given number of levels from a node and returns the key found there, or an empty
  // string when the tree ends sooner.
  auto keyAt = [](const QTreeWidgetItem* n, int up) {
    for (int i = 0; i < up && n; ++i) n = n->parent();
    return n ? tree::nodeKey(n) : QString();
  };
  // The last letter of a node's key tells its level in the tree, and the level tells how far up
  // the event stands: three steps from S or K, two from F or B, one from D or V, none otherwise.
  const QString key = node ? tree::nodeKey(node) : QString();
  const QChar kind = key.isEmpty() ? QChar() : key.back();
  if (kind == QLatin1Char('S') || kind == QLatin1Char('K')) {
    EventKey = keyAt(node, 3);
    DateKey = keyAt(node, 2);
    GroupKey = keyAt(node, 1);
  } else if (kind == QLatin1Char('F')) {
    EventKey = keyAt(node, 2);
    DateKey = keyAt(node, 1);
    GroupKey = key;
  } else if (kind == QLatin1Char('B')) {
    // No group is chosen at this level, so GroupKey is not set. FillFlows then finds no match for
    // it and starts with the first item.
    EventKey = keyAt(node, 2);
    DateKey = keyAt(node, 1);
  } else if (kind == QLatin1Char('D') || kind == QLatin1Char('V')) {
    EventKey = keyAt(node, 1);
    DateKey = key;
  } else {
    // The selected node is taken as the event itself. If none of its days has the key R, FillData
    // falls back to the first day.
    EventKey = key;
    DateKey = QStringLiteral("R");
  }
  try {
    // The status bar also keeps the event's name for later: ComSvod reads it back as the
    // protocol's heading.
    if (auto ev = db().first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, EventKey)))
      StatusBar1->showMessage(ev->text(fld::EVENT_NAME));
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  try {
    const bool flat = core::keys::read(core::keys::tlbStyle) == 1;
    for (QAction* a : Toolbar1->actions())
      if (auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a))) b->setAutoRaise(flat);
  } catch (const std::exception&) {
    // A broken setting: the buttons keep their look.
  }
  resize(platform::twips(kListTwips), platform::twips(kHeightTwips));
  IndividualMode = true;
  Combo2->addItems({S("Город"), S("Клуб")});
  Combo2->setCurrentIndex(0);
  // The columns.
  lvListView->setColumnCount(kColumns);
  QStringList caps;
  for (const QString& c : captions()) caps << c;
  lvListView->setHeaderLabels(caps);
  tipHeaders(*lvListView);
  // Positions count from 1 and visual indexes from 0, so position 5 means visual index 4. Each
  // move shifts other sections, so the current visual index is asked for again in every pass.
  for (int k = kColumns - 1; k >= 0; --k) {
    const int visual = lvListView->header()->visualIndex(k);
    lvListView->header()->moveSection(visual, positions()[size_t(k)] - 1);
  }
  restoreWidths();
  for (int k = colEstPred; k < kColumns; ++k) setWidth(k, widths()[size_t(k)]);
  SortColumn = 1;
  Busy = false;
  // The order matters: the groups need the day set by FillData, and the teams need the basis that
  // FillCombo reads from the event. FillFlows already fills the list, and FillCombo fills it again
  // once the apparatus filter has its items.
  FillData();
  FillFlows();
  FillCombo();
  FillTeamCombo();
  FillTeamMembers();
  memberSort_ = 0;
  lvListView->header()->setSortIndicator(0, Qt::AscendingOrder);
  updateCommands();
  SetCaption();
}

// Fills the day filter and DateKeys side by side, so that an index in one is valid in the other.
// Signals are blocked, and the caller goes on to fill the groups.
void frmResults::FillData() {
  const QSignalBlocker b(Combo4);
  Combo4->clear();
  DateKeys.clear();
  try {
    auto cur = db().cursor(data::Table::DATES, data::Where::eq(fld::DATE_PARENT, EventKey),
                           F(fld::DATE_NAME) + QStringLiteral(", ") + F(fld::DATE_ID),
                           {F(fld::DATE_KEY), F(fld::DATE_VALUE)});
    while (cur.next()) {
      const QString key = cur.text(fld::DATE_KEY);
      QString text = cur.text(fld::DATE_VALUE);
      // A day whose key ends in V is marked in the list as the totals.
      if (key.endsWith(QLatin1Char('V'))) text += S(" Итоги");
      Combo4->addItem(text);
      DateKeys << key;
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  // The day chosen in the tree is selected if it is among those read, otherwise the first. An
  // event without days leaves the index at -1, which FillFlows takes as no day.
  const int at = DateKeys.indexOf(DateKey);
  Combo4->setCurrentIndex(at >= 0 ? at : (DateKeys.isEmpty() ? -1 : 0));
}

void frmResults::FillFlows() {
  FiltersReady = false;
  {
    const QSignalBlocker b(Combo1);
    Combo1->clear();
  }
  // GroupFullKeys has one entry for each item of the filter, while GroupKeys covers the real
  // groups. With two groups the filter has three items, GroupFullKeys three entries and GroupKeys
  // two.
  GroupFullKeys.clear();
  GroupKeys.clear();
  const int day = Combo4->currentIndex();
  bool anyRow = false;
  QString dayPrefix;
  if (day >= 0) {
    dayPrefix = EventKey + QLatin1Char('.') + DateKeys[day];
    try {
      // The dot added to the prefix makes the day's key match as a whole part of the full key, not
      // as the beginning of a longer one.
      auto cur =
          db().cursor(data::Table::FLOWS,
                      data::Where::keyPrefix(fld::FLOW_FULLKEY, dayPrefix + QLatin1Char('.')),
                      F(fld::FLOW_FULLNAME) + QStringLiteral(", ") + F(fld::FLOW_ID),
                      {F(fld::FLOW_KEY), F(fld::FLOW_FULLKEY), F(fld::FLOW_FULLNAME)});
      const QSignalBlocker b(Combo1);
      while (cur.next()) {
        // Set before the key is tested, so a day whose rows all end in another letter still gets
        // the item for all groups.
        anyRow = true;
        const QString key = cur.text(fld::FLOW_KEY);
        if (!key.endsWith(QLatin1Char('F'))) continue;
        Combo1->addItem(cur.text(fld::FLOW_FULLNAME));
        GroupFullKeys << cur.text(fld::FLOW_FULLKEY);
        GroupKeys << key;
      }
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
  }
  if (anyRow) {
    const QSignalBlocker b(Combo1);
    // The item for all groups stands for the bare day prefix, which takes the place of a group's
    // full key when FillList reads the rows.
    Combo1->addItem(allText());
    GroupFullKeys << dayPrefix;
  }
  FiltersReady = true;
  if (Combo1->count() > 0) {
    // GroupKeys and the filter run in the same order, so the index carries over. A group that the
    // new day lacks gives -1, and the first item is taken.
    const int at = GroupKeys.indexOf(GroupKey);
    {
      const QSignalBlocker b(Combo1);
      Combo1->setCurrentIndex(at >= 0 ? at : 0);
    }
    refill();
    SetCaption();
  } else {
    // A day without groups shows no rows of the day shown before.
    FillList(-1);
  }
}

void frmResults::FillCombo() {
  try {
    if (auto ev = db().first(data::Table::EVENTS, data::keyIs(data::Table::EVENTS, EventKey))) {
      Busy = true;
      // The stored basis is used as an index of Combo2, so values other than 0 and 1 are passed
      // over and the combo box keeps its setting. The label is set by hand, since Busy stops the
      // handler that would do it.
      if (const auto t = data::optInt(*ev, fld::EVENT_TEAM_TYPE); t && (*t == 0 || *t == 1)) {
        Combo2->setCurrentIndex(int(*t));
        Rtype = int(*t);
        Label1->setText(Combo2->currentText());
      }
      // The handler of UpDown2 does not look at Busy, so setting the stored size here also updates
      // the field and its colour.
      if (const auto n = data::optInt(*ev, fld::EVENT_TEAM_N)) UpDown2->setValue(int(*n));
      Busy = false;
    }
    FiltersReady = false;
    ListView2->clear();
    for (const TeamGroup& g : teamGroups(db(), EventKey)) {
      auto* it =
          new QTreeWidgetItem(ListView2, {g.name, coefficientText(g.k), g.flowKey, g.fullKey});
      it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    FiltersReady = true;
  } catch (const data::DbError& e) {
    Busy = false;
    FiltersReady = true;
    core::errorBox(e, this);
  }
  // Selecting the first group from code sends no click, so its name and coefficient are put into
  // the fields by calling the handler directly.
  if (ListView2->topLevelItemCount() > 0) {
    ListView2->setCurrentItem(ListView2->topLevelItem(0));
    teamGroupClicked();
  }
  {
    const QSignalBlocker b(Combo5);
    Combo5->clear();
    Combo5->addItems(apparatusItems());
    // Item 0 means all apparatus, so the index of any other item is the slot number that FillList
    // uses, counted from 1.
    Combo5->setCurrentIndex(0);
  }
  if (FiltersReady) {
    refill();
    SetCaption();
  }
}

// ---------------------------------------------------------------- the list

void frmResults::setWidth(int column, int twips) {
  // A column narrower than a pixel is hidden.
  if (twips < int(platform::kTwipsPerPixel)) {
    lvListView->setColumnHidden(column, true);
    return;
  }
  lvListView->setColumnHidden(column, false);
  lvListView->setColumnWidth(column, platform::twips(twips));
  // The width in twips is also kept in the header item's user data, under the column it belongs
  // to.
  lvListView->headerItem()->setData(column, Qt::UserRole, twips);
}

void frmResults::restoreWidths() {
  // Covers the columns up to colDate. Callers set those from colEstPred onwards themselves, in a
  // loop of their own.
  for (int k = 0; k <= colDate; ++k) setWidth(k, widths()[size_t(k)]);
}

void frmResults::FillList(int index) {
  // The check comes before the list is cleared, so a call made while Busy leaves the rows on
  // screen as they are.
  if (Busy) return;
  lvListView->clear();
  // Team rows cover the whole event, whatever day the filters stand on.
  if (!IndividualMode) {
    FillListCom();
    return;
  }
  // An index of -1, as FillFlows passes for a day without groups, ends here with the list already
  // empty.
  if (index < 0 || index >= GroupFullKeys.size()) return;
  // An earlier fill may have hidden columns, for one apparatus or for team rows, so the standard
  // widths are put back before anything else is decided.
  restoreWidths();
  for (int k = colEstPred; k < kColumns; ++k) setWidth(k, widths()[size_t(k)]);
  // The combo box is still empty during the first fill, when its index is -1. That counts as slot
  // 0, all apparatus.
  const int slot = Combo5->currentIndex() > 0 ? Combo5->currentIndex() : 0;
  std::vector<ListRow> rows;
  bool anyEntry = false;
  try {
    rows = individualRows(db(), EventKey, GroupFullKeys[index], slot, columnField(SortColumn),
                          &anyEntry);
  } catch (const std::exception& e) {
    // A database error brings its own message and code. Any other exception is shown with its own
    // text and the number 5.
    const QString what = dynamic_cast<const data::DbError*>(&e)
                             ? static_cast<const data::DbError&>(e).message()
                             : QString::fromUtf8(e.what());
    const int number =
        dynamic_cast<const data::DbError*>(&e) ? static_cast<const data::DbError&>(e).code() : 5;
    platform::msgBox(S("Ошибка ") + QString::number(number) + QStringLiteral(": ") + what +
                         S(". Попробуйте повторить операцию."),
                     Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  // The rows are built outside the tree and added in one call, so the view does not have to follow
  // each of them.
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(rows.size()));
  for (const ListRow& r : rows) {
    auto* it = new ResultItem;
    for (int k = 0; k < kColumns; ++k) {
      it->setText(k, r.cells[size_t(k)]);
      if (isNumberColumn(k)) it->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    }
    it->setIcon(0, tree::listIcon(r.icon));
    it->setData(0, Qt::UserRole, r.icon);
    items << it;
  }
  lvListView->addTopLevelItems(items);
  // With one apparatus chosen, its place and result columns get 1000 twips and those of the other
  // six get 0, which hides them. For slot 3 the columns left are colPosV1 + 2 and colResultV1 + 2.
  if (anyEntry && slot > 0) {
    for (int s = 1; s <= 7; ++s) {
      const int w = s == slot ? 1000 : 0;
      setWidth(colPosV1 + s - 1, w);
      setWidth(colResultV1 + s - 1, w);
    }
  }
  widenToTexts(*lvListView, isNumberColumn);
  // Sorting comes before the selection, so the row selected below is the first one as the user
  // sees it. The sort column and direction carry over from the previous fill.
  sortList();
  if (lvListView->topLevelItemCount() > 0) {
    QTreeWidgetItem* first = lvListView->topLevelItem(0);
    lvListView->setCurrentItem(first);
    lvListView->scrollToItem(first);
    // Setting the current item does not send itemClicked, so the header captions for this entry
    // are set by a direct call.
    rowClicked(first);
  }
}

void frmResults::sortList() {
  lvListView->sortItems(listSort_, listDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Repeated clicks on a header alternate the direction, and a new column starts ascending.
// SortColumn also goes into the query of the next FillList, which reads the rows by that column's
// field.
void frmResults::headerClicked(int c) {
  if (c == listSort_)
    listDesc_ = !listDesc_;
  else
    listDesc_ = false;
  listSort_ = c;
  SortColumn = c;
  sortList();
}

// The names of the seven place and result columns follow the clicked entry, so they are read again
// for each row. An entry that can't be found leaves the captions of the row before.
void frmResults::rowClicked(QTreeWidgetItem* row) {
  if (!IndividualMode || !row) return;
  try {
    const auto g =
        db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, row->text(colKey)));
    if (!g) return;
    const SlotCaptions c = slotCaptions(*g);
    QTreeWidgetItem* h = lvListView->headerItem();
    for (int s = 0; s < 7; ++s) {
      h->setText(colPosV1 + s, c.place[size_t(s)]);
      h->setText(colResultV1 + s, c.score[size_t(s)]);
    }
  } catch (const data::DbError&) {
    // The headers keep their names; the row is still shown.
  }
}

// Falls back to the first row when none is current, so the result is null only for an empty list.
QTreeWidgetItem* frmResults::selectedRow() const {
  if (lvListView->topLevelItemCount() == 0) return nullptr;
  QTreeWidgetItem* r = lvListView->currentItem();
  return r ? r : lvListView->topLevelItem(0);
}

// ---------------------------------------------------------------- team rows

std::optional<Team> frmResults::selectedTeam() const {
  // Rows stand for teams in team mode alone. The name is taken from the column that FillListCom
  // filled for the current basis.
  if (IndividualMode) return std::nullopt;
  const QTreeWidgetItem* r = selectedRow();
  if (!r) return std::nullopt;
  const Basis b = basis();
  return Team{r->text(b == Basis::City ? colCity : colTeam)};
}

void frmResults::FillListCom() {
  // All columns are hidden first, then the few that team rows use are given widths. A width of 1
  // twip is under setWidth's limit of a pixel, so it keeps its column hidden.
  for (int k = 0; k < kColumns; ++k) lvListView->setColumnHidden(k, true);
  lvListView->clear();
  const bool city = basis() == Basis::City;
  setWidth(colCity, city ? 3500 : 1);
  setWidth(colTeam, city ? 1 : 3500);
  setWidth(colCoach, 1);
  setWidth(colResult, 2500);
  setWidth(colPos, 2500);
  // The groups and coefficients come from the frame's list, not from the database, so the totals
  // follow what the user sees there.
  std::vector<TeamGroup> groups;
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView2->topLevelItem(i);
    groups.push_back({it->text(0), coefficientOf(it->text(1)), it->text(2), it->text(3)});
  }
  const std::vector<TeamRow> rows = teamRows(db(), EventKey, basis(), groups);
  QList<QTreeWidgetItem*> items;
  for (const TeamRow& r : rows) {
    auto* it = new ResultItem;
    it->setText(city ? colCity : colTeam, r.team.name);
    it->setText(colResult, r.totalText);
    it->setText(colPos, r.place);
    it->setTextAlignment(colResult, Qt::AlignRight | Qt::AlignVCenter);
    it->setTextAlignment(colPos, Qt::AlignRight | Qt::AlignVCenter);
    items << it;
  }
  lvListView->addTopLevelItems(items);
  // Coming from another column, the list turns to the total, highest first. If it already stands
  // on the total, the user's direction is kept when a tick or coefficient rebuilds the rows.
  if (listSort_ != colResult) {
    listSort_ = colResult;
    listDesc_ = true;
  }
  SortColumn = listSort_;
  sortList();
  if (lvListView->topLevelItemCount() > 0) lvListView->setCurrentItem(lvListView->topLevelItem(0));
}

// Combo3 and teams_ run in the same order, and FillTeamMembers uses the combo box's index to look
// up the team. Signals are blocked here, so callers call FillTeamMembers themselves afterwards.
void frmResults::FillTeamCombo() {
  const QSignalBlocker b(Combo3);
  Combo3->clear();
  teams_.clear();
  try {
    teams_ = teams(db(), EventKey, basis());
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  for (const Team& t : teams_) Combo3->addItem(t.name);
  Combo3->setCurrentIndex(teams_.empty() ? -1 : 0);
}

void frmResults::FillTeamMembers() {
  // Setting check states would send itemChanged for each row, and memberTicked would store what
  // was just read.
  const QSignalBlocker b(ListView1);
  ListView1->clear();
  const int i = Combo3->currentIndex();
  std::vector<Member> members;
  // With no team chosen, or after a failed read, the list stays empty and the sums below come out
  // as zero.
  if (i >= 0 && i < int(teams_.size())) {
    try {
      members = teamMembers(db(), EventKey, basis(), teams_[size_t(i)]);
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
  }
  for (const Member& m : members) {
    auto* it = new MemberItem(ListView1,
                              {m.name, m.group, m.resultText, m.creditText, m.girlKey, m.groupKey});
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(0, m.checked ? Qt::Checked : Qt::Unchecked);
    it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    it->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  }
  ListView1->sortItems(memberSort_, memberDesc_ ? Qt::DescendingOrder : Qt::AscendingOrder);
  CalcCheckedSum();
}

// Adds up the credited amounts of the ticked members, as they stand in column 3. Ticks of 9,500
// and 8,250 give a count of 2 and a sum of 17,750; unticked rows count in the total number alone.
void frmResults::CalcCheckedSum() {
  int ticked = 0;
  float sum = 0;
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* it = ListView1->topLevelItem(i);
    if (it->checkState(0) != Qt::Checked) continue;
    ++ticked;
    // The sum is kept in single precision and becomes a double just for formatting with three
    // decimals.
    sum = float(sum + float(tree::cellNumber(it->text(3))));
  }
  Text2[1]->setText(QString::number(ListView1->topLevelItemCount()));
  Text2[2]->setText(QString::number(ticked));
  Text5->setText(tree::regionalFixed(double(sum), 3));
  colourTicked();
}

// Compares the number of ticked members with the team size as text. With a size of 10, ten ticks
// turn the field green, and nine or eleven turn it red.
void frmResults::colourTicked() {
  QPalette p = Text2[2]->palette();
  p.setColor(QPalette::Base,
             Text2[2]->text() == Text2[0]->text() ? QColor(192, 255, 192) : QColor(255, 192, 192));
  Text2[2]->setPalette(p);
}

// The tick is stored before the team rows are built, because teamRows works from the database. A
// failed write is reported, and the sum still follows the ticks on screen.
void frmResults::memberTicked(QTreeWidgetItem* item) {
  try {
    storeTick(db(), item->text(4), item->checkState(0) == Qt::Checked);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  CalcCheckedSum();
  if (!IndividualMode) FillListCom();
}

// Sets the check boxes with signals blocked and stores the keys in one call. Otherwise
// memberTicked would run for each row and rebuild the team rows each time.
void frmResults::tickAll(bool on) {
  QStringList keys;
  {
    const QSignalBlocker b(ListView1);
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
      QTreeWidgetItem* it = ListView1->topLevelItem(i);
      it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
      keys << it->text(4);
    }
  }
  try {
    storeTicks(db(), keys, on);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  CalcCheckedSum();
  if (!IndividualMode) FillListCom();
}

void frmResults::teamGroupClicked() {
  QTreeWidgetItem* g = ListView2->currentItem();
  if (!g) return;
  // Busy tells coefficientChanged that the value is just being shown. Without it, choosing a group
  // would write its coefficient back and refill the members.
  Busy = true;
  Text3->setText(g->text(0));
  // Rounding is needed because a product can fall just short of a whole number: 0.29 times 100
  // comes out slightly under 29, and cutting it off would give 28.
  UpDown1->setValue(int(platform::roundHalfEven(double(coefficientOf(g->text(1))) * 100.0)));
  // Written here as well, because the spin box sends no signal when the new group has the same
  // value as the one before.
  Text4->setText(coefficientText(float(UpDown1->value()) / 100.0f));
  Busy = false;
}

void frmResults::coefficientChanged() {
  // The field follows the spin box in either case: 75 is shown as 0.75. What comes after the Busy
  // check is for changes made by the user.
  Text4->setText(coefficientText(float(UpDown1->value()) / 100.0f));
  if (Busy) return;
  QTreeWidgetItem* g = ListView2->currentItem();
  if (!g) return;
  // The list entry must change before FillListCom runs, since that method takes the coefficients
  // from this list. The database must change before the members are read again.
  g->setText(1, Text4->text());
  try {
    storeCoefficient(db(), g->text(2), coefficientOf(Text4->text()));
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  FillTeamMembers();
  if (!IndividualMode) FillListCom();
}

// ---------------------------------------------------------------- mode and heading

void frmResults::setTeamMode(bool team) {
  {
    const QSignalBlocker b(tlb[QStringLiteral("tlbTeam")]);
    tlb[QStringLiteral("tlbTeam")]->setChecked(team);
  }
  // The former mode decides what follows: filters are saved or restored and the list is rebuilt on
  // a real change, not when the same mode is set again.
  const bool old = IndividualMode;
  Option1[team ? 1 : 0]->setChecked(true);
  IndividualMode = Option1[0]->isChecked();
  for (QComboBox* c : {Combo4, Combo1, Combo5}) c->setEnabled(IndividualMode);
  FiltersReady = false;
  if (!IndividualMode && old) {
    // Saved in the order group, day, apparatus, and restored by the same positions below. The
    // filters are disabled in team mode, and their items stay as they are, so the indexes still
    // fit on return.
    savedFilters_ = {Combo1->currentIndex(), Combo4->currentIndex(), Combo5->currentIndex()};
    // The last items stand for all groups and the last day. These calls change the display alone,
    // since the filters' handlers listen to the user's choice.
    Combo1->setCurrentIndex(Combo1->count() - 1);
    Combo4->setCurrentIndex(Combo4->count() - 1);
    Combo5->setCurrentIndex(0);
    Label1->setText(Combo2->currentText());
    Frame3->show();
  } else if (IndividualMode && !old) {
    Combo1->setCurrentIndex(savedFilters_[0]);
    Combo4->setCurrentIndex(savedFilters_[1]);
    Combo5->setCurrentIndex(savedFilters_[2]);
    Frame3->hide();
    // Team mode sorted by the total; the individual list starts by name again.
    if (listSort_ == colResult) {
      listSort_ = 0;
      listDesc_ = false;
    }
  }
  FiltersReady = true;
  if (old != IndividualMode) {
    if (!IndividualMode) {
      FillListCom();
    } else {
      refill();
      QTreeWidgetItem* h = lvListView->headerItem();
      // Returns the place and result columns to their general captions, then lets rowClicked name
      // them for the selected entry. If that entry can't be read, the general captions remain.
      for (int k = colPosV1; k <= colResultV1 + 6; ++k) h->setText(k, captions()[size_t(k)]);
      if (QTreeWidgetItem* r = selectedRow()) rowClicked(r);
    }
  }
  updateCommands();
  SetCaption();
}

void frmResults::updateCommands() {
  // The team protocol is built in this class, so it is available in team mode whatever commands
  // are registered. The individual one depends on the registered command.
  const bool svod = !IndividualMode || core::commands().has(QString::fromLatin1(cmd::SvodProt));
  mnuSvod->setEnabled(svod);
  tlb[QStringLiteral("tlbSvod")]->setEnabled(svod);
  tlb[QStringLiteral("tlbTable")]->setEnabled(IndividualMode);
  tlb[QStringLiteral("tlbShow")]->setEnabled(IndividualMode);
  tlb[QStringLiteral("tlbMedals")]->setEnabled(
      core::commands().has(QString::fromLatin1(cmd::frmMedals)));
  tlb[QStringLiteral("tlbRegions")]->setEnabled(
      core::commands().has(QString::fromLatin1(cmd::frmRegions)));
}

void frmResults::SetCaption() {
  if (!IndividualMode) {
    Label2->setText(Combo2->currentIndex() == 0 ? S("Результаты в командном зачете (по городам)")
                                                : S("Результаты в командном зачете (по клубам)"));
    return;
  }
  // The last item stands for all groups. A filter without items is described the same way.
  const bool all = Combo1->count() == 0 || Combo1->currentIndex() == Combo1->count() - 1;
  QString t = all ? S("Результаты в личном зачете по всем группам")
                  : S("Результаты в личном зачете по группе ") + Combo1->currentText();
  t += QStringLiteral(", ") + Combo4->currentText() + QStringLiteral(", ");
  t += Combo5->currentIndex() > 0 ? Combo5->currentText() : S("все виды");
  Label2->setText(t);
}

// ---------------------------------------------------------------- commands

void frmResults::mnuDetalies_Click() {
  if (lvListView->topLevelItemCount() == 0) return;
  // The marks view needs a selected row in the list it is given, so the first row is taken when
  // none is current.
  if (!lvListView->currentItem()) lvListView->setCurrentItem(lvListView->topLevelItem(0));
  frmResDetalies view(lvListView, this);
  // The view is modal and walks this same list, so after it closes the list stands on the entry
  // shown last.
  view.exec();
}

void frmResults::mnuFind_Click() {
  // Tells the search window who opened it, and must be set before the timer runs the command.
  core::state().CallFrom = core::kCallFromResults;
  QTimer::singleShot(1, [] { runQuiet(cmd::frmFind); });
}

void frmResults::mnuShow_Click() {
  QTreeWidgetItem* row = selectedRow();
  if (!row) return;
  showInCompetition(*this, row->text(colKey));
}

// Closes the window and shows the entry of `key` in the main window: its
// flow selected, the entry's row selected and loaded into the panel. Found by
// its key, so two athletes of one name are never confused.
void showInCompetition(QWidget& window, const QString& key) {
  // The flow is looked up while the window is still open, so a database error can be shown over it
  // and leaves it open.
  QString flowKey;
  try {
    if (auto g = core::db().first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, key)))
      flowKey = g->text(fld::GIRL_PARENT);
  } catch (const data::DbError& e) {
    core::errorBox(e, &window);
    return;
  }
  core::MainWindow* mw = core::mainWindow();
  window.close();
  if (!mw || flowKey.isEmpty()) return;
  QTreeWidget* tv = mw->treeView();
  {
    // The selection is made without signals and the click handler is then called once by hand,
    // which loads the list that is searched below.
    const QSignalBlocker b(tv);
    mw->SelectNode(flowKey);
  }
  mw->tvTreeView_NodeClick();
  if (QTreeWidget* lv = mw->listView()) {
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
      QTreeWidgetItem* r = lv->topLevelItem(i);
      const bool match = r->text(tree::colKey) == key;
      // Set for each row, so a selection left from before is cleared along with selecting the
      // entry.
      r->setSelected(match);
      if (match) {
        // NoUpdate makes the row current without touching the selection, which this loop sets
        // itself.
        lv->setCurrentItem(r, 0, QItemSelectionModel::NoUpdate);
        lv->scrollToItem(r);
      }
    }
  }
  if (tv) tree::BoldSelectedOnly(*tv);
  if (QTreeWidget* lv = mw->listView()) lv->setFocus();
  runQuiet(cmd::FillLabels);
}

void frmResults::mnuExcel_Click() { toExcel(); }

void frmResults::mnuSvod_Click() {
  if (!IndividualMode) {
    ComSvod();
    return;
  }
  const int i = Combo1->currentIndex();
  // An individual protocol covers one group, so the closing item for all groups is refused and the
  // user is sent back to the filter.
  if (Combo1->count() == 0 || i == Combo1->count() - 1) {
    platform::msgBox(S("Для формирования итогового протокома выберите группу!"), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    Combo1->setFocus();
    return;
  }
  core::MainWindow* mw = core::mainWindow();
  if (!mw || i < 0 || i >= GroupKeys.size()) return;
  {
    // The command is started by name without arguments, so the group is first selected in the main
    // window's tree.
    const QSignalBlocker b(mw->treeView());
    mw->SelectNode(GroupKeys[i]);
  }
  mw->tvTreeView_NodeClick();
  runQuiet(cmd::SvodProt);
}

void frmResults::toExcel() {
  const int n = lvListView->topLevelItemCount();
  if (n == 0) {
    platform::msgBox(S("Таблица результатов не заполнена!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  // The list is copied before the document starts, with its captions, column order and widths as
  // they stand on screen. The first visible column gets position 1, and a hidden column gets width
  // 0.
  ListCopy copy;
  copy.heading = Label2->text();
  const QTreeWidgetItem* h = lvListView->headerItem();
  for (int k = 0; k < kColumns; ++k) {
    copy.captions[size_t(k)] = h->text(k);
    copy.positions[size_t(k)] = lvListView->header()->visualIndex(k) + 1;
    copy.widths[size_t(k)] =
        lvListView->isColumnHidden(k) ? 0 : int(platform::toTwips(lvListView->columnWidth(k)));
  }
  for (int i = 0; i < n; ++i) {
    std::array<QString, kColumns> cells;
    for (int k = 0; k < kColumns; ++k) cells[size_t(k)] = lvListView->topLevelItem(i)->text(k);
    copy.rows.push_back(cells);
  }
  // The mode is read from the hidden radio buttons, which setTeamMode keeps in step with
  // IndividualMode.
  copy.individual = Option1[0]->isChecked();
  copy.apparatus = Combo5->currentIndex();
  copy.basis = basis();
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Unsaved;
  run.fileName = S("Результаты соревнования");
  run.progressTitle = S("Выгрузка в Excel");
  run.owner = this;
  // The question is asked as the document's options step, and the answer decides its result: true
  // for yes, false otherwise.
  run.options = [this] {
    return platform::msgBox(S("Выгрузить таблицу резельтатов в Excel?"), Buttons::YesNo,
                            Icon::Question, QString(), this) == platform::Answer::Yes;
  };
  // The copy is captured by reference, so the document must be filled before this method returns.
  run.fill = [&copy](office::Workbook& wb, documents::Progress& p) {
    p.setRange(int(copy.rows.size()));
    buildListCopy(wb.sheet(1), copy, [&](int k) { p.setStep(k); });
  };
  documents::runDocument(run);
}

void frmResults::ComSvod() {
  // Leaving the format dialog without agreeing ends here, before anything is changed.
  if (!documents::askDocFormat(QStringLiteral("Excel"), documents::DocFormatLayout::entryList(),
                               this))
    return;
  Rtype = Combo2->currentIndex();
  Protocol p;
  p.language = core::app().DocLanguage;
  p.basis = basis();
  documents::DocumentRun run;
  run.output = documents::DocumentRun::Output::Saved;
  run.fileName = S("Итоговый протокол (Командный зачет)");
  run.progressTitle = S("Итоговый протокол");
  run.toPDF = documents::docOptions().toPDF;
  run.owner = this;
  // Runs inside runDocument and holds p by reference, so p must outlive the run. The new sort
  // order stays in the window afterwards.
  run.fill = [this, &p](office::Workbook& wb, documents::Progress&) {
    // The list as it is printed: by total, highest first.
    listSort_ = colResult;
    listDesc_ = true;
    sortList();
    const QTreeWidgetItem* h = lvListView->headerItem();
    p.teamCaption = h->text(p.basis == Basis::City ? colCity : colTeam);
    p.totalCaption = h->text(colResult);
    p.placeCaption = h->text(colPos);
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* r = lvListView->topLevelItem(i);
      // Both name columns are passed on, although FillListCom fills just the one for the basis;
      // the basis and caption in p tell which it is.
      p.teams.push_back({r->text(colCity), r->text(colTeam), r->text(colResult), r->text(colPos)});
    }
    // The event's name comes from the status bar, where Form_Load put it.
    p.eventName = StatusBar1->currentMessage();
    p.dateLine = eventDateLine(db(), EventKey, p.language);
    p.chiefJudge = judgeWithRole(db(), EventKey, S("Главный судья"));
    p.chiefSecretary = judgeWithRole(db(), EventKey, S("Главный секретарь"));
    buildProtocol(wb.sheet(1), p);
  };
  documents::runDocument(run);
}

// ---------------------------------------------------------------- events

void frmResults::openPopup(const QPoint& global) {
  // The menu belongs to the popup host, so its items are set for the current mode each time before
  // it opens: marks and showing the entry for individual rows, search for team rows.
  if (lvListView->topLevelItemCount() == 0) return;
  core::PopupHost* host = core::popupHost();
  if (!host || !host->popup(8)) return;
  if (QAction* a = host->item(QStringLiteral("mnuDetalies"))) a->setEnabled(IndividualMode);
  if (QAction* a = host->item(QStringLiteral("mnuShow"))) a->setEnabled(IndividualMode);
  if (QAction* a = host->item(QStringLiteral("mnuFind"))) a->setEnabled(!IndividualMode);
  host->popup(8)->popup(global);
}

// Mouse events of an item view arrive at its viewport and key presses at the list itself, which is
// why build installs the filter on both.
bool frmResults::eventFilter(QObject* o, QEvent* e) {
  if (o == lvListView->viewport() && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::RightButton) {
      openPopup(me->globalPosition().toPoint());
      return true;
    }
  }
  if (o == lvListView && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    // Return does what a double click does. The key is consumed, since the dialog would otherwise
    // take it as a press of its default button. With an empty list it passes through.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && lvListView->topLevelItemCount() > 0) {
      if (IndividualMode)
        mnuDetalies_Click();
      else
        mnuFind_Click();
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// Closing a visible dialog leads through reject to here, so the team basis and size are stored on
// leaving by the menu, the toolbar or the window frame. A failed write is reported and does not
// keep the window open.
void frmResults::done(int r) {
  try {
    storeTeamOptions(db(), EventKey, Combo2->currentIndex(), UpDown2->value());
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  QDialog::done(r);
}

}  // namespace results
