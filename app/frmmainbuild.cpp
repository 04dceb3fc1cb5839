// The main window's controls: the menus, the toolbar, the tree, the list and the panes.
#include "app/frmmain.h"

#include <QAction>
#include <QComboBox>
#include <QCommonStyle>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/elidedlabel.h"
#include "app/frmmain_p.h"
#include "app/icons.h"
#include "app/mainsettings.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "platform/colors.h"
#include "platform/twips.h"

namespace cmd = core::cmd;

namespace app {

using mainwin::kFrameExtraWidth;
using mainwin::kTitleStripHeight;
using platform::toTwips;
using platform::twips;

// ---------------------------------------------------------------- ListView

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {}

// The flag is read on each paint by paintEvent. The viewport is updated, not the widget itself,
// because a scroll area paints its content there.
void ListView::setBackgroundPicture(bool on) {
  picture_ = on;
  viewport()->update();
}

void ListView::setGridLines(bool on) {
  grid_ = on;
  viewport()->update();
}

// The raw numbers are kept beside the palette so that textColor() and backColor() return exactly
// what was set; the palette holds just the converted colours and could not give a system colour
// back.
void ListView::setColors(qint32 text, qint32 back) {
  text_ = text;
  back_ = back;
  QPalette pal = palette();
  pal.setColor(QPalette::Text, platform::toQColor(text));
  pal.setColor(QPalette::Base, platform::toQColor(back));
  setPalette(pal);
}

// The picture is drawn before the base class paints, so rows and selection lie over it. Calling
// the base first would put the picture on top of the text.
void ListView::paintEvent(QPaintEvent* e) {
  if (picture_) {
    // Built on the first paint that needs it, then kept for the life of the program. The picture
    // is scaled to fit 220 by 220 with its proportions kept, so a 400x200 source becomes 220x110,
    // and the fading is baked in so that later paints just copy pixels.
    static const QPixmap pic = [] {
      QPixmap pm = icons::apparatusPicture(7).scaled(220, 220, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation);
      QPixmap faded(pm.size());
      faded.fill(Qt::transparent);
      QPainter p(&faded);
      p.setOpacity(0.09);
      p.drawPixmap(0, 0, pm);
      return faded;
    }();
    // This painter must end before the base class opens its own on the same viewport, since Qt
    // allows one active painter per device; the enclosing block sees to that.
    QPainter p(viewport());
    // Anchored to the bottom right corner, 16 px from the side and 12 px from the bottom: in an
    // 800x600 viewport a 220x110 picture starts at 564, 478. The position is worked out on each
    // paint, so it follows a resize but not the scrolling.
    p.drawPixmap(viewport()->width() - pic.width() - 16, viewport()->height() - pic.height() - 12,
                 pic);
  }
  QTreeWidget::paintEvent(e);
}

// Runs for each visible row. The cells are drawn first and the grid over them, so a selected row's
// background does not hide its lines.
void ListView::drawRow(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
  QTreeWidget::drawRow(p, o, i);
  if (!grid_) return;
  // The view passes the same painter on to the following rows, so the grey pen must not outlive
  // this call.
  p->save();
  p->setPen(QColor(0xd0, 0xd0, 0xd0));
  const QRect r = o.rect;
  p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  // Goes by logical column; sectionViewportPosition accounts for moved columns and horizontal
  // scrolling. The line falls on a column's last pixel: a column at 100 that is 80 wide gets it at
  // 179.
  for (int c = 0; c < header()->count(); ++c) {
    const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    // A hidden column has size 0 and would otherwise put a stray line on its neighbour's edge.
    if (header()->sectionSize(c) > 0) p->drawLine(x, r.top(), x, r.bottom());
  }
  p->restore();
}

// ---------------------------------------------------------------- helpers

namespace {

struct MenuDef {
  const char* name;  // nullptr: separator
  const char* caption;
};

}  // namespace

// A menu item or toolbar button and the procedure it needs to be live.
const QHash<QString, QString>& requirements() {
  // Keys are action names, values are command ids. Several names may share one id: "mnuFileNew"
  // and "New" both need frmEvent and so go live together. An item left out of the table, such as
  // "mnuCalc", is not touched by the table loop in updateCommandStates.
  static const QHash<QString, QString> r = {
      {"mnuFileNew", cmd::frmEvent},
      {"mnuFileLoad", cmd::LoadGirls},
      {"mnuFileExcel", cmd::toExcel},
      {"mnuFileResults", cmd::frmResults},
      {"mnuExtFind", cmd::frmFind},
      {"mnuMedal", cmd::frmMedals},
      {"mnuRegions", cmd::frmRegions},
      {"mnuResTable", cmd::frmResTable},
      {"mnuInfo", cmd::EventInfo},
      {"mnuProg", cmd::EventProg},
      {"mnuListOfGirls", cmd::ListOfGirls},
      {"mnuStProt", cmd::StartProt},
      {"mnuJudges", cmd::JudgesTeam},
      {"mnuJudgesList", cmd::JudgesTeam_},
      {"mnuSvod", cmd::SvodProt},
      {"mnuDblank_new", cmd::frmDblank},
      {"mnuScreen", cmd::frmScreen},
      {"mnuCalendar", cmd::frmCalendar},
      {"mnuUnloadEvent", cmd::frmEventUnload},
      {"mnuLoadEvent", cmd::frmEventLoad},
      {"mnuPassword", cmd::mnuPassword_Click},
      {"mnuHelpFilePDF", cmd::mnuHelpFilePDF_Click},
      {"mnuNetManual", cmd::mnuNetManual_Click},
      {"mnuHelpFilePDF_FIN", cmd::mnuHelpFilePDF_FIN_Click},
      {"mnuAdvice", cmd::frmAdvice},
      {"mnuRules", cmd::frmHelpRes},
      {"mnuAbout", cmd::frmAbout},
      {"mnuWebCam", cmd::mnuWebCam_Click},
      // toolbar
      {"New", cmd::frmEvent},
      {"Load", cmd::LoadGirls},
      {"Start", cmd::StartEvent},
      {"tlbResults", cmd::frmResults},
      {"tlbExtFind", cmd::frmFind},
      {"mnuView", cmd::frmScreen},
      {"tlbExcel", cmd::toExcel},
      // drop-down items of "tlbDoc"
      {"tlbInfo", cmd::EventInfo},
      {"tlbProg", cmd::EventProg},
      {"tlbListOfGirls", cmd::ListOfGirls},
      {"tlbDoc_St", cmd::StartProt},
      {"tlbJudges", cmd::JudgesTeam},
      {"tlbDoc_Itog", cmd::SvodProt},
      {"tlbBankD", cmd::frmDblank},
      {"tlbBankSec", cmd::mnuBankSec_Click},
      {"tlbBankE_ind", cmd::mnuBlancE_IND_Click},
      {"tlbBankE_gr", cmd::mnuBlancE_GR_Click},
  };
  return r;
}

// The tree's branches as the classic tree control draws them: dotted lines
// joining each node to its parent and its siblings, with [+]/[-] boxes; with
// the lines off, neither lines nor boxes. The rest is the program's style.
class TreeBranchStyle : public QProxyStyle {
 public:
  // Read at each draw, so whoever changes it must also repaint the tree, as applyTreeStyle does.
  bool lines = true;
  // Intercepts the branch indicator and passes everything else to the proxied style. With lines
  // off it draws nothing at all, which removes the expand boxes along with the lines.
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
    if (pe != PE_IndicatorBranch) return QProxyStyle::drawPrimitive(pe, opt, p, w);
    if (lines) classic_.drawPrimitive(pe, opt, p, w);
  }

