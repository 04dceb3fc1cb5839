// The participant card's controls: building the window and laying it out for the discipline.
#include "participants/frmgirl.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/cardbar.h"
#include "core/discipline.h"
#include "documents/cards/cardframe.h"
#include "participants/frmgirl_p.h"
#include "participants/memberimport.h"
#include "platform/clicks.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "platform/wheel.h"
#include "tree/icons.h"

namespace participants {

namespace {

using core::Sport;
using girlcard::apparatusPicture;
using girlcard::grey;
using girlcard::S;

// The first grade is blank, so index 0 means "no grade"; Combo1(0) starts there, while the member
// rows start at -1, which shows no text either.
QStringList grades() {
  return {QString(), S("3-й юн."), S("2-й юн."), S("1-й юн."), S("3-й"),          S("2-й"),
          S("1-й"),  S("КМС"),     S("МС"),      S("МСМК"),    S("Юный гимнаст"), S("Ю Г")};
}

// Newest year first, from three to forty years back: in 2024 the list runs from 2021 down to 1984,
// 38 entries. It is only an offer, since the boxes that use it also take typed text.
QStringList birthYears() {
  QStringList years;
  const int now = QDate::currentDate().year();
  for (int y = now - 3; y >= now - 40; --y) years << QString::number(y);
  return years;
}

// A List reference goes to the list icons; any other kind is looked up among the tree icons, at 16
// pixels.
QIcon iconOf(const IconRef& r) {
  return r.kind == IconRef::List ? tree::listIcon(r.number) : tree::treeIcon(r.number, 16);
}

// Makes one sunken, centred value box and returns it so the caller can keep the pointer for
// filling in later. The grid passed in already sits on its group box, so adding the label also
// hands its ownership to that box.
QLabel* cell(QGridLayout* g, int row, int col, int rowSpan = 1, int colSpan = 1) {
  auto* l = new QLabel;
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setAlignment(Qt::AlignCenter);
  g->addWidget(l, row, col, rowSpan, colSpan);
  return l;
}

// The plain counterpart of cell() for fixed wording. Callers keep the returned label only where a
// member array has a place for it.
QLabel* caption(QGridLayout* g, const char* text, int row, int col, int rowSpan = 1,
                int colSpan = 1) {
  auto* l = new QLabel(S(text));
  g->addWidget(l, row, col, rowSpan, colSpan);
  return l;
}

}  // namespace

// ---------------------------------------------------------------- building

void frmGirl::build() {
  // The steps depend on each other: the pages fill the member pointers that later steps, handlers
  // and the layout methods use without a null check, so applyLayout() and applyPresentation() may
  // only run after build() is done.
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);
  v->setSpacing(3);
  v->addWidget(buildTopBar());
  SSTab1 = new QTabWidget;
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // The main tab has to be built before the team tab, because it creates Text1(4), which the team
  // tab places in its own layout. In the other order the team tab would add a null pointer.
  SSTab1->addTab(buildMainTab(), S("Основные сведения"));
  SSTab1->addTab(buildTeamTab(),
                 QString(10, QLatin1Char(' ')) + S("Команда") + QString(12, QLatin1Char(' ')));
  SSTab1->addTab(buildSettingsTab(), S("Индивидуальные настройки"));
  // Connected after the pages are in: adding the first page to an empty tab widget already emits
  // currentChanged, which would run SSTab1_Click() in the middle of building.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  v->addWidget(SSTab1, 1);

  // Below the tabs: the type-ahead switch, or the aesthetic counters.
  Check4 = new QCheckBox(S("Использовать подсказки при вводе"));
  Check4->setObjectName(QStringLiteral("Check4"));
  v->addWidget(Check4);
  Picture10 = new QWidget;
  Picture10->setObjectName(QStringLiteral("Picture10"));
  auto* p10 = new QHBoxLayout(Picture10);
  p10->setContentsMargins(0, 0, 0, 0);
  auto* all = new QToolButton;
  all->setText(S("Отметить всех"));
  auto* none = new QToolButton;
  none->setText(S("Снять все отметки"));
  p10->addWidget(all);
  p10->addWidget(none);
  p10->addWidget(new QLabel(S("Всего:")));
  Label21[0] = new QLabel(QStringLiteral("0"));
  p10->addWidget(Label21[0]);
  p10->addWidget(new QLabel(S("Отмечено:")));
  Label21[1] = new QLabel(QStringLiteral("0"));
  p10->addWidget(Label21[1]);
  p10->addStretch();
  // MaxMember is the index of the last row in use, not a count, hence the inclusive bound: with 5,
  // rows 0 to 5 are visited. Rows with a blank name are left as they are. Each box that really
  // changes fires its own toggled handler; the table is then filled once, after the loop.
  auto mark = [this](bool on) {
    for (int i = 0; i <= MaxMember; ++i)
      if (!Text2[size_t(i)]->text().trimmed().isEmpty()) Check6[size_t(i)]->setChecked(on);
    EST_FillTable();
  };
  connect(all, &QToolButton::clicked, this, [mark] { mark(true); });
  connect(none, &QToolButton::clicked, this, [mark] { mark(false); });
  // Hidden explicitly while it still has no parent, so that showing the card does not bring it up
  // along with the other controls.
  Picture10->hide();
  v->addWidget(Picture10);

