// The group builder window's controls: the settings pane, the list, the menus and the toolbar.
#include "groups/frmlist.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/popuphost.h"
#include "groups/frmlist_p.h"
#include "groups/saving/builderwindow.h"
#include "platform/twips.h"

namespace groups {

using platform::twips;

namespace {

using listcard::named;
using listcard::S;

// The parent owns the box, so Qt deletes it with the window. The object name isn't set here;
// callers wrap the result in named().
QGroupBox* frame(const QString& caption, QWidget* parent) {
  auto* f = new QGroupBox(caption, parent);
  return f;
}

// Row captions indexed like FrameSec, SecBox and kSecNames. The four must stay in the same order,
// or a box gets the caption of another.
const char* const kSecLabels[9] = {"Индивидуальное:",
                                   "Групповое:",
                                   "ОФП:",
                                   "Обычная программа:",
                                   "Короткая программа:",
                                   "Время одного выступления:",
                                   "Время одного выступления:",
                                   "Время одного выступления:",
                                   "Усредненное время:"};
// Object names by box index, not in numeric order: SecBox[2] is Text1 and SecBox[3] is Text7. Code
// that needs a given box has to go by this table, not by the number in the name.
const char* const kSecNames[9] = {"Text4",  "Text5",  "Text1",  "Text7", "Text9",
                                  "Text11", "Text12", "Text14", "Text15"};

}  // namespace

// ---------------------------------------------------------------- layout

void frmList::build() {
  resize(twips(18615), twips(10200));
  auto* root = new QVBoxLayout(this);
  // The window has no minimum size and never grows by itself; the layout
  // fits the contents in 18615 by 10200 twips.
  root->setSizeConstraint(QLayout::SetNoConstraint);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(2);
  auto* bar = new QMenuBar(this);
  // As the layout's menu bar, it sits above the contents and takes no row of root. buildMenus then
  // fills it and sets mnuPopup, which the list's context menu below relies on.
  root->setMenuBar(bar);
  buildMenus(bar);

  auto* top = new QHBoxLayout;
  Toolbar1 = named(new QToolBar(this), QStringLiteral("Toolbar1"));
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // One toolbar button. The key serves both as the action's object name and as the value the click
  // handler compares.
  struct Btn {
    const char* key;
    const char* caption;
    const char* tip;
    QStyle::StandardPixmap pic;
  };
  // Each key needs a matching branch in the handler below; a button with an unmatched key would
  // appear but do nothing when clicked.
  const Btn btns[] = {
      {"tlbExit", "Выход", "Выход", QStyle::SP_DialogCloseButton},
      {"tlbOpen", "Загрузить из файла", "Загрузить из файла Excel", QStyle::SP_DialogOpenButton},
      {"tlbRange", "Жеребьевка", "Провести жеребьевку", QStyle::SP_BrowserReload},
      {"tbrDown", "Сдвиг вниз", "Переместить спортсмена ниже ", QStyle::SP_ArrowDown},
      {"tbrUp", "Сдвиг вверх", "Переместить спортсмена выше", QStyle::SP_ArrowUp},
      {"tlbClear", "Очистить список", "Очистить список спортсменов", QStyle::SP_TrashIcon},
      {"tlbExcel", "Выгрузить в Excel", "Выгрузить список спортсменов в Excel",
       QStyle::SP_FileDialogDetailedView},
      {"tlbBuild", "     Сохранить     ", "Сохранить группу и создать потоки",
       QStyle::SP_DialogSaveButton},
  };
  for (const Btn& b : btns) {
    QAction* a = Toolbar1->addAction(style()->standardIcon(b.pic), S(b.caption));
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(S(b.tip));
    // Copied into a QString because the handler outlives build(). Capturing b instead would leave
    // it referring to the local table after this function returns.
    const QString key = QString::fromLatin1(b.key);
    // One handler for all buttons, choosing by key. Moves pass a direction: +1 takes the athlete
    // down the list, -1 up. Saving and exit go to the same calls as the File menu, while clearing
    // goes through tlbClear_Click here and mnuClear_Click there.
    connect(a, &QAction::triggered, this, [this, key] {
      if (key == QLatin1String("tlbExit"))
        closeStep();
      else if (key == QLatin1String("tbrDown"))
        G_Move(+1);
      else if (key == QLatin1String("tbrUp"))
        G_Move(-1);
      else if (key == QLatin1String("tlbClear"))
        tlbClear_Click();
      else if (key == QLatin1String("tlbBuild"))
        saving::BuildFlows(*this);
      else if (key == QLatin1String("tlbRange"))
        MakeRanges();
      else if (key == QLatin1String("tlbExcel"))
        toExcel();
      else if (key == QLatin1String("tlbOpen"))
        LoadList();
    });
  }
  // Only the toolbar stretches; the day frame beside it keeps its fixed width, so widening the
  // window gives the extra room to the buttons.
  top->addWidget(Toolbar1, 1);
  auto* dayFrame = named(frame(S("Дата выступления"), this), QStringLiteral("FrameDay"));
  dayFrame->setFixedWidth(twips(2415));
  Combo6 = named(new QComboBox(dayFrame), QStringLiteral("Combo6"));
  QFont bold = Combo6->font();
  bold.setBold(true);
  Combo6->setFont(bold);
  (new QVBoxLayout(dayFrame))->addWidget(Combo6);
  top->addWidget(dayFrame);
  root->addLayout(top);

  Label7 = named(new QLabel(this), QStringLiteral("Label7"));
  root->addWidget(Label7);

  auto* body = new QHBoxLayout;
  Frame1 = named(frame(S("Список спортсменов"), this), QStringLiteral("Frame1"));
  ListView1 = named(new QTreeView(Frame1), QStringLiteral("ListView1"));
  // The model is built over list_, the window's own entries, and has the tree as its parent, so Qt
  // deletes it along with the tree.
  listModel_ = new BuilderListModel(list_, ListView1);
  ListView1->setModel(listModel_);
  ListView1->setRootIsDecorated(false);
  // Lets the view measure one row and reuse its height, which keeps long lists quick. It holds
  // only while all rows are equally high.
  ListView1->setUniformRowHeights(true);
  ListView1->setAllColumnsShowFocus(true);
  // Without this policy Qt wouldn't emit customContextMenuRequested, and the handler connected
  // below would never run.
  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse events of an item view arrive at its viewport, not at the tree itself, so the filter has
  // to sit there for eventFilter to see them.
  ListView1->viewport()->installEventFilter(this);
  (new QVBoxLayout(Frame1))->addWidget(ListView1);
  // The point comes in viewport coordinates, hence the mapping through the viewport and not
  // through the tree, which would be off by the header's height. The items are prepared before the
  // menu is shown.
  connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    preparePopup();
    mnuPopup->popup(ListView1->viewport()->mapToGlobal(p));
  });
  // Opens the athlete card for editing, as the mnuEdit action does. The clicked index is dropped,
  // so openListGirl isn't told which row it was.
  connect(ListView1, &QTreeView::doubleClicked, this, [this] { openListGirl(false); });
  body->addWidget(Frame1, 1);

  Frame2 = named(frame(S("Настройки группы"), this), QStringLiteral("Frame2"));
  auto* pane = new QVBoxLayout(Frame2);
  pane->setContentsMargins(4, 2, 4, 4);
  pane->setSpacing(2);
  // Creates a frame directly inside Frame2 and appends it to the pane, so the order of these calls
  // is the order from top to bottom. Being a direct child also lets compactPane count the frame in
  // the pane's width.
  auto section = [&](const char* caption, const QString& name) {
    QGroupBox* f = named(frame(S(caption), Frame2), name);
    pane->addWidget(f);
    return f;
  };
  // Only creates and names the combo box; the caller still has to put it in a layout.
  auto combo = [](QWidget* p, const char* name) {
    return named(new QComboBox(p), QString::fromLatin1(name));
  };

  QGroupBox* fd = section("Дисциплина", QStringLiteral("FrameDiscipline"));
  ImageCombo2 = combo(fd, "ImageCombo2");
  (new QVBoxLayout(fd))->addWidget(ImageCombo2);

  FrameAge = section("Возрастная группа", QStringLiteral("FrameAge"));
  Combo23 = combo(FrameAge, "Combo23");
  (new QVBoxLayout(FrameAge))->addWidget(Combo23);

  {
    // The years and the programme side by side, as two frames.
    auto* row = new QHBoxLayout;
    // This pair shares one row, so the pane must be wide enough for both together. compactPane
    // adds up such pairs by name; a new pair has to be added there too.
    FrameYears = named(frame(S("Год с / по"), Frame2), QStringLiteral("FrameYears"));
    auto* h = new QHBoxLayout(FrameYears);
    Combo1 = combo(FrameYears, "Combo1");
    Combo2 = combo(FrameYears, "Combo2");
    for (QComboBox* c : {Combo1, Combo2}) {
      // Besides allowing typed years, this creates the inner line edit. The event filter installed
      // further down calls lineEdit(), which is null on a combo box that isn't editable.
      c->setEditable(true);
      // Four digits whole, whatever the year.
      c->setMinimumContentsLength(4);
      // Takes the width from the minimum length set above and ignores the items, so filling the
      // lists later doesn't change the pane's width.
      c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      h->addWidget(c);
    }
    FrameProg = named(frame(S("По программе"), Frame2), QStringLiteral("FrameProg"));
    Combo4 = combo(FrameProg, "Combo4");
    (new QHBoxLayout(FrameProg))->addWidget(Combo4);
    row->addWidget(FrameYears);
    row->addWidget(FrameProg, 1);
    pane->addLayout(row);
  }

  FrameType = section("Тип выступления", QStringLiteral("FrameType"));
  {
    auto* h = new QHBoxLayout(FrameType);
    Text13 = named(new QLineEdit(S("Индивидуальные"), FrameType), QStringLiteral("Text13"));
    // The field shows text and can't be typed into; code can still change it.
    Text13->setReadOnly(true);
    Combo21 = combo(FrameType, "Combo21");
    Combo12 = combo(FrameType, "Combo12");
    h->addWidget(Text13);
    h->addWidget(Combo21);
    h->addWidget(Combo12);
  }

  {
    auto* row = new QHBoxLayout;
    FrameVid = named(frame(S("Виды"), Frame2), QStringLiteral("FrameVid"));
    auto* h = new QHBoxLayout(FrameVid);
    Combo3 = combo(FrameVid, "Combo3");
    Check1 = named(new QCheckBox(S("Б.П."), FrameVid), QStringLiteral("Check1"));
    h->addWidget(Combo3);
    h->addWidget(new QLabel(QStringLiteral("+"), FrameVid));
    h->addWidget(Check1);
    FrameStage = named(frame(S("Этап"), Frame2), QStringLiteral("FrameStage"));
    Combo22 = combo(FrameStage, "Combo22");
    (new QVBoxLayout(FrameStage))->addWidget(Combo22);
    // Hidden from the start, which leaves the whole row to FrameVid. compactPane still counts its
    // width, so the pane has room when the frame is shown.
    FrameStage->hide();
    row->addWidget(FrameVid);
    row->addWidget(FrameStage);
    pane->addLayout(row);
  }

  FrameOrder = section("Порядок выступлений", QStringLiteral("FrameOrder"));
  {
    // Two apparatus a row, each with its label before it.
    auto* g = new QGridLayout(FrameOrder);
    Check5 = named(new QCheckBox(S("\"Вертушка\""), FrameOrder), QStringLiteral("Check5"));
    // Spans all four columns of the grid: label, box, label, box.
    g->addWidget(Check5, 0, 0, 1, 4);
    // i / 2 picks the row below the check box and i % 2 the left or right pair. For i = 3 the
    // label is В4 in row 2, column 2, and its combo box goes to column 3.
    for (int i = 0; i < 6; ++i) {
      g->addWidget(new QLabel(QStringLiteral("В%1").arg(i + 1), FrameOrder), 1 + i / 2, i % 2 * 2);
      ImageCombo1[size_t(i)] =
          named(new QComboBox(FrameOrder), QStringLiteral("ImageCombo1(%1)").arg(i));
      g->addWidget(ImageCombo1[size_t(i)], 1 + i / 2, i % 2 * 2 + 1);
    }
    // Only the combo box columns stretch; the labels keep their own width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
  }

  // The discipline panels stand where the rhythmic sections are.
  FrameOFP = section("Элементы ОФП в зачете (отметить)", QStringLiteral("FrameOFP"));
  {
    auto* g = new QGridLayout(FrameOFP);
    ListView2 = named(new QListWidget(FrameOFP), QStringLiteral("ListView2"));
    ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list covers rows 0 to 5 of the first column, beside the five buttons in rows 0 to 4. The
    // count line takes row 6 under both.
    g->addWidget(ListView2, 0, 0, 6, 1);
    // The position in this table is the index given to Command2_Click: 0 renames, 1 moves up, 2
    // moves down, 3 deletes and 4 adds. The icons in the next table follow the same order, so
    // reorder both together with the handler.
    const char* hints[5] = {"Изменить название элемента", "Сдвиг вверх", "Сдвиг вниз",
                            "Удалить из списка", "Добавить в список"};
    const QStyle::StandardPixmap pics[5] = {QStyle::SP_FileDialogContentsView, QStyle::SP_ArrowUp,
                                            QStyle::SP_ArrowDown, QStyle::SP_TrashIcon,
                                            QStyle::SP_FileDialogNewFolder};
    for (int i = 0; i < 5; ++i) {
      auto* b = named(new QPushButton(style()->standardIcon(pics[i]), QString(), FrameOFP),
                      QStringLiteral("Command2(%1)").arg(i));
      b->setToolTip(S(hints[i]));
      // i is captured by value, so each button keeps its own index after the loop ends.
      connect(b, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
      g->addWidget(b, i, 1);
    }
    auto* count = new QHBoxLayout;
    count->addWidget(named(new QLabel(S("Выбрано:"), FrameOFP), QStringLiteral("Label4(0)")));
    Label9 = named(new QLabel(QStringLiteral("0"), FrameOFP), QStringLiteral("Label9"));
    Label9->setToolTip(S("Максимальное количество отмеченных - 15"));
    count->addWidget(Label9);
    g->addLayout(count, 6, 0, 1, 2);
    // Qt emits itemChanged for changes made from code as well as for a user's tick, so filling the
    // list can also reach tickChanged.
    connect(ListView2, &QListWidget::itemChanged, this, &frmList::tickChanged);
    // A double click does the same as button 0, renaming the element.
    connect(ListView2, &QListWidget::itemDoubleClicked, this, [this] { Command2_Click(0); });
    // The exercise menu is the popup host's, like every popup of the program.
    connect(ListView2, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
      // The host is looked up on each request, and both it and its menu may be null; then no menu
      // appears. exec() waits here until the menu is closed.
      core::PopupHost* host = core::popupHost();
      if (QMenu* m = host ? host->popup(13) : nullptr)
        m->exec(ListView2->viewport()->mapToGlobal(p));
    });
    // Installed on the list itself and not on its viewport, because key events go to the widget
    // with the focus, while mouse events go to the viewport.
    ListView2->installEventFilter(this);
  }
  FrameEST = section("Эстетическая Гимнастика", QStringLiteral("FrameEST"));
  {
    auto* v = new QVBoxLayout(FrameEST);
    Combo9 = combo(FrameEST, "Combo9");
    Check7 = named(new QCheckBox(S("Короткая программа"), FrameEST), QStringLiteral("Check7"));
    Label11 = named(new QLabel(FrameEST), QStringLiteral("Label11"));
    // Wrapping lets a long text grow downwards, so it doesn't force the whole pane wider.
    Label11->setWordWrap(true);
    v->addWidget(Combo9);
    auto* yf = named(new QGroupBox(S("Год рождения участниц группы"), FrameEST),
                     QStringLiteral("FrameEstYears"));
    auto* yh = new QHBoxLayout(yf);
    const char* yl[2] = {"с:", "по:"};
    for (int i = 0; i < 2; ++i) {
      Text8[size_t(i)] = named(new QLineEdit(yf), QStringLiteral("Text8(%1)").arg(i));
      // The years are for display; the user can't type in them.
      Text8[size_t(i)]->setReadOnly(true);
      yh->addWidget(new QLabel(S(yl[i]), yf));
      yh->addWidget(Text8[size_t(i)]);
    }
    v->addWidget(yf);
    v->addWidget(Label11);
    v->addWidget(Check7);
  }
  FrameAER = section("Спортивная Аэробика", QStringLiteral("FrameAER"));
  {
    auto* g = new QGridLayout(FrameAER);
    Combo10 = combo(FrameAER, "Combo10");
    Combo11 = combo(FrameAER, "Combo11");
    g->addWidget(new QLabel(S("Вид"), FrameAER), 0, 0);
    g->addWidget(Combo10, 0, 1, 1, 2);
    g->addWidget(new QLabel(S("Возрастная группа"), FrameAER), 1, 0);
    g->addWidget(Combo11, 1, 1, 1, 2);
    g->addWidget(new QLabel(S("Год рождения с/по"), FrameAER), 2, 0);
    for (int i = 0; i < 2; ++i) {
      // Created empty, like the other year labels of the panels; the text is set after the build.
      Label12[size_t(i)] = named(new QLabel(FrameAER), QStringLiteral("Label12(%1)").arg(i));
      g->addWidget(Label12[size_t(i)], 2, 1 + i);
    }
    // Options side by side, so the panel fits the window's height.
    auto* sex = named(new QGroupBox(S("Состав"), FrameAER), QStringLiteral("FrameAerSex"));
    auto* hs = new QGridLayout(sex);
    const char* sexes[3] = {"Мальчики", "Девочки", "Смешанные"};
    for (int i = 0; i < 3; ++i) {
      Option2[size_t(i)] =
          named(new QRadioButton(S(sexes[i]), sex), QStringLiteral("Option2(%1)").arg(i));
      // Two options a row: 0 and 1 share the first, and 2 goes alone to the second.
      hs->addWidget(Option2[size_t(i)], i / 2, i % 2);
    }
    g->addWidget(sex, 3, 0, 1, 3);
    auto* stage = named(new QGroupBox(S("Этап"), FrameAER), QStringLiteral("FrameAerStage"));
    auto* ht = new QHBoxLayout(stage);
    const char* stages[2] = {"Квалификация", "Финал"};
    for (int i = 0; i < 2; ++i) {
      Option3[size_t(i)] =
          named(new QRadioButton(S(stages[i]), stage), QStringLiteral("Option3(%1)").arg(i));
      ht->addWidget(Option3[size_t(i)]);
    }
    g->addWidget(stage, 4, 0, 1, 3);
    auto* df = named(new QGroupBox(S("Коэфф. D"), FrameAER), QStringLiteral("FrameAerD"));
    Text10 = named(new QLineEdit(df), QStringLiteral("Text10"));
    // The window's eventFilter sees this field's events before the field does.
    Text10->installEventFilter(this);
    (new QHBoxLayout(df))->addWidget(Text10);
    g->addWidget(df, 5, 0, 1, 3);
  }
  FrameKAT = section("ката Киокусинкай", QStringLiteral("FrameKAT"));
  {
    auto* g = new QGridLayout(FrameKAT);
    Combo13 = combo(FrameKAT, "Combo13");
    Combo14 = combo(FrameKAT, "Combo14");
    g->addWidget(new QLabel(S("Возрастная группа"), FrameKAT), 0, 0);
    g->addWidget(Combo13, 0, 1, 1, 2);
    // Row 1 is left free for the birth years, which are added to the grid further down.
    g->addWidget(new QLabel(S("Тип выступления"), FrameKAT), 2, 0);
    g->addWidget(Combo14, 2, 1, 1, 2);
    auto* sex = named(new QGroupBox(S("Состав"), FrameKAT), QStringLiteral("FrameKatSex"));
    auto* hs = new QHBoxLayout(sex);
    // The index of the option is the composition's number here: 0 boys, 1 girls, 2 group. The
    // aerobics panel has the same first two but mixed as the third.
    const char* sexes[3] = {"Мальчики", "Девочки", "Группа"};
    for (int i = 0; i < 3; ++i) {
      Option4[size_t(i)] =
          named(new QRadioButton(S(sexes[i]), sex), QStringLiteral("Option4(%1)").arg(i));
      hs->addWidget(Option4[size_t(i)]);
    }
    auto* yh = new QHBoxLayout;
    const char* yl[2] = {"с:", "по:"};
    for (int i = 0; i < 2; ++i) {
      Label15[size_t(i)] = named(new QLabel(FrameKAT), QStringLiteral("Label15(%1)").arg(i));
      yh->addWidget(new QLabel(S(yl[i]), FrameKAT));
      yh->addWidget(Label15[size_t(i)]);
    }
    yh->addStretch(1);
    g->addLayout(yh, 1, 0, 1, 3);
    g->addWidget(sex, 3, 0, 1, 3);
    auto* cf = named(new QGroupBox(S("Категория"), FrameKAT), QStringLiteral("FrameKatName"));
    Label16 = named(new QLabel(cf), QStringLiteral("Label16"));
    // A long category name wraps inside the frame and doesn't widen the pane.
    Label16->setWordWrap(true);
    (new QVBoxLayout(cf))->addWidget(Label16);
    g->addWidget(cf, 4, 0, 1, 3);
    auto* rf = named(new QGroupBox(S("Кругов"), FrameKAT), QStringLiteral("FrameKatRounds"));
    Combo15 = combo(rf, "Combo15");
    Combo15->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box adjusts to its contents, so this floor keeps it usable while it's empty or holds
    // only one-digit items.
    Combo15->setMinimumWidth(twips(700));
    (new QVBoxLayout(rf))->addWidget(Combo15);
    // Shares row 5 with the kata frame, which takes the other two columns.
    g->addWidget(rf, 5, 0);
    auto* kf = named(new QGroupBox(S("Ката"), FrameKAT), QStringLiteral("FrameKata"));
    auto* kg = new QGridLayout(kf);
    const char* rounds[3] = {"1-й круг", "2-й круг", "Финал"};
    for (int i = 0; i < 3; ++i) {
      auto* l = new QLabel(S(rounds[i]), kf);
      // Only the caption of the third round is kept in a member, so it can be changed apart from
      // the other two. It belongs to Combo16[2] in the same row.
      if (i == 2) Label17 = named(l, QStringLiteral("Label17"));
      Combo16[size_t(i)] = named(new QComboBox(kf), QStringLiteral("Combo16(%1)").arg(i));
      kg->addWidget(l, i, 0);
      kg->addWidget(Combo16[size_t(i)], i, 1);
    }
    g->addWidget(kf, 5, 1, 1, 2);
  }
  FrameART = section("Спортивная Гимнастика", QStringLiteral("FrameART"));
  {
    auto* g = new QGridLayout(FrameART);
    Combo17 = combo(FrameART, "Combo17");
    Combo18 = combo(FrameART, "Combo18");
    Combo20 = combo(FrameART, "Combo20");
    g->addWidget(Combo17, 0, 0, 1, 2);
    auto* af =
        named(new QGroupBox(S("Возрастная категория"), FrameART), QStringLiteral("FrameArtAge"));
    auto* ag = new QGridLayout(af);
    ag->addWidget(Combo18, 0, 0, 1, 2);
    for (int i = 0; i < 2; ++i) {
      Combo19[size_t(i)] = named(new QComboBox(af), QStringLiteral("Combo19(%1)").arg(i));
      // Has to come before the next line: lineEdit() returns null until the box is editable.
      Combo19[size_t(i)]->setEditable(true);
      Combo19[size_t(i)]->lineEdit()->installEventFilter(this);
      ag->addWidget(Combo19[size_t(i)], 1, i);
    }
    g->addWidget(af, 1, 0, 1, 2);
    g->addWidget(new QLabel(S("На разряд:"), FrameART), 2, 0, 1, 2);
    g->addWidget(Combo20, 3, 0, 1, 2);
    // A box of its own again, so that the stage and the judging rules below are chosen
    // independently.
    auto* sf = named(new QGroupBox(S("Этап"), FrameART), QStringLiteral("FrameArtStage"));
    auto* sv = new QHBoxLayout(sf);
    const char* stages[2] = {"Квалификация", "Финал"};
    for (int i = 0; i < 2; ++i) {
      Option5[size_t(i)] =
          named(new QRadioButton(S(stages[i]), sf), QStringLiteral("Option5(%1)").arg(i));
      sv->addWidget(Option5[size_t(i)]);
    }
    g->addWidget(sf, 4, 0, 1, 2);
    auto* rf = named(new QGroupBox(S("Судейство по правилам:"), FrameART),
                     QStringLiteral("FrameArtRules"));
    auto* rv = new QHBoxLayout(rf);
    const char* rules[2] = {"FIG", "ДЮСШ (упрощен.)"};
    // The tooltips show the score formula for each option. They are text only and have to be kept
    // in step with the scoring by hand.
    const char* tips[2] = {"Оценка=D+(10-(среднее арифм. 2-х  средних оценок Е))-Сбавка",
                           "Оценка=(D1+D2)/2-(E1+E2+E3)/3-Сбавка"};
    for (int i = 0; i < 2; ++i) {
      Option6[size_t(i)] =
          named(new QRadioButton(S(rules[i]), rf), QStringLiteral("Option6(%1)").arg(i));
      Option6[size_t(i)]->setToolTip(S(tips[i]));
      rv->addWidget(Option6[size_t(i)]);
    }
    // The simplified rules are the starting choice. Both buttons have the same parent, so checking
    // one clears the other.
    Option6[1]->setChecked(true);
    g->addWidget(rf, 5, 0, 1, 2);
  }

  // The frames for all nine time boxes are created here, whatever the discipline, and i is the
  // common index into the captions, names, frames and boxes. Only 6 and 7 have a frame title of
  // their own.
  for (int i = 0; i < 9; ++i) {
    const char* caption = i == 6   ? "Время одного выступления (M)"
                          : i == 7 ? "Время одного выступления (Ката)"
                                   : "Время одного выступления";
    FrameSec[size_t(i)] = section(caption, QStringLiteral("FrameSec(%1)").arg(i));
    auto* h = new QHBoxLayout(FrameSec[size_t(i)]);
    h->addWidget(new QLabel(S(kSecLabels[i]), FrameSec[size_t(i)]));
    SecBox[size_t(i)] =
        named(new QLineEdit(FrameSec[size_t(i)]), QString::fromLatin1(kSecNames[i]));
    // Room for five digits in the current font plus 12 pixels for the frame and cursor, so that
    // the labels on both sides can't squeeze the box to nothing.
    SecBox[size_t(i)]->setMinimumWidth(
        SecBox[size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    h->addWidget(SecBox[size_t(i)], 1);
    h->addWidget(new QLabel(S("сек."), FrameSec[size_t(i)]));
  }

  // The keyboard focus of an editable combo box works through its inner line edit, so the filter
  // goes there. This must follow the creation of both the years and the time boxes.
  for (QComboBox* c : {Combo1, Combo2}) c->lineEdit()->installEventFilter(this);
  // Just the first three boxes, Text4, Text5 and Text1, get the filter here.
  for (int i : {0, 1, 2}) SecBox[size_t(i)]->installEventFilter(this);

  FrameFlows = section("Настройка потоков", QStringLiteral("FrameFlows"));
  {
    auto* g = new QGridLayout(FrameFlows);
    const char* labels[2] = {"Выступающих в потоке:", "Мин. кол-во в потоке:"};
    // Limits by index: 3 to 500 performers in a flow, and a minimum flow size of 1 to 10.
    const int lo[2] = {3, 1}, hi[2] = {500, 10};
    for (int i = 0; i < 2; ++i) {
      FlowLabel[size_t(i)] = new QLabel(S(labels[i]), FrameFlows);
      // The box keeps the value as text; the spin box beside it shows it.
      Text6[size_t(i)] = named(new QLineEdit(FrameFlows), QStringLiteral("Text6(%1)").arg(i));
      Text6[size_t(i)]->setReadOnly(true);
      Text6[size_t(i)]->hide();
      UpDown1[size_t(i)] = named(new QSpinBox(FrameFlows), QStringLiteral("UpDown1(%1)").arg(i));
      // The spin box starts at 0, so setting the range lifts it to 3 or 1 at once. The hidden
      // Text6 is still empty then, and code that sets one of the two has to keep the other in
      // step.
      UpDown1[size_t(i)]->setRange(lo[i], hi[i]);
      g->addWidget(FlowLabel[size_t(i)], i, 0);
      g->addWidget(UpDown1[size_t(i)], i, 1);
    }
  }
  QGroupBox* fs = section("Подгруппа (А,В,С или название)", QStringLiteral("FrameSub"));
  {
    auto* h = new QHBoxLayout(fs);
    Combo5 = combo(fs, "Combo5");
    // The user may type a name of their own instead of choosing a listed subgroup.
    Combo5->setEditable(true);
    h->addWidget(Combo5);
    h->addWidget(new QLabel(QStringLiteral("A, B, C..."), fs));
  }
  // Takes up the spare height, so the start time added after it stays at the bottom of the pane
  // however many sections are visible.
  pane->addStretch(1);
  QGroupBox* ft = section("Время начала выступления", QStringLiteral("FrameStart"));
  {
    auto* h = new QHBoxLayout(ft);
    Combo7 = combo(ft, "Combo7");
    h->addWidget(Combo7);
    h->addWidget(new QLabel(S("час : мин"), ft));
    // The hidden hour and minute start at 09 and 00, two-digit texts that have a value before a
    // start time is chosen.
    Text2 = named(new QLineEdit(QStringLiteral("09"), ft), QStringLiteral("Text2"));
    Text3 = named(new QLineEdit(QStringLiteral("00"), ft), QStringLiteral("Text3"));
    Text2->hide();
    Text3->hide();
  }
  // Added without a stretch, so the pane keeps its fixed width and the list, which has the
  // stretch, takes the rest.
  body->addWidget(Frame2);
  root->addLayout(body, 1);
  // Called only after the last section is added, since it searches Frame2 for its frames and
  // measures them. A section added after this call would keep its default margins and might not
  // fit the fixed width.
  compactPane();

  // State no control shows.
  Check2 = named(new QCheckBox(S("ОФП (общая физ. подготовка)"), this), QStringLiteral("Check2"));
  Check3 = named(new QCheckBox(S("Групповые выступления"), this), QStringLiteral("Check3"));
  Check6 = named(new QCheckBox(S("Эстетическая гимнастика"), this), QStringLiteral("Check6"));
  Check4 = named(new QCheckBox(S("Округлять потоки до 5 мин."), this), QStringLiteral("Check4"));
  Option1[0] = named(new QRadioButton(S("По году"), this), QStringLiteral("Option1(0)"));
  Option1[1] = named(new QRadioButton(S("По разряду"), this), QStringLiteral("Option1(1)"));
  Combo8 = combo(this, "Combo8");
  // These widgets belong to no layout. Left visible, they would be drawn over each other in the
  // window's top left corner.
  for (QWidget* w : std::initializer_list<QWidget*>{Check2, Check3, Check6, Check4, Option1[0],
                                                    Option1[1], Combo8})
    w->hide();
  // Rounding flows to five minutes is on unless code turns it off.
  Check4->setChecked(true);
  // The two options have the window itself as parent and so form one exclusive pair, starting with
  // the choice by year.
  Option1[0]->setChecked(true);

  auto* sb = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
  const char* captions[4] = {
      "В списке всего:", "Продолжительность:", "Количество потоков:", "Название группы:"};
  // Captions and values alternate: even indexes get a caption, odd ones start empty. For i = 4 the
  // text is captions[2], the number of flows, and its value goes to Panel[5]. The object names
  // count from 1, so Panel[5] is named Panel(6).
  for (int i = 0; i < 8; ++i) {
    Panel[size_t(i)] = named(new QLabel(i % 2 == 0 ? S(captions[i / 2]) : QString(), sb),
                             QStringLiteral("Panel(%1)").arg(i + 1));
    sb->addWidget(Panel[size_t(i)], i == 7 ? 1 : 0);
  }
  // A long group name takes the rest of the bar and never widens the window.
  Panel[7]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  root->addWidget(sb);
}

// The settings pane is laid out tight enough for every discipline to fit
// the window's height, and as wide as its widest panel needs, once: so no
// caption is cut and a change of discipline never changes the window.
void frmList::compactPane() {
  // Frames with their titles on the frame line and no more room above the
  // contents than the title takes.
  Frame2->setStyleSheet(QStringLiteral(
      "QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 7px;"
      " padding-top: 6px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
  // The search goes through all levels, so frames nested in the discipline panels are tightened as
  // well. Frame2 isn't among its own children and keeps the margins set in build().
  for (QGroupBox* g : Frame2->findChildren<QGroupBox*>()) {
    // A frame without a layout has no margins to change, but its title is still measured below.
    if (QLayout* l = g->layout()) {
      l->setContentsMargins(5, 1, 5, 3);
      l->setSpacing(3);
    }
    // The title whole, with the frame line showing on both sides of it.
    const QFontMetrics fm = g->fontMetrics();
    // Raises the minimum and never lowers one set earlier. With an average character of 6 pixels,
    // the title gets 2 * (6 + 3) = 18 pixels besides its own width.
    g->setMinimumWidth(std::max(
        g->minimumWidth(), fm.horizontalAdvance(g->title()) + 2 * (fm.averageCharWidth() + 3)));
  }
  // Makes Qt apply the style sheet now. Otherwise it could wait until the first show, and the
  // sizes measured below might miss the new borders and padding.
  Frame2->ensurePolished();
  // The least width of the pane; the loops below can only increase it.
  int w = twips(3225);
  const QMargins m = Frame2->layout()->contentsMargins();
  // Direct children are enough, because the size hint of a frame already includes the boxes nested
  // in it. With margins of 4 on each side, a frame that needs 300 pixels asks for 300 + 4 + 4 + 4
  // = 312.
  for (QGroupBox* g : Frame2->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
    w = std::max(w, g->minimumSizeHint().width() + m.left() + m.right() + 4);
  // The rows of two frames.
  for (QWidget* a : {static_cast<QWidget*>(FrameYears), static_cast<QWidget*>(FrameVid)}) {
    // FrameYears goes with FrameProg, and FrameVid with FrameStage. Needs of 120 and 150 pixels
    // with margins of 4 give 120 + 150 + 8 + 8 = 286, where the last 8 allows for the gap between
    // the two.
    QWidget* b = a == FrameYears ? static_cast<QWidget*>(FrameProg) : FrameStage;
    w = std::max(
        w, a->minimumSizeHint().width() + b->minimumSizeHint().width() + m.left() + m.right() + 8);
  }
  // Minimum and maximum become the same, so the panels shown or hidden later don't move the border
  // between the list and the pane.
  Frame2->setFixedWidth(w);
}

// The host must be a QMenuBar, since the cast isn't checked. build() calls this before the toolbar
// and the list exist; that works because the handlers touch the window's members only when
// triggered.
void frmList::buildMenus(QWidget* host) {
  auto* bar = static_cast<QMenuBar*>(host);
  QMenu* file = named(bar->addMenu(S("Файл")), QStringLiteral("mnuListFile"));
  // The menu owns the action it returns. The object name is set so the action can be found by name
  // even where no member points to it.
  auto item = [this](QMenu* m, const char* name, const char* text, QStyle::StandardPixmap pic) {
    QAction* a = m->addAction(style()->standardIcon(pic), S(text));
    a->setObjectName(QString::fromLatin1(name));
    return a;
  };
  mnuOpen = item(file, "mnuOpen", "Загрузить из файла Excel", QStyle::SP_DialogOpenButton);
  QAction* range = item(file, "mnuRange", "Провести жеребьевку", QStyle::SP_BrowserReload);
  QAction* clear = item(file, "mnuClear", "Очистить список спортсменов", QStyle::SP_TrashIcon);
  QAction* buildA =
      item(file, "mnuBuild", "Сохранить группу и потоки", QStyle::SP_DialogSaveButton);
  file->addSeparator();
  QAction* excel = item(file, "mnuExcel", "Выгрузить в Excel", QStyle::SP_FileDialogDetailedView);
  file->addSeparator();
  QAction* exit = item(file, "mnuExit", "Выход", QStyle::SP_DialogCloseButton);
  // The File menu repeats the toolbar's commands, so a change to how one is started has to be made
  // in both places.
  connect(mnuOpen, &QAction::triggered, this, [this] { LoadList(); });
  connect(buildA, &QAction::triggered, this, [this] { saving::BuildFlows(*this); });
  connect(range, &QAction::triggered, this, [this] { MakeRanges(); });
  connect(excel, &QAction::triggered, this, [this] { toExcel(); });
  connect(clear, &QAction::triggered, this, [this] { mnuClear_Click(); });
  connect(exit, &QAction::triggered, this, [this] { closeStep(); });

  // One menu with two uses: it is the "Правка" menu of the bar and the context menu of the list.
  mnuPopup = named(bar->addMenu(S("Правка")), QStringLiteral("mnuPopup"));
  mnuAdd = item(mnuPopup, "mnuAdd", "Добавить спортсмена", QStyle::SP_FileDialogNewFolder);
  mnuEdit =
      item(mnuPopup, "mnuEdit", "Изменить данные спортсмена", QStyle::SP_FileDialogContentsView);
  mnuDel = item(mnuPopup, "mnuDel", "Удалить спортсмена", QStyle::SP_TrashIcon);
  mnuPopup->addSeparator();
  mnuChange = item(mnuPopup, "mnuChange", "Перенести в другой поток", QStyle::SP_ArrowRight);
  // The flag separates the two uses of the card: true adds a new athlete, false edits an existing
  // one.
  connect(mnuAdd, &QAction::triggered, this, [this] { openListGirl(true); });
  connect(mnuEdit, &QAction::triggered, this, [this] { openListGirl(false); });
  connect(mnuDel, &QAction::triggered, this, [this] { mnuDel_Click(); });
  connect(mnuChange, &QAction::triggered, this, [this] { mnuChange_Click(); });
  // Covers opening from the menu bar, where no other code prepares the items. The signal is also
  // emitted when the list pops the menu up, so preparePopup runs twice then and must give the same
  // result each time.
  connect(mnuPopup, &QMenu::aboutToShow, this, [this] { preparePopup(); });
}

}  // namespace groups