 private:
  // Called directly instead of through the proxied style, so branches look the same whatever style
  // the program runs with.
  QCommonStyle classic_;
};

namespace {

using mainwin::runCommand;
using mainwin::tr8;

// The parent owns the label. It is not entered in controls_; the caller has to register it if
// control() should find it.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

// One name serves as object name, as key in actions_ and as the argument of runMenuItem, so it
// must be unique among menu items, toolbar buttons and drop-down items: a second insert under the
// same name would replace the first. The lambda holds its own copy of the name.
void frmMain::addMenuItem(QMenu* m, const char* name, const char* caption) {
  QAction* a = m->addAction(tr8(caption));
  a->setObjectName(tr8(name));
  actions_.insert(a->objectName(), a);
  connect(a, &QAction::triggered, this, [this, n = a->objectName()] { runMenuItem(n); });
}

// Builds the menu bar from a table in display order. Adding an item takes a row here, and a row in
// requirements() if it depends on a registered command.
void frmMain::createMenus() {
  struct Menu {
    const char* name;
    const char* caption;
    std::vector<MenuDef> items;
  };
  const std::vector<Menu> menus = {
      {"mnuFile",
       "Файл",
       {{"mnuFileNew", "Новое соревнование"},
        {"mnuFileLoad", "Создать группу"},
        {"mnuFileExcel", "Выгрузить в Excel"},
        {nullptr, nullptr},
        {"mnuFileClose", "Выход"}}},
      {"mnuReports",
       "Статистика",
       {{"mnuFileResults", "Результаты"},
        {"mnuExtFind", "Расширенный поиск"},
        {"mnuMedal", "Медальный зачет"},
        {"mnuRegions", "Статистика по Регионам"},
        {"mnuResTable", "Оценки от судей по сети"}}},
      {"mnuDoc",
       "Документы",
       {{"mnuInfo", "Общая информация"},
        {nullptr, nullptr},
        {"mnuProg", "Программа соревнований"},
        {"mnuListOfGirls", "Список участников"},
        {"mnuStProt", "Стартовый протокол"},
        {"mnuJudges", "Судейская бригада"},
        {"mnuJudgesList", "Список судей"},
        {nullptr, nullptr},
        {"mnuSvod", "Итоговый протокол"},
        {nullptr, nullptr},
        {"mnuDblank_new", "Бланки Судей и Секретарей"}}},
      {"mnuSercice",
       "Сервис",
       {{"mnuScreen", "Настроить вид"},
        {nullptr, nullptr},
        {"mnuCalc", "Калькулятор"},
        {"mnuCalendar", "Календарь"},
        {"mnuWebCam", "Web-Камера"}}},
      {"mnuAdmin",
       "Администрирование",
       {{"mnuCheckUpdates", "Обновлений нет"},
        {nullptr, nullptr},
        {"mnuUnloadEvent", "Выгрузить соревнование"},
        {"mnuLoadEvent", "Загрузить соревнование"},
        {nullptr, nullptr},
        {"mnuPassword", "Установить/отменить пароль"}}},
      {"mnuHelpMe",
       "Справка",
       {{"mnuHelpFilePDF", "Руководство пользователя"},
        {"mnuNetManual", "Руководство по сетевой версии"},
        {"mnuHelpFilePDF_FIN", "Руководство по Финалам"},
        {"mnuVideo", "Видео тур по программе"},
        {"mnuAdvice", "Полезные советы"},
        {nullptr, nullptr},
        {"mnuSite", "Сайт программы Dravenka"},
        {"mnuFIGdoc", "Документы по ХГ на сайте FIG"},
        {"mnuRules", "Правила подсчета оценок по Правилам 2022-2024"},
        {nullptr, nullptr},
        {"mnuAbout", "О программе"},
        {nullptr, nullptr},
        {"mnuProgFolder", "Рабочая папка программы"}}},
  };
  for (const Menu& m : menus) {
    QMenu* menu = menuBar()->addMenu(tr8(m.caption));
    menu->setObjectName(tr8(m.name));
    menu->menuAction()->setObjectName(tr8(m.name));
    // The top-level menus are registered too, through their menu actions, so action("mnuFile")
    // reaches the whole menu and not one of its items.
    actions_.insert(tr8(m.name), menu->menuAction());
    for (const MenuDef& d : m.items) {
      if (d.name)
        addMenuItem(menu, d.name, d.caption);
      else
        menu->addSeparator();
    }
  }
  // These lines must follow the loop: action() returns null for a name not yet registered, and the
  // result is used unchecked.
  action(QStringLiteral("mnuCheckUpdates"))->setEnabled(false);
  // Qt flips the check mark before it emits triggered, so runMenuItem starts with the mark already
  // changed.
  action(QStringLiteral("mnuPassword"))->setCheckable(true);
  // Shown by the camera window's subsystem when it is part of the build.
  action(QStringLiteral("mnuWebCam"))->setVisible(false);
}

// Fills the same actions_ hash as the menus and creates tlbDocMenu_; updateCommandStates relies on
// both and so must run later.
void frmMain::createToolbar() {
  tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
  tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
  tbToolBar->setMovable(false);
  tbToolBar->setFloatable(false);
  tbToolBar->setIconSize(QSize(32, 32));
  tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Keeps a right-click from passing on to the main window, whose standard popup would let the
  // user hide the toolbar.
  tbToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  struct Button {
    const char* key;
    const char* caption;
    const char* tip;
    int picture;
  };
  const Button buttons[] = {
      {"New", "Новое соревнование", "Создать новое соревнование", 2},
      {"Load", "Создать группу", "Создать группу и потоки", 17},
      {"CheckTime", "Контроль времени", "Включить автоматический контроль времени", 6},
      {"Start", "Оценки судей", "Открыть/закрыть таблицу оценок", 11},
      {"tlbDoc", "Документы", "Протоколы, бланки и т.д.", 14},
      {"tlbResults", "Результаты", "Вспомогательная таблица результатов", 10},
      {"tlbExtFind", "Расширенный поиск", "Расширенный поиск спортсменов", 15},
      {"mnuView", "Настроить вид", "Настроить вид экрана", 8},
      {"tlbExcel", "Выгрузить в Excel", "Выгрузить список спортсменов в Excel", 13},
      {"tlbUpdate", "Обновлений нет", "Установить обновления", 19},
  };
  for (const Button& b : buttons) {
    auto* a = new QAction(icons::toolbarPicture(b.picture), tr8(b.caption), this);
    a->setObjectName(QString::fromLatin1(b.key));
    a->setToolTip(tr8(b.tip));
    actions_.insert(a->objectName(), a);
    tbToolBar->addAction(a);
    const QString key = a->objectName();
    if (key == QLatin1String("CheckTime")) {
      // Never shown: it only carries the saved state of "TimeCheck".
      a->setCheckable(true);
      a->setVisible(false);
      // Skips the click connection and the separator, which would leave a doubled line next to the
      // invisible button. The action is already in actions_, so action("CheckTime") still finds
      // it.
      continue;
    }
    // The button has already toggled when tbToolBar_ButtonClick("Start") runs, so a handler that
    // reads the check state sees the new one.
    if (key == QLatin1String("Start")) a->setCheckable(true);
    if (key == QLatin1String("tlbDoc")) {
      tlbDocMenu_ = new QMenu(this);
      tlbDocMenu_->setObjectName(QStringLiteral("tlbDocMenu"));
      const std::pair<const char*, const char*> items[] = {
          {"tlbInfo", "Общая информация"},
          {"tlbProg", "Программа соревнований"},
          {"tlbListOfGirls", "Список участников"},
          {"tlbDoc_St", "Стартовый протокол"},
          {"tlbJudges", "Судейская бригада"},
          {"tlbDoc_Itog", "Итоговый протокол"},
          {"tlbBankSec", "Бланки секретаря"},
          {"tlbBankE_ind", "Бланки судей E индивидуальные"},
          {"tlbBankE_gr", "Бланки судей E групповые"},
          {"tlbBankD", "Бланки судей и секретарей"}};
      // Drop-down items are registered like any other action, so the table loop in
      // updateCommandStates enables and disables them by name. Their clicks go to
      // tbToolBar_ButtonMenuClick, not to the handler of the button itself.
      for (auto [k, t] : items) {
        QAction* d = tlbDocMenu_->addAction(tr8(t));
        d->setObjectName(QString::fromLatin1(k));
        actions_.insert(d->objectName(), d);
        connect(d, &QAction::triggered, this,
                [this, n = d->objectName()] { tbToolBar_ButtonMenuClick(n); });
      }
      a->setMenu(tlbDocMenu_);
      // The button widget exists because the action was added to the toolbar above. In this mode
      // the main part of the button triggers the action, which runs
      // tbToolBar_ButtonClick("tlbDoc"), while the arrow opens the menu.
      if (auto* tb = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(a)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    tbToolBar->addSeparator();
  }
  // Starts disabled, in step with updatesAvailable_ being false; SetUpdatesAvailable changes both.
  action(QStringLiteral("tlbUpdate"))->setEnabled(false);

  // The two buttons that move a participant within its flow stand on the
  // toolbar's right end, placed by the layout; the toolbar's own buttons keep
  // clear of them.
  // A margin, not a spacer: a spacer goes into the overflow menu on a narrow
  // window and the buttons would then stand over the last toolbar buttons.
  tbToolBar->layout()->setContentsMargins(0, 0, twips(1455), 0);
  // So does the overflow button of a narrow window (the main window's
  // event filter, which sees every widget, moves it there).
  auto* up = new QToolButton(tbToolBar);
  auto* down = new QToolButton(tbToolBar);
  // The index in the name is also the argument passed to Command4_Click below: 1 moves up, 0 moves
  // down. Both buttons are plain children of the toolbar, not toolbar items, so its layout leaves
  // them where they are put.
  up->setObjectName(QStringLiteral("Command4(1)"));
  down->setObjectName(QStringLiteral("Command4(0)"));
  up->setText(QStringLiteral("сдвиг вверх"));
  down->setText(QStringLiteral("сдвиг вниз"));
  up->setToolTip(QStringLiteral("Переместить спортсмена вверх в потоке"));
  down->setToolTip(QStringLiteral("Переместить спортсмена вниз в потоке"));
  // The design's narrow 8-point face, so both captions fit their buttons.
  QFont small(QStringLiteral("MS Sans Serif"));
  small.setPointSizeF(8);
  // One above the other within the toolbar's height, 2 px apart and from its edges.
  const int high = std::min(26, (tbToolBar->sizeHint().height() - 6) / 2);
  // The height comes from the toolbar's size hint, so the buttons above must have been added
  // already. The 6 px taken off are three gaps of 2: a hint of 58 gives two buttons of 26, a hint
  // of 46 gives two of 20.
  for (QToolButton* b : {up, down}) {
    b->setFont(small);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 2px; }"));
    // As wide as the caption needs, within the room kept free at the toolbar's end.
    const int need = QFontMetrics(small).horizontalAdvance(b->text()) + 12;
    // At 15 twips to a pixel the bounds are 80 and 85 px: a caption needing 70 gets 80, one
    // needing 82 gets 82, one needing 100 is held at 85. The upper bound stays below the 1455
    // twips of margin, so the buttons cannot reach the toolbar's own ones.
    b->setFixedSize(qBound(twips(1200), need, twips(1455 - kFrameExtraWidth)), high);
    controls_.insert(b->objectName(), b);
  }
  up->move(0, 2);
  // Top gap, first button and middle gap: with a height of 26 this one runs from 30 to 56, leaving
  // 2 px of a 58 px toolbar. The horizontal position of both is just a starting value.
  down->move(0, 4 + high);
  // With the default arguments an error in the command ends it without a message.
  connect(up, &QToolButton::clicked, this, [] { runCommand(cmd::Command4_Click, 1); });
  connect(down, &QToolButton::clicked, this, [] { runCommand(cmd::Command4_Click, 0); });
}

// Creates the central area and its panes with starting geometry; the layout finds them by name and
// moves them later. Siblings created later lie above earlier ones, so the order of creation here
// also decides what covers what.
void frmMain::createControls() {
  form_ = new QFrame(this);
  form_->setObjectName(QStringLiteral("frmMainClient"));
  setCentralWidget(form_);
  // Uses the object name as the key, so the name must be set before this is called.
  auto reg = [this](QWidget* w) { controls_.insert(w->objectName(), w); };

  auto* titles = new QFrame(form_);
  titles->setObjectName(QStringLiteral("picTitles"));
  titles->setAutoFillBackground(true);
  titles->setGeometry(0, 0, 400, twips(kTitleStripHeight));
  reg(titles);
  QFont bold = titles->font();
  bold.setBold(true);
  for (int i = 0; i < 2; ++i) {
    auto* l = new ElidedLabel(
        i == 0 ? QStringLiteral("Соревнования") : QStringLiteral("Список участников"), titles);
    l->setObjectName(layout::item("lblTitle", i));
    l->setFont(bold);
    l->setGeometry(i == 0 ? 4 : 200, 0, 150, twips(kTitleStripHeight));
    l->setIndent(4);
    reg(l);
  }
  auto* find = new QWidget(titles);
  find->setObjectName(QStringLiteral("Picture8"));
  find->setGeometry(400, 0, twips(6195), twips(kTitleStripHeight));
  // The find strip covers the end of a long list title, as it lies above it.
  find->setAutoFillBackground(true);
  reg(find);
  {
    // Leaves 1 px free above and below each control, which is why they all stand at y = 1.
    const int h = twips(kTitleStripHeight) - 2;
    auto* l = makeLabel(find, QStringLiteral("Label8"), QStringLiteral(" Найти спортсмена:"));
    l->setGeometry(0, 1, twips(2000), h);
    auto* t = new QLineEdit(find);
    t->setObjectName(QStringLiteral("Text5"));
    t->setGeometry(twips(2000), 1, twips(2000), h);
    auto* b = new QToolButton(find);
    b->setObjectName(QStringLiteral("Command2"));
    b->setToolTip(QStringLiteral("Найти"));
    b->setIcon(icons::menuPicture(6));
    b->setAutoRaise(true);
    b->setGeometry(twips(4020), 1, h, h);
    auto* c = new QComboBox(find);
    c->setObjectName(QStringLiteral("Combo1"));
    // Takes whatever is left of the strip. At 15 twips to a pixel the strip is 413 px and the
    // button starts at 268; with a height of 18 the combo starts at 288 and is 125 wide, ending
    // exactly at 413.
    c->setGeometry(twips(4020) + h + 2, 1, twips(6195) - twips(4020) - h - 2, h);
    connect(b, &QToolButton::clicked, this, [] { runCommand(cmd::Command2_Click); });
    // The list type is spelled out because the four pointers differ in type and would not deduce
    // to a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{l, t, b, c}) reg(w);
  }

  tvTreeView = new QTreeWidget(form_);
  tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
  tvTreeView->setHeaderHidden(true);
  tvTreeView->setColumnCount(1);
  tvTreeView->setGeometry(0, twips(kTitleStripHeight), twips(5000), 400);
  reg(tvTreeView);
  // This signal also comes from selection changes made in code. While NodeClickLock is set, none
  // of them runs the node click.
  connect(tvTreeView, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!core::state().NodeClickLock) tvTreeView_NodeClick();
  });
  // A click on the node already selected changes no selection, yet the list
  // may show another node (a right-click fills it without a node click).
  connect(tvTreeView, &QTreeWidget::itemClicked, this, [this] {
    // Equal counts mean that no node click ran between press and release. Pressed at count 7 on
    // another node, the selection change makes it 8 and nothing runs twice; on the node already
    // selected it stays 7 and the click runs here.
    if (nodeClicksAtPress_ == nodeClicks_ && !core::state().NodeClickLock) tvTreeView_NodeClick();
    // The count starts at 0 and grows, so -1 matches nothing: a click signal without a recorded
    // press runs no node click.
    nodeClicksAtPress_ = -1;
  });