  v->addWidget(buildResults());
  v->addWidget(buildNavigation());

  // The team switch is never shown.
  Check1 = new QCheckBox(S("Групповое выступление"), this);
  // The box serves as the card's team flag: applyPresentation() reads it to choose the layout.
  // Setting it from code runs Check1_Click() only when the state really changes.
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->hide();
  connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
}

QWidget* frmGirl::buildTopBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("Picture7"));
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(S("Поток:")));
  ImageCombo3 = new QComboBox;
  ImageCombo3->setObjectName(QStringLiteral("ImageCombo3"));
  // activated fires for a choice made by the user and not for setCurrentIndex(), so code can fill
  // and position the flow list without running the handler.
  connect(ImageCombo3, &QComboBox::activated, this, [this] { ImageCombo3_Click(); });
  h->addWidget(ImageCombo3, 1);
  Check5 = new QCheckBox;
  Check5->setObjectName(QStringLiteral("Check5"));
  // toggled, unlike activated above, also fires when code changes the box, so setting Check5 from
  // code runs Check5_Click() if the state differs.
  connect(Check5, &QCheckBox::toggled, this, [this] { Check5_Click(); });
  h->addWidget(Check5);
  const char* teamTips[] = {"Загрузить состав команды из файла", "Очистить состав команды",
                            "Представление команды"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("Command2(%1)").arg(i));
    b->setToolTip(S(teamTips[i]));
    b->setText(QString::number(i + 1));
    // The position in the array is the number Command2_Click() receives, so the order of the tips,
    // the array and that method's cases must stay the same.
    Command2[size_t(i)] = b;
    h->addWidget(b);
  }
  connectMemberImport(*this);
  core::SaveExitLook look;
  look.saveText = S("Сохр.");
  look.exitText = S("Выход");
  look.pictures = false;
  // The shared pair comes back with save first and exit second, matching cases 0 and 1 of
  // Command1_Click(); the document button made below takes case 2.
  const auto saveExit = core::saveExitTools(look);
  Command1[0] = saveExit[0];
  Command1[1] = saveExit[1];
  Command1[2] = new QToolButton;
  Command1[2]->setObjectName(QStringLiteral("Command1(2)"));
  Command1[2]->setText(S("Док."));
  for (QToolButton* b : Command1) h->addWidget(b);
  for (int i = 0; i < 3; ++i) {
    // i is captured by value, so each button keeps its own number after the loop has moved on.
    connect(Command1[size_t(i)], &QToolButton::clicked, this, [this, i] { Command1_Click(i); });
    connect(Command2[size_t(i)], &QToolButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  // The card button follows the card's writer.
  Command1[2]->setEnabled(false);
  return bar;
}

QWidget* frmGirl::buildMainTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* frame = new QGroupBox(S("Основное"));
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* g = new QGridLayout(frame);
  const char* labels[] = {"Имя гимнастки (название команды)",
                          "Город (страна)",
                          "Клуб",
                          "Разряд",
                          "Год рождения",
                          "Тренер"};
  // Label and box numbers do not run in parallel. Labels 3 and 4 belong to the grade and year
  // combos, so label 5, the coach, goes with Text1(3).
  for (int i = 0; i < 6; ++i) {
    Label1[size_t(i)] = new QLabel(S(labels[i]));
    Label1[size_t(i)]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
  }
  // Five boxes are made, but only the first four are placed on the main tab; the fifth is the
  // author box at the foot of the team tab. All share the same change tracking and event filter.
  for (int i = 0; i < 5; ++i) {
    Text1[size_t(i)] = new QLineEdit;
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    connect(Text1[size_t(i)], &QLineEdit::textEdited, this, [this] {
      if (!Loading) setChanged();
    });
    Text1[size_t(i)]->installEventFilter(this);
  }
  platform::showFromStart(Text1[0]);  // read-only while the name is locked
  for (int i = 0; i < 2; ++i) {
    Combo1[size_t(i)] = new QComboBox;
    core::keepTypedText(*Combo1[size_t(i)]);
    Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    // currentTextChanged also fires when code fills the box, so the Loading flag is what separates
    // a user's edit from the card being loaded.
    connect(Combo1[size_t(i)], &QComboBox::currentTextChanged, this, [this] {
      if (!Loading) setChanged();
    });
  }
  // A birth year, a date or two years joined by a hyphen.
  Combo1[1]->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), Combo1[1]));
  Combo1[0]->addItems(grades());
  Combo1[0]->setCurrentIndex(0);
  Combo1[1]->addItems(birthYears());
  // Adding items to an empty combo makes the first one current. Without the reset a new card would
  // start with the year three years back as its birth year.
  Combo1[1]->setCurrentIndex(-1);
  g->addWidget(Label1[0], 0, 0, 1, 2);
  g->addWidget(Text1[0], 1, 0, 1, 2);
  g->addWidget(Label1[1], 2, 0);
  g->addWidget(Label1[2], 2, 1);
  g->addWidget(Text1[1], 3, 0);
  g->addWidget(Text1[2], 3, 1);
  g->addWidget(Label1[3], 4, 0);
  g->addWidget(Label1[4], 4, 1);
  g->addWidget(Combo1[0], 5, 0);
  g->addWidget(Combo1[1], 5, 1);
  g->addWidget(Label1[5], 6, 0, 1, 2);
  g->addWidget(Text1[3], 7, 0, 1, 2);
  Check7 = new QCheckBox(S("Выступает вне конкурса"));
  Check7->setObjectName(QStringLiteral("Check7"));
  // Hidden until applyLayout() shows it for a layout that has the out-of-competition switch.
  Check7->hide();
  // clicked is sent for the user's action and not for setChecked(), so loading the stored value
  // leaves VKChanged alone and no Loading test is needed.
  connect(Check7, &QCheckBox::clicked, this, [this] {
    VKChanged = true;
    setChanged();
  });
  g->addWidget(Check7, 8, 0, 1, 2);
  v->addWidget(frame);
  v->addStretch();
  return page;
}