  // The last argument picks the direction: false gives the left-right grip between tree and list,
  // true the up-down one. The grip keeps a plain pointer to this window, which is sound because it
  // is a descendant and is destroyed with it.
  imgSplitter = new Grip(this, form_, false);
  imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
  imgSplitter->setGeometry(twips(5000), twips(kTitleStripHeight), twips(150), 400);
  reg(imgSplitter);
  picSplitter = new QFrame(form_);
  picSplitter->setObjectName(QStringLiteral("picSplitter"));
  picSplitterV = new QFrame(form_);
  picSplitterV->setObjectName(QStringLiteral("picSplitterV"));
  // The fill uses the Window colour, so that role is what turns the bars grey. They stay hidden at
  // first.
  for (QFrame* f : {picSplitter, picSplitterV}) {
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    f->setPalette(pal);
    f->hide();
  }
  reg(picSplitterV);

  lvListView = new ListView(form_);
  lvListView->setObjectName(QStringLiteral("lvListView"));
  lvListView->setRootIsDecorated(false);
  // Qt then measures one row and uses its height for all, which speeds up long lists. Every row
  // must really be the same height, or a taller one is cut.
  lvListView->setUniformRowHeights(true);
  lvListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvListView->setIconSize(QSize(16, 16));
  // Once the user drags a column, its place on screen differs from its index, so code must address
  // columns by logical index, as drawRow does.
  lvListView->header()->setSectionsMovable(true);
  lvListView->header()->setStretchLastSection(false);
  lvListView->setGeometry(twips(5040), twips(kTitleStripHeight), 400, 400);
  reg(lvListView);

  imgSplitterV = new Grip(this, form_, true);
  imgSplitterV->setObjectName(QStringLiteral("imgSplitterV"));
  imgSplitterV->setGeometry(twips(5040), 300, 400, twips(150));
  reg(imgSplitterV);

  Picture1 = new QFrame(form_);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFrameShape(QFrame::StyledPanel);
  Picture1->setGeometry(twips(5040), 300, 400, twips(3775));
  // Starts hidden together with its cover, Picture5.
  Picture1->hide();
  reg(Picture1);
  {
    // Neither control in this block is registered: control() finds them by searching inside
    // Picture1.
    auto* combo = new QComboBox(Picture1);
    combo->setObjectName(QStringLiteral("ImageCombo1"));
    combo->setIconSize(QSize(16, 16));
    // An explicit hide outlasts the parent's: showing Picture1 does not bring this control up, it
    // has to be shown itself.
    combo->hide();
    auto* net = new QToolButton(Picture1);
    net->setObjectName(QStringLiteral("Command5"));
    net->setToolTip(QStringLiteral("Запросить оценки судей"));
    net->setIcon(icons::menuPicture(24));
    net->setAutoRaise(true);
    net->hide();
    connect(net, &QToolButton::clicked, this, [] { runCommand(cmd::Command5_Click); });
  }