QWidget* frmGirl::buildTeamTab() {
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);
  auto* frame = new QGroupBox(S("Состав команды"));
  frame->setObjectName(QStringLiteral("Frame7"));
  auto* fv = new QVBoxLayout(frame);
  auto* head = new QHBoxLayout;
  // Leaves room for the column of row numbers. The stretches 3, 1, 1 that follow repeat those of
  // the member grid, so the headings stay over their columns; change both together.
  head->addSpacing(24);
  head->addWidget(new QLabel(S("Имя")), 3);
  head->addWidget(new QLabel(S("Год")), 1);
  head->addWidget(new QLabel(S("Разряд")), 1);
  Label19 = new QLabel(S("Выст."));
  Label19->setObjectName(QStringLiteral("Label19"));
  head->addWidget(Label19);
  fv->addLayout(head);

  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Picture4"));
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(1);
  const QStringList years = birthYears(), grade = grades();
  // All kMemberRows rows are built whatever the discipline. applyLayout() and applyPresentation()
  // only open or close them, so code may index any row below kMemberRows.
  for (int i = 0; i < kMemberRows; ++i) {
    const size_t k = size_t(i);
    Label5[k] = new QLabel(QString::number(i + 1));
    Label5[k]->setObjectName(QStringLiteral("Label5(%1)").arg(i));
    platform::takeClicks(Label5[k], this);
    Text2[k] = new QLineEdit;
    Text2[k]->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    Combo2[k] = new QComboBox;
    core::keepTypedText(*Combo2[k]);
    Combo2[k]->addItems(years);
    Combo2[k]->setCurrentIndex(-1);
    Combo2[k]->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
    // Narrower than the validator of Combo1(1): it has no hyphen, so 12.05.2001 can be typed for a
    // member but 2001-2003 cannot.
    Combo2[k]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./]*")), Combo2[k]));
    Combo3[k] = new QComboBox;
    core::keepTypedText(*Combo3[k]);
    Combo3[k]->addItems(grade);
    Combo3[k]->setCurrentIndex(-1);
    Combo3[k]->setObjectName(QStringLiteral("Combo3(%1)").arg(i));
    Check6[k] = new QCheckBox;
    Check6[k]->setObjectName(QStringLiteral("Check6(%1)").arg(i));
    g->addWidget(Label5[k], i, 0);
    g->addWidget(Text2[k], i, 1);
    g->addWidget(Combo2[k], i, 2);
    g->addWidget(Combo3[k], i, 3);
    g->addWidget(Check6[k], i, 4);
    auto changed = [this] {
      if (!Loading) setChanged();
    };
    Text2[k]->installEventFilter(this);
    // textChanged also fires for setText(), so emptying a name from code clears the rest of the
    // row too. Loading holds back only the changed mark, not the clearing; code that fills a row
    // must therefore not empty the name after setting the other cells.
    connect(Text2[k], &QLineEdit::textChanged, this, [this, changed, k](const QString& t) {
      changed();
      // A member without a name keeps nothing of the row.
      if (t.isEmpty()) {
        Combo2[k]->setCurrentIndex(-1);
        // Needed besides the index reset: text typed by hand may match no item, the index is then
        // already -1, and setting it to -1 again would leave the text standing.
        Combo2[k]->setEditText(QString());
        Combo3[k]->setCurrentIndex(-1);
        Combo3[k]->setEditText(QString());
        Check6[k]->setChecked(false);
      }
      if (d_.is(Sport::EST)) EST_CalcTable();
    });
    connect(Combo2[k], &QComboBox::currentTextChanged, this, changed);
    connect(Combo3[k], &QComboBox::currentTextChanged, this, changed);
    // Every change of a tick, whether made here, by the mark buttons or through the performers
    // table, arrives at this handler, so the recalculation follows Check6 whichever control was
    // used.
    connect(Check6[k], &QCheckBox::toggled, this, [this, changed] {
      changed();
      EST_CalcTable();
    });
  }
  g->setColumnStretch(1, 3);
  g->setColumnStretch(2, 1);
  g->setColumnStretch(3, 1);
  Picture3 = new QScrollArea;
  Picture3->setObjectName(QStringLiteral("Picture3"));
  // The panel takes the width of the view and keeps the height its rows need, so only vertical
  // scrolling is left and the horizontal bar can be switched off.
  Picture3->setWidgetResizable(true);
  Picture3->setWidget(panel);
  Picture3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Not a separate control but the scroll area's own bar, owned by it; disabling it in
  // applyLayout() acts directly on the member list.
  FlatScrollBar1 = Picture3->verticalScrollBar();
  FlatScrollBar1->setObjectName(QStringLiteral("FlatScrollBar1"));
  fv->addWidget(Picture3, 1);
  auto* author = new QHBoxLayout;
  author->addWidget(new QLabel(S("Постановщик")));
  author->addWidget(Text1[4], 1);  // made with the main tab's boxes
  v->addWidget(frame, 1);
  v->addLayout(author);
  return page;
}