  // Placeholders over the list and the score panel while no group or flow is selected.
  auto placeholder = [&](const char* name, const char* pic, const char* l1, const char* l2,
                         const QString& text, bool score) {
    // Created after the list and the score panel with the same parent, so the cover lies above
    // them without being raised.
    auto* ph = new QFrame(form_);
    ph->setObjectName(tr8(name));
    ph->setAutoFillBackground(true);
    ph->setFrameShape(QFrame::StyledPanel);
    QPalette pal = ph->palette();
    // The fill takes the Window role; giving it the Base colour makes the cover look like an empty
    // list instead of a grey panel.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    ph->setPalette(pal);
    auto* p = makeLabel(ph, tr8(pic), QString());
    p->setPixmap(icons::placeholderPicture(score));
    p->setGeometry(0, 0, twips(795), twips(555));
    // l1 names the selected node, l2 holds the hint.
    QLabel* a = makeLabel(ph, tr8(l1), QString());
    QLabel* b = makeLabel(ph, tr8(l2), text);
    for (QLabel* l : {a, b}) {
      l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      l->setWordWrap(true);
      l->setGeometry(0, 0, 200, 40);
      QPalette lp = l->palette();
      lp.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
      l->setPalette(lp);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ph, p, a, b}) reg(w);
    // The score cover shows only its hint; its picture and name are kept hidden.
    if (score) {
      p->hide();
      a->hide();
    }
    return ph;
  };
  // The list's cover is left visible, so the window starts with the hint in place of an empty
  // list.
  placeholder("Picture39", "Picture40", "Label37", "Label36",
              QStringLiteral(
                  "Для просмотра и редактирования списка спортсменов  выберите группу или поток"),
              false);
  placeholder("Picture5", "Picture6", "Label7", "Label9",
              QStringLiteral("Для просмотра и выставления оценок выберите группу или поток"), true)
      ->hide();

  FlatScrollBar1 = new QScrollBar(Qt::Vertical, form_);
  FlatScrollBar1->setObjectName(QStringLiteral("FlatScrollBar1"));
  FlatScrollBar1->setGeometry(0, 0, 16, 100);
  FlatScrollBar1->hide();
  reg(FlatScrollBar1);
  // The bars were created before the list, the covers and the scroll bar, and would be drawn
  // beneath them without this.
  picSplitter->raise();
  picSplitterV->raise();

  auto* sb = new QStatusBar(this);
  sb->setObjectName(QStringLiteral("sbStatusBar"));
  setStatusBar(sb);
  // A long name gives way to the version, not the other way round.
  statusDb_ = new ElidedLabel(sb);
  // With the width hint ignored and a stretch of 1, the label takes the space left over, and a
  // long text cannot force the window wider.
  statusDb_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusDb_->setObjectName(QStringLiteral("sbDatabase"));
  sb->addWidget(statusDb_, 1);
  auto* ver = new QLabel(QStringLiteral("Версия ") + QString::fromLatin1(core::kAppVersion), sb);
  // A permanent widget stays visible while the status bar shows a temporary message; the database
  // label, added the normal way, is hidden meanwhile.
  sb->addPermanentWidget(ver);
}