QWidget* frmGirl::buildSettingsTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(S("Группа")));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setReadOnly(true);
  platform::showFromStart(Text3);
  top->addWidget(Text3, 1);
  grid->addLayout(top, 0, 0, 1, 2);
  auto* dates = new QHBoxLayout;
  dates->addWidget(new QLabel(S("Дата выступления:")));
  Combo5 = new QComboBox;
  Combo5->setObjectName(QStringLiteral("Combo5"));
  // The item's position is passed on because EntryKeys, EntryGroupKeys and EntryVids are kept in
  // the order of the date list.
  connect(Combo5, &QComboBox::activated, this, [this](int i) { Combo5_Click(i); });
  dates->addWidget(Combo5, 1);
  grid->addLayout(dates, 1, 0, 1, 2);

  // count and boxes are references to members, so one call both builds a frame and fills the
  // matching pointers. Grid row 0 holds the apparatus count and slot s sits in row s + 1, so the
  // first slot is in row 1.
  auto settings = [](const char* title, const char* name, QComboBox*& count,
                     std::array<QComboBox*, kSlots>& boxes) {
    auto* f = new QGroupBox(S(title));
    f->setObjectName(QLatin1String(name));
    auto* g = new QGridLayout(f);
    g->addWidget(new QLabel(S("Программа:")), 0, 0);
    count = new QComboBox;
    g->addWidget(count, 0, 1);
    for (int s = 0; s < kSlots; ++s) {
      g->addWidget(new QLabel(QStringLiteral("В%1").arg(s + 1)), s + 1, 0);
      boxes[size_t(s)] = new QComboBox;
      g->addWidget(boxes[size_t(s)], s + 1, 1);
    }
    return f;
  };
  Frame16 = settings("Индивидуальные настройки", "Frame16", Combo4, ImageCombo1);
  Frame4 = settings("Настройки группы (только чтение)", "Frame4", Combo6, ImageCombo2);
  Combo4->setObjectName(QStringLiteral("Combo4"));
  Combo6->setObjectName(QStringLiteral("Combo6"));
  for (int s = 0; s < kSlots; ++s) {
    ImageCombo1[size_t(s)]->setObjectName(QStringLiteral("ImageCombo1(%1)").arg(s));
    ImageCombo2[size_t(s)]->setObjectName(QStringLiteral("ImageCombo2(%1)").arg(s));
    // Only the entry's own boxes get a handler; the ImageCombo2 boxes show the group's settings
    // and are closed below.
    connect(ImageCombo1[size_t(s)], &QComboBox::activated, this,
            [this, s] { ImageCombo1_Click(s); });
  }
  connect(Combo4, &QComboBox::activated, this, [this] { Combo4_Click(); });
  Check2 = new QCheckBox(S("Вертушка"));
  Check2->setObjectName(QStringLiteral("Check2"));
  Check2->setEnabled(false);
  Check3 = new QCheckBox;
  Check3->setObjectName(QStringLiteral("Check3"));
  Check3->hide();
  // The slots end in grid row kSlots, so the switch goes in the next one. The cast holds because
  // settings() gives the frame a QGridLayout.
  qobject_cast<QGridLayout*>(Frame4->layout())->addWidget(Check2, kSlots + 1, 0, 1, 2);
  grid->addWidget(Frame16, 2, 0);
  grid->addWidget(Frame4, 2, 1);

  // Discipline frames over the two settings frames.
  auto overlay = [&](const char* title, const char* name) {
    auto* f = new QGroupBox(S(title));
    f->setObjectName(QLatin1String(name));
    new QVBoxLayout(f);
    // Opaque, so that it covers the settings frames under it.
    f->setAutoFillBackground(true);
    f->hide();
    // All these frames share the cell range of the two settings frames. Since each starts hidden,
    // the settings stay visible until one of them is shown.
    grid->addWidget(f, 2, 0, 1, 2);
    return f;
  };
  Frame6 = overlay("Программа ОФП (только чтенье)", "Frame6");
  List1 = new QListWidget;
  List1->setObjectName(QStringLiteral("List1"));
  Frame6->layout()->addWidget(List1);
  Frame8 = overlay("Отметить выступающих (Эстетичиская гимнастика)", "Frame8");
  ListView2 = new QTreeWidget;
  ListView2->setObjectName(QStringLiteral("ListView2"));
  ListView2->setRootIsDecorated(false);
  ListView2->setHeaderLabels({S("№"), S("Имя"), S("Год"), S("Разряд"), S("Выступает")});
  connect(ListView2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int col) {
    // itemChanged reports every column, and changes made by code as well. The column test stops
    // the setText() on column 4 below from re-entering the handler, and Loading keeps it quiet
    // while the table is being filled.
    if (col != 0 || Loading) return;
    // The member row is stored with the item instead of being taken from its place in the table,
    // so the tick reaches the right Check6 even where the two differ.
    const int row = it->data(0, Qt::UserRole).toInt();
    const bool on = it->checkState(0) == Qt::Checked;
    // Check6 holds the state and the table only mirrors it. Changing the box fires its toggled
    // handler, which marks the card changed and recalculates.
    Check6[size_t(row)]->setChecked(on);
    it->setText(4, on ? S("ДА") : QString());
  });
  Frame8->layout()->addWidget(ListView2);
  Frame10 = overlay("Спортивная Аэробика. Состав Команды", "Frame10");
  List2 = new QListWidget;
  List2->setObjectName(QStringLiteral("List2"));
  Frame10->layout()->addWidget(List2);
  const char* none = "Для данной дисциплины индивидуальные настройки не предусмотрены!";
  Frame12 = overlay("ката Киокусинкай", "Frame12");
  Frame12->layout()->addWidget(new QLabel(S(none)));
  Frame13 = overlay("Спортивная гимнастика", "Frame13");
  Frame13->layout()->addWidget(new QLabel(S(none)));
  // Each of the two frames holds a single label, so findChild() gets the note. Wrapping keeps the
  // long sentence from setting the minimum width of the card.
  for (QGroupBox* f : {Frame12, Frame13}) f->findChild<QLabel*>()->setWordWrap(true);

  // Fixed lists.
  const auto items = apparatusItems(core::Discipline{});
  // Taken for a default Discipline and not for d_, so the starting lists are the same for every
  // card.
  const QStringList counts = apparatusCounts(core::Discipline{});
  for (int s = 0; s < kSlots; ++s) {
    for (QComboBox* c : {ImageCombo1[size_t(s)], ImageCombo2[size_t(s)]}) {
      for (const Apparatus& a : items)
        c->addItem(apparatusPicture(core::Discipline{}, a.code), a.text, a.code);
    }
    // The empty slot is found by its code and not by a fixed position, so the order of the items
    // can change without touching the boxes' start value. The code is also each item's user data.
    ImageCombo1[size_t(s)]->setCurrentIndex(itemOfCode(kNoApparatus));
    ImageCombo2[size_t(s)]->setCurrentIndex(itemOfCode(kNoApparatus));
    grey(ImageCombo2[size_t(s)], false);
  }
  for (QComboBox* c : {Combo4, Combo6}) {
    c->addItems(counts);
    c->setCurrentIndex(0);
  }
  grey(Combo6, false);
  return page;
}

// Five result boxes share one grid cell and start hidden. A layout ignores hidden widgets, so the
// area takes up only what the visible box needs, which setWindowHeight() relies on.
QWidget* frmGirl::buildResults() {
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("ResultsArea"));
  auto* g = new QGridLayout(area);
  g->setContentsMargins(0, 0, 0, 0);
  auto frame = [&](const char* name) {
    auto* f = new QGroupBox(S("Результаты"));
    f->setObjectName(QLatin1String(name));
    f->hide();
    g->addWidget(f, 0, 0);
    return f;
  };
  // General box: rhythmic and artistic.
  Frame3 = frame("Frame3");
  {
    auto* fg = new QGridLayout(Frame3);
    fg->setVerticalSpacing(0);
    caption(fg, "Вид", 0, 0, 1, 2);
    caption(fg, "Результат", 0, 2);
    caption(fg, "Место", 0, 3);
    // Result r goes in grid row r + 1, under the headings: 0 to 6 fill rows 1 to 7 and the total
    // takes row 8. Another row would mean moving the total and enlarging the four ResultRow
    // arrays.
    for (int r = 0; r < 7; ++r) {
      ResultRowPicture[size_t(r)] = new QLabel;
      // The fixed size keeps the names aligned in rows without a picture, and scaling stops a
      // larger picture from stretching its row.
      ResultRowPicture[size_t(r)]->setFixedSize(16, 16);
      ResultRowPicture[size_t(r)]->setScaledContents(true);
      fg->addWidget(ResultRowPicture[size_t(r)], r + 1, 0);
      ResultRowName[size_t(r)] = new QLabel;
      fg->addWidget(ResultRowName[size_t(r)], r + 1, 1);
      ResultRowValue[size_t(r)] = cell(fg, r + 1, 2);
      ResultRowPlace[size_t(r)] = cell(fg, r + 1, 3);
    }
    caption(fg, "Итого:", 8, 0, 1, 2);
    ResultTotal = cell(fg, 8, 2);
    ResultPlace = cell(fg, 8, 3);
    fg->setColumnStretch(1, 3);
    fg->setColumnStretch(2, 1);
    fg->setColumnStretch(3, 1);
  }
  Frame5 = frame("Frame5");
  {
    auto* fv = new QGridLayout(Frame5);
    ListView1 = new QTreeWidget;
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({S("Элемент ОФП"), S("Оценка")});
    fv->addWidget(ListView1, 0, 0, 1, 3);
    Label15[0] = caption(fv, "Итого: (результат/место)", 1, 0);
    Label15[1] = cell(fv, 1, 1);
    Label15[2] = cell(fv, 1, 2);
  }
  Frame2 = frame("Frame2");
  {
    auto* fg = new QGridLayout(Frame2);
    const char* cols[] = {"Этап", "ТЦ", "АЦ", "ИСП", "Сумма", "Место", "ИТОГ", "Место"};
    for (int c = 0; c < 8; ++c) Label16[size_t(c)] = caption(fg, cols[c], 0, c);
    Label17[0] = caption(fg, "Пред", 1, 0);
    Label17[1] = caption(fg, "Финал", 2, 0);
    // Two blocks of four: Label18(0) to (3) are the preliminary marks and (4) to (7) the final
    // ones, in the same columns. With c = 3 the sums land in 3 and 7.
    for (int c = 0; c < 4; ++c) {
      Label18[size_t(c)] = cell(fg, 1, c + 1);
      Label18[size_t(c + 4)] = cell(fg, 2, c + 1);
    }
    // The remaining numbers do not follow the grid: 9 and 10 are the places of the two stages,
    // while 8 and 11, the overall total and place, each span both rows.
    Label18[9] = cell(fg, 1, 5);
    Label18[10] = cell(fg, 2, 5);
    Label18[8] = cell(fg, 1, 6, 2);
    Label18[11] = cell(fg, 1, 7, 2);
  }
  Frame9 = frame("Frame9");
  {
    auto* fg = new QGridLayout(Frame9);
    const char* cols[] = {" Бригада", "Итого", "Сбавка", "Оценка", "Место"};
    // Column 0 takes index 0 and columns 1 to 4 take 7 to 10; the row captions below fill 4 to 6.
    // Entries 1 to 3 stay null, so code walking Label22 must skip them.
    for (int c = 0; c < 5; ++c) Label22[size_t(c == 0 ? 0 : c + 6)] = caption(fg, cols[c], 0, c);
    const char* rows[] = {"Оценка Исполнения (Е)", "Оценка Артистизма (А)", "Оценка Сложности (D)"};
    for (int r = 0; r < 3; ++r) {
      Label22[size_t(r + 4)] = caption(fg, rows[r], r + 1, 0);
      Label24[size_t(r)] = cell(fg, r + 1, 1);
    }
    // Deduction, score and place belong to the whole performance, so each spans the three panel
    // rows.
    Label24[3] = cell(fg, 1, 2, 3);
    Label24[4] = cell(fg, 1, 3, 3);
    Label24[5] = cell(fg, 1, 4, 3);
  }
  Frame11 = frame("Frame11");
  {
    auto* fg = new QGridLayout(Frame11);
    const char* cols[] = {" Этап", "Оценка", "Всего", "Место"};
    for (int c = 0; c < 4; ++c) caption(fg, cols[c], 0, c);
    caption(fg, " 1-й круг", 1, 0);
    caption(fg, " 2-й круг", 2, 0);
    caption(fg, " Финал", 3, 0);
    // The index does not follow the position: 0 and 1 are the marks of the two rounds, 3 and 4
    // their joint total and place across both rows, 2 the final's mark across two columns and 5
    // the final's place.
    Label27[0] = cell(fg, 1, 1);
    Label27[1] = cell(fg, 2, 1);
    Label27[3] = cell(fg, 1, 2, 2);
    Label27[4] = cell(fg, 1, 3, 2);
    Label27[2] = cell(fg, 3, 1, 1, 2);
    Label27[5] = cell(fg, 3, 3);
  }
  return area;
}