// Null for an unknown name; the lookup adds no entry.
QAction* frmMain::action(const QString& name) { return actions_.value(name); }

// Registered controls win over a child of Picture1 with the same name. The result is null for an
// unknown name, and also for a score panel control asked for before Picture1 exists.
QWidget* frmMain::control(const QString& name) const {
  if (QWidget* w = controls_.value(name)) return w;
  return Picture1 ? Picture1->findChild<QWidget*>(name) : nullptr;
}

bool frmMain::treeHasNodes() const { return tvTreeView->topLevelItemCount() > 0; }

// Safe to repeat whenever the set of registered commands changes, but not before the menus and the
// toolbar exist, as several actions and tlbDocMenu_ are used unchecked. The table loop must come
// first, because the state of "tlbDoc" is derived from its results.
void frmMain::updateCommandStates() {
  const auto& req = requirements();
  for (auto i = req.cbegin(); i != req.cend(); ++i) {
    if (QAction* a = actions_.value(i.key())) {
      const bool live = core::commands().has(i.value());
      // Alone in the table, the camera item is hidden rather than greyed when its command is not
      // registered.
      if (i.key() == QLatin1String("mnuWebCam"))
        a->setVisible(live);
      else
        a->setEnabled(live);
    }
  }
  // "tlbDoc" is not in the table. It is live if frmAllDoc is registered or at least one drop-down
  // item has just been enabled, so the menu stays reachable while it has something to offer.
  bool anyDoc = core::commands().has(cmd::frmAllDoc);
  for (QAction* d : tlbDocMenu_->actions()) anyDoc = anyDoc || d->isEnabled();
  action(QStringLiteral("tlbDoc"))->setEnabled(anyDoc);
  // These three depend on a setting instead of a command: an address that reads empty disables its
  // item.
  action(QStringLiteral("mnuVideo"))->setEnabled(!readOr(VideoUrl).isEmpty());
  action(QStringLiteral("mnuSite"))->setEnabled(!readOr(SiteUrl).isEmpty());
  action(QStringLiteral("mnuFIGdoc"))->setEnabled(!readOr(RulesUrl).isEmpty());
  // Taken from the stored flag, so a refresh of the commands does not undo what
  // SetUpdatesAvailable set.
  action(QStringLiteral("mnuCheckUpdates"))->setEnabled(updatesAvailable_);
  action(QStringLiteral("tlbUpdate"))->setEnabled(updatesAvailable_);
  for (const auto& [name, id] : {std::pair{"Command4(0)", cmd::Command4_Click},
                                 std::pair{"Command4(1)", cmd::Command4_Click},
                                 std::pair{"Command2", cmd::Command2_Click}}) {
    if (QWidget* w = control(QString::fromLatin1(name)))
      w->setEnabled(core::commands().has(QString::fromLatin1(id)));
  }
}