QWidget* frmGirl::buildNavigation() {
  Picture5 = new QWidget;
  Picture5->setObjectName(QStringLiteral("Picture5"));
  auto* h = new QHBoxLayout(Picture5);
  h->setContentsMargins(0, 0, 0, 0);
  const char* tips[] = {"Предыдущая", "Следующая", "Первая", "Последняя"};
  const char* marks[] = {"<", ">", "|<", ">|"};
  // The buttons are created in screen order, first and previous to the left of the label, next and
  // last to its right, but stored under the numbers Command3_Click() expects.
  for (int i : {2, 0}) {
    Command3[size_t(i)] = new QToolButton;
    h->addWidget(Command3[size_t(i)]);
  }
  Label13 = new QLabel;
  Label13->setObjectName(QStringLiteral("Label13"));
  Label13->setAlignment(Qt::AlignCenter);
  h->addWidget(Label13, 1);
  for (int i : {1, 3}) {
    Command3[size_t(i)] = new QToolButton;
    h->addWidget(Command3[size_t(i)]);
  }
  // Runs in number order, so it needs all four buttons from the two loops above.
  for (int i = 0; i < 4; ++i) {
    Command3[size_t(i)]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
    Command3[size_t(i)]->setToolTip(S(tips[i]));
    Command3[size_t(i)]->setText(QLatin1String(marks[i]));
    connect(Command3[size_t(i)], &QToolButton::clicked, this, [this, i] { Command3_Click(i); });
  }
  return Picture5;
}

// ---------------------------------------------------------------- layout

void frmGirl::setRowOpen(int i, bool open) {
  const size_t k = size_t(i);
  // Covers the name, year and grade only; the row number and the performs tick keep their state.
  // The casts give the mixed pointer types one common type for the list.
  for (QWidget* w : {static_cast<QWidget*>(Text2[k]), static_cast<QWidget*>(Combo2[k]),
                     static_cast<QWidget*>(Combo3[k])})
    grey(w, open);
}

// Carries layout_ over to the controls, so layout_ has to be filled first. The locks work one way:
// a name, year or count box closed here is not reopened by a later call with a looser layout.
void frmGirl::applyLayout() {
  for (int i = 0; i < kMemberRows; ++i) {
    // openRows is a count: with 6, rows 0 to 5 are open and the rest closed.
    setRowOpen(i, i < layout_.openRows);
    Check6[size_t(i)]->setVisible(layout_.performsColumn);
    Combo3[size_t(i)]->setFixedWidth(platform::twips(layout_.gradeWidth));
  }
  Label19->setVisible(layout_.performsColumn);
  FlatScrollBar1->setEnabled(layout_.scrollBar);
  // One line a wheel notch over the member rows.
  if (layout_.scrollBar) platform::HookMouseWheel(Picture3);
  if (layout_.nameLocked) {
    Text1[0]->setReadOnly(true);
    Text1[0]->setToolTip(layout_.nameTooltip);
  }
  if (layout_.dobLocked) grey(Combo1[1], false);
  if (!layout_.apparatusCountEnabled) grey(Combo4, false);
  Combo5->setEnabled(layout_.dateListEnabled);
  Check7->setVisible(layout_.showOutOfCompetition);
}