// Keeps the menu item and the toolbar button alike in caption and state. Both must exist already,
// as neither lookup is checked.
void frmMain::SetUpdatesAvailable(bool available) {
  updatesAvailable_ = available;
  const QString caption =
      available ? QStringLiteral("Есть обновления") : QStringLiteral("Обновлений нет");
  for (const char* n : {"mnuCheckUpdates", "tlbUpdate"}) {
    action(QString::fromLatin1(n))->setText(caption);
    action(QString::fromLatin1(n))->setEnabled(available);
  }
}

// Separators are no tool buttons and drop out at the cast. The two move buttons are not among the
// toolbar's actions, so they stay flat in either style.
void frmMain::setToolbarStyle(int style) {
  tlbStyle_ = style;
  for (QAction* a : tbToolBar->actions())
    if (auto* b = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(a)))
      b->setAutoRaise(style == 1);
}

void frmMain::setTreeLineStyle(int style) {
  treeLnStyle_ = style;
  applyTreeStyle();
}

// Reads lin and iml from the shared state, so it has to run again after either changes. It may be
// called any number of times.
void frmMain::applyTreeStyle() {
  const auto& st = core::state();
  // lin: lines and expand buttons; the line style adds them at the root.
  const bool lines = st.lin == 1;
  // With lin 1, style 1 decorates the root and style 0 leaves lines below it only; with any other
  // lin the style has no visible effect.
  tvTreeView->setRootIsDecorated(lines && treeLnStyle_ == 1);
  // Created once; later calls just change its flag. setStyle does not take ownership, so the tree
  // is made the parent to have the style deleted with it.
  if (!branchStyle_) {
    branchStyle_ = new TreeBranchStyle();
    branchStyle_->setParent(tvTreeView);
    tvTreeView->setStyle(branchStyle_);
  }
  branchStyle_->lines = lines;
  // Qt knows nothing of the flag and would keep the old branches on screen until something else
  // caused a repaint.
  tvTreeView->viewport()->update();
  // An iml of 0 gives 32 px icons, 2 gives none, and any other value gives 16 px.
  const int side = st.iml == 0 ? 32 : 16;
  tvTreeView->setIconSize(st.iml == 2 ? QSize(0, 0) : QSize(side, side));
}

}  // namespace app