// Unlike applyLayout(), it works out a fresh layout from the current team switch, so it has to
// follow any change of Check1 or IsOFP that should show on the card.
void frmGirl::applyPresentation() {
  // The team switch is known now: the individual card closes its rows.
  const CardLayout l = cardLayout(d_, Check1->isChecked(), IsOFP);
  // Only the fields that depend on the team switch are copied. The rest of layout_, such as
  // openRows and performsColumn, stays as applyLayout() used it.
  layout_.team = l.team;
  layout_.nameLabel = l.nameLabel;
  layout_.captionPrefix = l.captionPrefix;
  layout_.docTooltip = l.docTooltip;
  layout_.teamButtons = l.teamButtons;
  layout_.authorEnabled = l.authorEnabled;
  layout_.icon = l.icon;
  if (!l.team)
    for (int i = 0; i <= MaxMember; ++i) setRowOpen(i, false);
  grey(Text1[4], l.authorEnabled);
  Label1[0]->setText(l.nameLabel);
  // The title takes the name as it stands at the moment of the call, so the name box has to be
  // filled beforehand.
  setWindowTitle(l.captionPrefix + Text1[0]->text());
  Command1[2]->setToolTip(l.docTooltip);
  for (QToolButton* b : Command2) b->setVisible(l.teamButtons);
  setWindowIcon(iconOf(l.icon));
  Command1[2]->setEnabled(
      documents::cards::cardWriterReady(documents::cards::cardWriterFor(IsOFP, d_)));
}

// Resizes the window for the results shown or hidden. Hidden boxes do not count in the layout's
// minimum, so the result boxes must be shown or hidden before the call. At 96 dpi the design width
// of 6195 twips is 413 pixels.
void frmGirl::setWindowHeight(bool results) {
  // The design's heights, or what the controls need where the fonts are larger.
  const QSize need = layout() ? layout()->minimumSize() : QSize();
  // A tab bar may shrink and offer scroll arrows, so the layout's minimum width does not ensure
  // that all three tabs are visible; their full width, with a small margin, is compared
  // separately.
  const int tabs = SSTab1->tabBar()->sizeHint().width() + 16;
  resize(std::max({platform::twips(6195), need.width(), tabs}),
         std::max(platform::twips(results ? 8500 : 5200), need.height()));
}

}  // namespace participants
