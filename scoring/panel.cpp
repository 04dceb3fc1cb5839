/*
 * Builds the widgets of the scoring panel once, inside Picture1 and next to it, and afterwards
 * moves, shows and relabels them as the discipline, the apparatus or the window changes.
 * Registered commands reach the panel through ScorePanel::get and call startEvent, format,
 * changeApparatus or marker. Layout runs through g_, a table of boxes in twips: the live state is
 * read into it, the discipline's rules change it, and apply writes it back to the widgets. Widgets
 * are found by name in widgets_, so both builders have to run before anything is hooked up or laid
 * out.
 */
#include "scoring/panel.h"
#include "documents/scoresheets/fitness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/painter.h"
#include "core/popuphost.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/clicks.h"
#include "platform/twips.h"
#include "scoring/aesthetic/panel.h"
#include "scoring/apparatus.h"
#include "scoring/filllabels.h"
#include "scoring/marker.h"
#include "scoring/rhythmic/store.h"
#include "scoring/scoresheet.h"

namespace cmd = core::cmd;
using platform::toTwips;
using platform::twips;

namespace scoring {
namespace {

QString u(const char* t) { return QString::fromUtf8(t); }

// Captions of the sub-panels' headers.
const std::map<QString, QString>& captions() {
  // Built on the first call and kept from then on. The keys are the full widget names, index
  // included, so buildSubPanels can look a caption up by the box's own name; a box without an
  // entry gets an empty text.
  static const std::map<QString, QString> c = [] {
    std::map<QString, QString> m;
    auto set = [&](const char* n, const char* t) { m[QString::fromLatin1(n)] = u(t); };
    set("Label14", "ОФП");
    set("Label15", "Итого");
    set("Label17", "Место");
    const char* l21[] = {"Этап",    " ТЦ",    " АЦ-А", " ИСП",   " ТЦ",   " АЦ-А", " ИСП",
                         "Бригада", " E",     " A",    " D1D2",  "1",     "2",     "3",
                         "4",       "5",      "6",     "Итого",  "DD",    "CJP",   "L",
                         "Итого",   "Оценка", "Место", "Сбавки", " АЦ-В", " АЦ-В"};
    for (int i = 0; i < 27; ++i) m[item("Label21", i)] = u(l21[i]);
    const char* l22[] = {"1",     "2",     "3",     "4",     "Сбавка", "Бонус",
                         "Итоги", "Сумма", "Место", "Всего", "Место"};
    for (int i = 0; i < 11; ++i) m[item("Label22", i)] = u(l22[i]);
    set("Label24(0)", "ПРЕД");
    set("Label24(1)", "ФИНАЛ");
    const char* l23[] = {"Этап\\Судья", " 1-й круг", " 2-й круг", " Финал", "Рефери", "1", "2",
                         "3",           "4",         "Итого",     "Всего",  "Место",  ""};
    for (int i = 0; i < 13; ++i) m[item("Label23", i)] = u(l23[i]);
    // Two blocks carry the same eight captions, at 0 to 7 and at 9 to 16; index 8 has none.
    for (int b : {0, 9}) {
      const char* l28[] = {"D1", "D2", "E1", "E2", "E3", "Сбавка", "Оценка", "Место"};
      for (int k = 0; k < 8; ++k) m[item("Label28", b + k)] = u(l28[k]);
    }
    set("Label30", "Всего: ");
    set("Label29", "Всего: ");
    set("Label34", "Вольные упражнения");
    set("Label35", "Опорный прыжок");
    set("Text22(1)", "Коэфф=");
    return m;
  }();
  return c;
}

// The pictures of the board refresh button and the board and camera switches.
QIcon refreshIcon() {
  return core::paint::icon([](QPainter& p) {
    const QColor c(0, 110, 0);
    p.setPen(core::paint::pen(c, 1.6));
    p.drawArc(QRectF(3, 3, 10, 10), 40 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(12.8, 1.5);
    head.lineTo(13.5, 6.5);
    head.lineTo(8.8, 5.2);
    head.closeSubpath();
    core::paint::shape(p, head, c, c, 0.6);
  });
}
QIcon boardIcon() {
  return core::paint::icon([](QPainter& p) {
    core::paint::rect(p, QRectF(1.5, 2, 13, 9), QColor(90, 150, 230), QColor(30, 30, 60), 1, 1);
    core::paint::line(p, QPointF(8, 11), QPointF(8, 13.5), QColor(30, 30, 60), 1.4);
    core::paint::line(p, QPointF(4.5, 14), QPointF(11.5, 14), QColor(30, 30, 60), 1.4);
  });
}
QIcon cameraIcon() {
  return core::paint::icon([](QPainter& p) {
    const QColor dark(40, 40, 40);
    core::paint::ellipse(p, QRectF(3, 1.5, 10, 10), QColor(200, 200, 200), dark, 1);
    core::paint::ellipse(p, QRectF(5.5, 4, 5, 5), QColor(40, 80, 160), dark, 0.8);
    core::paint::rect(p, QRectF(4, 12.5, 8, 2), dark, dark, 0.8, 1);
  });
}

// "Text28(5)" -> ("Text28", 5); a plain name gives -1.
std::pair<QString, int> split(const QString& name) {
  // For Text28(5) the bracket is at 6 and the size is 9, so the number starts at 7 and is 9 - 6 -
  // 2 = 1 character long.
  const int open = name.indexOf(QLatin1Char('('));
  if (open < 0) return {name, -1};
  return {name.left(open), name.mid(open + 1, name.size() - open - 2).toInt()};
}

// Counts the parents above a box: 0 for a box without a parent and for an unknown name. The loop
// relies on the parent names forming no circle.
int depth(const Geometry& g, const QString& name) {
  int d = 0;
  for (const Rect* r = g.find(name); r && !r->parent.isEmpty(); r = g.find(r->parent)) ++d;
  return d;
}

QRect pixels(const Rect& r) {
  return QRect(twips(r.left), twips(r.top), twips(r.width), twips(r.height));
}

// Climbs from the box to its topmost parent and checks whether that is one of the sub-panels; a
// sub-panel counts as its own part. A parent without a box of its own ends the climb and is
// compared by name.
bool isSubPanelPart(const Geometry& g, const QString& name) {
  QString root = name;
  for (const Rect* r = g.find(root); r && !r->parent.isEmpty(); r = g.find(root)) root = r->parent;
  for (const char* p : kSubPanels)
    if (root == QLatin1String(p)) return true;
  return false;
}

}  // namespace

namespace {
// While g_heldBack is set, get() refuses to build a new panel and notes the request in
// g_askedWhileHeld, so whoever held it back can learn that a panel was wanted.
bool g_heldBack = false;
bool g_askedWhileHeld = false;
}  // namespace

// The panel is looked up by object name among Picture1's direct children, not kept in a global
// pointer, so there is nothing to reset when Picture1 is deleted and takes the panel with it.
ScorePanel* ScorePanel::existing() {
  core::MainWindow* mw = core::mainWindow();
  QWidget* p1 = mw ? mw->scorePanel() : nullptr;
  return p1 ? p1->findChild<ScorePanel*>(QStringLiteral("scorePanel"), Qt::FindDirectChildrenOnly)
            : nullptr;
}

// Switching on and switching off both hand back the note of refused requests and clear it. A
// caller that gets true from holdBack(false) knows that get() refused to build a panel while it
// was held.
bool ScorePanel::holdBack(bool on) {
  const bool asked = g_askedWhileHeld;
  g_heldBack = on;
  g_askedWhileHeld = false;
  return asked;
}

ScorePanel* ScorePanel::get() {
  if (ScorePanel* p = existing()) return p;
  core::MainWindow* mw = core::mainWindow();
  QWidget* p1 = mw ? mw->scorePanel() : nullptr;
  if (!p1) return nullptr;
  // Reached only when no panel exists yet: one already built is returned above even while holding
  // back.
  if (g_heldBack) {
    g_askedWhileHeld = true;
    return nullptr;
  }
  // Picture1 becomes the parent object and deletes the panel with itself, so callers must not
  // delete it.
  return new ScorePanel(p1);
}

ScorePanel::ScorePanel(QWidget* picture1) : QObject(picture1), picture1_(picture1) {
  setObjectName(QStringLiteral("scorePanel"));
  // The design boxes have to be there first: buildRhythmic takes the rule hints' boxes from g_,
  // and buildSubPanels makes a widget for each sub-panel box in it.
  g_ = designGeometry();
  // The panel lies over the list's lower part: nothing of it shows through.
  picture1_->setAutoFillBackground(true);
  buildRhythmic();
  buildSubPanels();
  hookRhythmic();
  aesthetic::Panel::of(*this);
  hookHandlers();
  // Watched only after all widgets exist, because a move or resize of Picture1 can run format,
  // which looks sub-panels up with at().
  picture1_->installEventFilter(this);
}

// Gives null for an unknown name, so callers can test it; code that uses widgets_.at instead
// throws and relies on the widget having been built.
QWidget* ScorePanel::widget(const QString& name) const {
  auto i = widgets_.find(name);
  return i == widgets_.end() ? nullptr : i->second;
}

const CellArray<QLineEdit>& ScorePanel::Text(const char* name) const {
  // The result is a reference, so an unknown name needs an object that outlives the call; one
  // shared empty array serves them all.
  static const CellArray<QLineEdit> none;
  auto i = texts_.find(QString::fromLatin1(name));
  return i == texts_.end() ? none : i->second;
}

const CellArray<QLabel>& ScorePanel::Label(const char* name) const {
  static const CellArray<QLabel> none;
  auto i = labels_.find(QString::fromLatin1(name));
  return i == labels_.end() ? none : i->second;
}

// Creates the top strip, the button strip, the apparatus rows, the totals line and the notes with
// starting boxes. Each helper also enters its widget in widgets_, and array elements in labels_ or
// texts_ as well; a widget made without a helper has to be entered by hand, or widget() will not
// find it.
void ScorePanel::buildRhythmic() {
  QWidget* p1 = picture1_;
  auto frame = [&](QWidget* parent, const QString& name, QRect r) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(r);
    widgets_[name] = f;
    return f;
  };
  auto label = [&](QWidget* parent, const char* array, int i, const QString& text, QRect r) {
    auto& a =
        labels_.try_emplace(QString::fromLatin1(array), QString::fromLatin1(array)).first->second;
    auto* l = a.add(i, new QLabel(text, parent));
    l->setGeometry(r);
    widgets_[l->objectName()] = l;
    return l;
  };
  auto cell = [&](QWidget* parent, const char* array, int i, QRect r) {
    auto& a =
        texts_.try_emplace(QString::fromLatin1(array), QString::fromLatin1(array)).first->second;
    auto* t = a.add(i, new QLineEdit(parent));
    t->setAlignment(Qt::AlignCenter);
    t->setGeometry(r);
    widgets_[t->objectName()] = t;
    return t;
  };
  const int W = p1->width();
  // Top strip: group and participant lines, apparatus strip, the row switch.
  QWidget* top = frame(p1, QStringLiteral("Picture4"), QRect(8, 2, W - 16, 40));
  top->installEventFilter(this);
  label(top, "Label6", 0, QString(), QRect(4, 2, 400, 18));
  label(top, "Label6", 1, QString(), QRect(4, 20, 400, 18));
  // Six slots of 24 pixels, 30 apart, each number 6 pixels in from its slot: slot 2 starts at 480
  // and its number at 486. placeStrip moves them with the same steps.
  for (int s = 0; s < 6; ++s) {
    auto* pic = frame(top, item("Picture11", s), QRect(420 + 30 * s, 4, 24, 24));
    pic->hide();
    label(top, "Label10", s, QString::number(s + 1), QRect(426 + 30 * s, 28, 12, 12))->hide();
  }
  frame(top, QStringLiteral("Picture25"), QRect(0, 4, 24, 24))->hide();
  // The entry's apparatus popup of the strip.
  mnuPopup8_ = new QMenu(picture1_);
  mnuPopup8_->setObjectName(QStringLiteral("mnuPopup8"));
  mnuPopup8_->addAction(u("Копировать изображение"), this, [this] { mnuCopyApp1_Click(); })
      ->setObjectName(QStringLiteral("mnuCopyApp1"));
  mnuPopup8_->addSeparator();
  QMenu* change = changeMenu_ = mnuPopup8_->addMenu(u("Изменить вид для спортсмена на:"));
  change->menuAction()->setObjectName(QStringLiteral("mnuChangeVid"));
  QMenu* add = addMenu_ = mnuPopup8_->addMenu(u("Добавить вид для спортсмена:"));
  add->menuAction()->setObjectName(QStringLiteral("mnuAddVid"));
  const char* names[] = {"Без предмета",        "Скакалка", "Обруч", "Мяч", "Булавы", "Лента",
                         "3+2 (для групповых)", "На выбор"};
  for (int i = 0; i < 8; ++i) {
    // The item's index is the apparatus code that gets stored. The first argument tells the two
    // menus apart: 0 changes the slot in stripSlot_, 1 fills the one after it.
    changeVid_[size_t(i)] =
        change->addAction(u(names[i]), this, [this, i] { setStripApparatus(0, i); });
    changeVid_[size_t(i)]->setObjectName(item("mnuChangeVidApp", i));
    addVid_[size_t(i)] = add->addAction(u(names[i]), this, [this, i] { setStripApparatus(1, i); });
    addVid_[size_t(i)]->setObjectName(item("mnuAddVidApp", i));
  }
  mnuPopup8_->addSeparator();
  delVid_ =
      mnuPopup8_->addAction(u("Исключить вид для спортсмена"), this, [this] { mnuDelVid_Click(); });
  delVid_->setObjectName(QStringLiteral("mnuDelVid"));
  for (int s = 0; s < 6; ++s) platform::takeClicks(widgets_.at(item("Picture11", s)), this);
  auto* l19 = new QLabel(QStringLiteral("1"), top);
  l19->setObjectName(QStringLiteral("Label19"));
  l19->hide();
  widgets_[QStringLiteral("Label19")] = l19;
  for (int i = 0; i < 4; ++i) frame(top, item("Picture14", i), QRect(0, 0, 2, 2));
  frame(top, QStringLiteral("Picture10"), QRect(620, 4, 24, 24))->hide();
  // The strip's right end: the network and the board's refresh buttons
  // side by side in its upper half, the row switch under them. The layout
  // sets their lefts, all at the right edge; the halves keep them from
  // covering one another, and they lie over the two lines' labels.
  auto* refresh = new QPushButton(top);
  refresh->setObjectName(QStringLiteral("Command3"));
  refresh->setToolTip(u("Обновить большой экран"));
  refresh->setIcon(refreshIcon());
  refresh->setIconSize(QSize(16, 16));
  refresh->setGeometry(0, 1, 26, 19);
  refresh->hide();
  widgets_[QStringLiteral("Command3")] = refresh;
  // The main window's network button joins the strip, as it is shown or not.
  if (QWidget* net =
          p1->findChild<QWidget*>(QStringLiteral("Command5"), Qt::FindDirectChildrenOnly)) {
    // Read before setParent, because Qt hides a widget when its parent changes; without the saved
    // state the button would vanish from the strip.
    const bool shown = !net->isHidden();
    net->setParent(top);
    if (auto* b = qobject_cast<QAbstractButton*>(net)) b->setIconSize(QSize(16, 16));
    net->setGeometry(0, 1, 26, 19);
    net->setVisible(shown);
  }
  auto* c1 = new QCheckBox(top);
  c1->setObjectName(QStringLiteral("Check1"));
  c1->setToolTip(u("Показать только текущий вид"));
  c1->setGeometry(W - 40, 20, 20, 20);
  widgets_[QStringLiteral("Check1")] = c1;

  // Button strip with the board, bold and camera switches.
  QWidget* strip = frame(p1, QStringLiteral("Picture15"), QRect(8, 44, W - 16, 28));
  const char* buttons[] = {"Пред. Поток ", "След. Поток ", "Пред. Спортсмен", "След. Спортсмен",
                           "Правила",      "Музыка",       "Оценки в Excel",  "Удалить оценки"};
  for (int i = 0; i <= 9; ++i) {
    if (i == 8) continue;  // no button 8
    auto* b = new QPushButton(i == 9 ? u("Большой Экран") : u(buttons[i]), strip);
    b->setObjectName(item("Command1", i));
    // Button 9 takes the seventh place, 4 + 110 * 6 = 664, which is also button 6's; it starts
    // hidden.
    b->setGeometry(4 + 110 * (i == 9 ? 6 : i), 2, 106, 24);
    if (i == 9) b->hide();
    if (i < 8) connect(b, &QPushButton::clicked, this, [this, i] { Command1Click(i); });
    // Eight captions share the strip: each takes the largest face up to the
    // panel's that fits its button, whatever width the layout gives it, and
    // the whole caption is its tip.
    fitCaption(b);
    b->installEventFilter(this);
    b->setToolTip(b->text().trimmed());
    widgets_[b->objectName()] = b;
  }
  struct Switch {
    const char* name;
    const char* text;
    const char* tip;
  } switches[] = {{"Check5", "",
                   "Вид для проекции на большой экран (настройка вида по правой кнопке на форме)"},
                  {"Check6", "B", "Жирный шрифт оценок"},
                  {"Check7", "", "Включить/Выключть WEB камеру"}};
  int switchWidth = 0;
  for (const auto& s : switches) {
    auto* c = new QCheckBox(u(s.text), strip);
    c->setObjectName(QString::fromLatin1(s.name));
    c->setToolTip(u(s.tip));
    if (QLatin1String(s.name) == QLatin1String("Check5")) c->setIcon(boardIcon());
    if (QLatin1String(s.name) == QLatin1String("Check7")) c->setIcon(cameraIcon());
    widgets_[c->objectName()] = c;
    switchWidth = std::max(switchWidth, c->sizeHint().width());
  }
  // The layout gives each switch Check6's width: as wide as the widest
  // needs, and the buttons keep the rest of the strip.
  for (const auto& s : switches) widgets_[QString::fromLatin1(s.name)]->resize(switchWidth + 4, 24);
  // The boards and the camera join later; until then their switches are off.
  for (const char* n : {"Check5", "Check7"}) widgets_[QString::fromLatin1(n)]->setEnabled(false);
  // A closing board or camera window clears its switch: the reaction runs
  // only when the value really changes, so nothing is done twice.
  connect(static_cast<QCheckBox*>(widgets_[QStringLiteral("Check5")]), &QCheckBox::toggled, this,
          [this](bool on) {
            if (on) {
              // The board is chosen by the discipline at the moment of switching; one that matches
              // none of the five tests gets frmMonitorNEW.
              const core::Discipline& d = core::state().discipline;
              core::commands().run(d.is(core::Sport::OFP)   ? cmd::frmMonitorOFP
                                   : d.is(core::Sport::EST) ? cmd::frmMonitorEST
                                   : d.is(core::Sport::AER) ? cmd::frmMonitorAER
                                   : d.is(core::Sport::KAT) ? cmd::frmMonitorKAT
                                   : d.is(core::Sport::ART) ? cmd::frmMonitor
                                                            : cmd::frmMonitorNEW);
            } else {
              core::commands().run(cmd::UnloadMonitors);  // all six boards
            }
            // The refresh button's visibility is settled before the main window lays its controls
            // out again, with the splitter where it is.
            widgets_.at(QStringLiteral("Command3"))->setVisible(on);
            if (core::MainWindow* mw = core::mainWindow())
              if (QWidget* grip = mw->widget()->findChild<QWidget*>(QStringLiteral("imgSplitter")))
                mw->SizeControls(int(toTwips(grip->x())));
          });
  connect(static_cast<QCheckBox*>(widgets_[QStringLiteral("Check7")]), &QCheckBox::toggled, this,
          [](bool on) {
            if (on) core::commands().run(cmd::frmWEBCamera);
          });
  connect(static_cast<QCheckBox*>(widgets_[QStringLiteral("Check6")]), &QCheckBox::toggled, this,
          [this](bool on) { setBoldMarks(on); });
  for (int i = 0; i < 4; ++i) frame(p1, item("Picture19", i), QRect(8, 74 + i, W - 16, 1));

  // Rhythmic block: header strip, seven apparatus rows, totals line.
  QWidget* block =
      frame(p1, QStringLiteral("Picture2(0)"), QRect(8, twips(1100), W - 16, twips(2790)));
  QWidget* head = frame(block, QStringLiteral("Picture16"), QRect(0, 0, W - 16, twips(300)));
  const char* heads[28] = {"D",     "D1 D2", "D3 D4", "",   "",   "",   "E", "", "Сбавка", "Итог",
                           "Место", "*",     "E1",    "E2", "E3", "E4", "",  "", "",       "",
                           "",      "",      "A1",    "A2", "A3", "A4", "",  "A"};
  // Widths of the computed columns: a score's three decimals must fit.
  auto fixedWidth = [](int c) {
    // Pixels, shared by the header labels, the row cells and the totals, so that the three agree;
    // columns not named here get 30.
    switch (c) {
      case 0:
      case 6:
      case 27: return 42;  // D, E, A scores
      case 8: return 40;   // penalty
      case 9: return 48;   // row result
      case 10: return 34;  // place
      default: return 30;
    }
  };
  for (int c = 0; c < 28; ++c) {
    QLabel* h =
        label(head, "Label3", c, u(heads[c]), QRect(60 + 30 * c, 0, fixedWidth(c), twips(300)));
    h->setAlignment(Qt::AlignCenter);
    // The narrow penalty and place columns take their captions smaller.
    if (c == 8 || c == 10) {
      QFont f = h->font();
      f.setPointSizeF(f.pointSizeF() * 0.85);
      h->setFont(f);
    }
  }
  // Picture2(0) is the whole block, so row r is Picture2(r + 1) and its holder Picture18(r + 1),
  // while the apparatus picture is Picture7(r). marker and changeApparatus count on this shift.
  for (int r = 0; r < 7; ++r) {
    // The header takes the first 300 twips and a row follows every 300 after it: row 2 starts at
    // 900. Each is 310 high and so overlaps the next by 10.
    const int rowTop = twips(300 + 300 * r);
    QWidget* row = frame(block, item("Picture2", r + 1), QRect(4, rowTop, W - 20, twips(310)));
    QWidget* holder =
        frame(block, item("Picture18", r + 1), QRect(0, rowTop, twips(480), twips(310)));
    frame(holder, item("Picture7", r), QRect(2, 2, 18, 18));
    const QRect c(0, 0, 30, twips(300));
    auto sized = [&](int header) { return QRect(0, 0, fixedWidth(header), twips(300)); };
    // Five cells per row and array, numbered on through the rows: row 2 has 10 to 14, and the
    // seven rows together 0 to 34.
    for (int j = 0; j < 5; ++j)
      for (const char* a : {"Text1", "Text2", "Text8"}) cell(row, a, 5 * r + j, c);
    // Two cells per row: for row 2, index 4 holds the score and 5 the deduction. The number beside
    // each array is the header column whose width the score takes.
    const std::pair<const char*, int> scores[] = {{"Text3", 0}, {"Text4", 6}, {"Text9", 27}};
    for (const auto& [a, header] : scores) {
      cell(row, a, 2 * r, sized(header));
      cell(row, a, 2 * r + 1, c)->hide();  // deductions are kept, not shown
    }
    cell(row, "Text6", r, sized(8));
    label(row, "Label4", 2 * r, QString(), sized(9))->setAlignment(Qt::AlignCenter);
    label(row, "Label4", 2 * r + 1, QString(), sized(10))->setAlignment(Qt::AlignCenter);
  }
  // The current row's frame: four dark lines over the row.
  for (int i = 0; i < 5; ++i) {
    QWidget* f = frame(block, item("Picture3", i), QRect(0, 0, 2, 2));
    if (i == 4) continue;
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    f->setPalette(pal);
  }
  QWidget* totals =
      frame(block, QStringLiteral("Picture17"), QRect(0, twips(2400), W - 16, twips(300)));
  auto* l5 = new QLabel(u("Итог (сумма/место): "), totals);
  l5->setObjectName(QStringLiteral("Label5"));
  widgets_[QStringLiteral("Label5")] = l5;
  auto* l38 = new QLabel(totals);
  l38->setObjectName(QStringLiteral("Label38"));
  // The current apparatus's name, after the totals' caption.
  l38->setGeometry(150, 2, 200, 16);
  widgets_[QStringLiteral("Label38")] = l38;
  // The rows use Label4(0) to Label4(13), two each, so the totals go on from 14. Their widths are
  // those of the row result, place, penalty and D score columns, in that order.
  for (int i = 14; i <= 17; ++i)
    label(totals, "Label4", i, QString(),
          QRect(0, 0,
                fixedWidth(i == 14   ? 9
                           : i == 15 ? 10
                           : i == 16 ? 8
                                     : 0),
                twips(300)))
        ->setAlignment(Qt::AlignCenter);
  QWidget* maxD = frame(block, QStringLiteral("Picture12"), QRect(0, twips(6510), 200, 24));
  auto* t7 = new QLabel(u("Макс. оценка D:"), maxD);
  t7->setObjectName(QStringLiteral("Text7"));
  auto* c2combo = new QComboBox(maxD);
  c2combo->setObjectName(QStringLiteral("Combo2"));
  c2combo->addItems({QStringLiteral("8"), QStringLiteral("10"), u("нет")});
  widgets_[QStringLiteral("Combo2")] = c2combo;
  // The spread warning lies in the totals line and ends where the D column
  // starts (the layout keeps it 2600 narrower than Label5); its text keeps
  // to the right, clear of the apparatus name that Label38 shows.
  QWidget* warn =
      frame(totals, QStringLiteral("Picture26"), QRect(twips(2600), 0, 300, totals->height()));
  auto* l20 = new QLabel(u("Внимание! Разница между крайними оценками больше 1 балла!"), warn);
  l20->setObjectName(QStringLiteral("Label20"));
  l20->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  widgets_[QStringLiteral("Label20")] = l20;
  warn->installEventFilter(this);
  warn->hide();

  auto* c2 = new QCheckBox(u("Сообщать о недопустимой разнице оценок"), p1);
  c2->setObjectName(QStringLiteral("Check2"));
  // The box starts from the stored value; the main window writes it back
  // when it closes. Nothing is shown yet, so nothing needs recomputing.
  int difControl = core::keys::DifControl.def;
  try {
    difControl = core::keys::read(core::keys::DifControl);
  } catch (const std::exception&) {
    // A broken setting counts as its default.
  }
  c2->setChecked(difControl == 1);
  auto* c3 = new QCheckBox(
      u("НЕ дублировать оценки на аналогичного участника в другой группе (если финал)"), p1);
  c3->setObjectName(QStringLiteral("Check3"));
  for (QWidget* w : {static_cast<QWidget*>(c2), static_cast<QWidget*>(c3)}) {
    // Room for the whole caption in this machine's font.
    w->setGeometry(8, twips(4260), std::max(300, w->sizeHint().width()), twips(255));
    widgets_[w->objectName()] = w;
  }
  // Shown by the load for an entry with a twin in another group.
  c3->hide();
  const char* hints[] = {
      " Внимание! 4 судьи: разница средних оценок не более 0.3; 3 судьи: разница всех не более "
      "0.4; "
      "2 судьи: разница ТЦ,ИСП - 0.5, АЦ - 0.4",
      " Максимальное отклонение: Окончательная оценка между: 10.00 и 8.00 = 0.3; 7.99 и 7.00 = "
      "0.4; "
      "6.99 и 6.00 = 0.5; 5.99 и 0.00 = 0.6. Оценка = среднее всех"};
  for (int i = 0; i < 2; ++i) {
    auto* h = new QLineEdit(u(hints[i]), p1);
    h->setReadOnly(true);
    h->setObjectName(item("Text19", i));
    // The line it is given, one caption high: the main window's layout
    // moves it with Check2 and keeps this height.
    const Rect& box = g_[h->objectName()];
    h->setGeometry(twips(box.left), twips(box.top), twips(box.width), twips(box.height));
    h->hide();
    widgets_[h->objectName()] = h;
  }
}

// Makes one widget for each box that belongs to a sub-panel, its kind chosen by the beginning of
// the box's name. The sub-panels are created as children of Picture1's parent, thus as siblings of
// Picture1, and lie over it; this is why apply has to raise them.
void ScorePanel::buildSubPanels() {
  QWidget* host = picture1_->parentWidget();
  std::vector<QString> names;
  for (const auto& [name, r] : g_.boxes())
    if (isSubPanelPart(g_, name)) names.push_back(name);
  // Containers before what they hold.
  std::stable_sort(names.begin(), names.end(),
                   [&](const QString& a, const QString& b) { return depth(g_, a) < depth(g_, b); });
  const auto& caps = captions();
  for (const QString& name : names) {
    const Rect& r = g_.boxes().at(name);
    // at() throws when the parent has not been made yet, which the sort by depth prevents.
    QWidget* parent = r.parent.isEmpty() ? host : widgets_.at(r.parent);
    const auto [array, index] = split(name);
    QWidget* w = nullptr;
    const auto cap = caps.find(name);
    const QString text = cap == caps.end() ? QString() : cap->second;
    // A name with an index goes into its array and into widgets_; a plain name, for which split
    // gives -1, is found through widgets_ alone.
    if (array.startsWith(QLatin1String("Text"))) {
      auto& a = texts_.try_emplace(array, array).first->second;
      auto* t = new QLineEdit(text, parent);
      t->setAlignment(Qt::AlignCenter);
      w = index >= 0 ? a.add(index, t) : t;
    } else if (array.startsWith(QLatin1String("Label"))) {
      auto* l = new QLabel(text, parent);
      l->setAlignment(Qt::AlignCenter);
      l->setFrameShape(QFrame::Box);
      if (index >= 0) labels_.try_emplace(array, array).first->second.add(index, l);
      w = l;
    } else if (array.startsWith(QLatin1String("Check"))) {
      w = new QCheckBox(parent);
    } else if (array.startsWith(QLatin1String("Image"))) {
      auto* l = new QLabel(parent);
      l->setFrameShape(QFrame::Panel);
      // The fitness mark row's pictogram, the one its score sheet carries.
      if (name == QLatin1String("Image4")) {
        l->setPixmap(QPixmap::fromImage(documents::scoresheets::fitnessPictogram()));
        l->setAlignment(Qt::AlignCenter);
      }
      w = l;
    } else {
      auto* f = new QFrame(parent);
      if (array == QLatin1String("Picture29") || array == QLatin1String("Picture3")) {
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, array == QLatin1String("Picture29") ? Qt::red : Qt::darkGray);
        f->setPalette(p);
      } else {
        f->setFrameShape(QFrame::StyledPanel);
      }
      w = f;
    }
    w->setObjectName(name);
    w->setGeometry(pixels(r));
    w->setVisible(r.visible);
    // A sub-panel covers the rhythmic block under it.
    if (r.parent.isEmpty()) w->setAutoFillBackground(true);
    widgets_[name] = w;
  }
  // Kata tie-break switches save at once; kata scoring joins later.
  for (int i = 0; i < 2; ++i)
    if (auto* c = qobject_cast<QCheckBox*>(widgets_.at(item("Check4", i))))
      connect(c, &QCheckBox::clicked, this, [this] {
        if (!loadingMarks) inOneTransaction([] { core::commands().run(cmd::KAT_SaveResults); });
      });
}

// Brings the boxes up to date with what happened to the widgets since the last layout. The
// sub-panels are tested with isHidden, their own state, because isVisible is also false whenever a
// parent is hidden; Picture1 itself is tested with isVisible.
void ScorePanel::readPicture1() {
  Rect& p1 = g_[QStringLiteral("Picture1")];
  const QRect r = picture1_->geometry();
  p1.left = toTwips(r.x());
  p1.top = toTwips(r.y());
  p1.width = toTwips(r.width());
  p1.height = toTwips(r.height());
  p1.visible = picture1_->isVisible();
  for (const char* n : kSubPanels) {
    const QString name = QString::fromLatin1(n);
    g_[name].visible = !widgets_.at(name)->isHidden();
  }
}

// Writes the boxes back to the widgets. Only parts of sub-panels get position and size; the rule
// hints get their width, and the other widgets just their visibility. Boxes without a widget are
// passed over.
void ScorePanel::apply() {
  for (const auto& [name, r] : g_.boxes()) {
    if (name == QLatin1String("Picture1") || name == QLatin1String("Picture5")) continue;
    auto i = widgets_.find(name);
    if (i == widgets_.end()) continue;
    QWidget* w = i->second;
    if (isSubPanelPart(g_, name)) {
      const QRect px = pixels(r);
      if (w->geometry() != px) w->setGeometry(px);
    } else if (name.startsWith(QLatin1String("Text19("))) {
      // The rule hints span their sub-panel; the main window places them.
      if (const int px = twips(r.width); w->width() != px) w->resize(px, w->height());
    }
    // Equal values here mean a mismatch: hidden though it should be visible, or the reverse.
    if (w->isHidden() == r.visible) w->setVisible(r.visible);
  }
  // Raised last, because the sub-panels and Picture1 share a parent, and one lying lower would be
  // covered by Picture1.
  for (const char* n : kSubPanels) widgets_.at(QString::fromLatin1(n))->raise();
}

// Lays the panel out for discipline d. The live state is read first, because apply would otherwise
// bring back outdated visibility from the boxes. eventFilter runs this again whenever Picture1
// moves or changes size while the discipline has a sub-panel, so repeating it must not change the
// result.
void ScorePanel::format(const core::Discipline& d) {
  readPicture1();
  // Widths of the other widgets as the main window last left them.
  for (const char* n : {"Check2", "Check3", "Picture25", "Label19", "Text19(0)", "Text19(1)"})
    if (QWidget* w = widget(QString::fromLatin1(n)))
      g_[QString::fromLatin1(n)].visible = !w->isHidden();
  // A rule note belongs to its own discipline's panel: the aesthetic one
  // and the aerobics one never stay over another discipline's grid.
  if (!d.is(core::Sport::EST)) g_[QStringLiteral("Text19(0)")].visible = false;
  if (!d.is(core::Sport::AER)) g_[QStringLiteral("Text19(1)")].visible = false;
  const double p1Height = g_[QStringLiteral("Picture1")].height;
  formatFor(g_, d);
  // The main window owns Picture1's height; the sub-panel follows the one it gave.
  g_[QStringLiteral("Picture1")].height = p1Height;
  shown_ = d;
  apply();
  enableScoreSheetButton(*this, d);
  // A sub-panel takes the rhythmic rows' place: their header would show above it.
  if (QWidget* rows = widget(QStringLiteral("Picture2(0)")))
    rows->setVisible(subPanelOf(d).isEmpty());
}

// Turns judging on or off for the selection: the rules settle the boxes' visibility, the widgets
// are shown or hidden, the main window sets the sizes, and format comes last because it starts
// from the box Picture1 then has.
void ScorePanel::startEvent(const core::Discipline& d, bool pressed, bool groupOrFlow) {
  readPicture1();
  scoring::startEvent(g_, d, pressed, groupOrFlow);
  // Showing Picture1 the first time delivers its pending move and resize,
  // whose layout reads the sub-panels back from the widgets: what the
  // switch decided is kept apart until it is applied.
  std::vector<std::pair<QWidget*, bool>> shown;
  for (const char* n : kSubPanels) {
    const QString name = QString::fromLatin1(n);
    shown.emplace_back(widgets_.at(name), g_[name].visible);
  }
  shown.emplace_back(widgets_.at(QStringLiteral("Check2")), g_[QStringLiteral("Check2")].visible);
  picture1_->setVisible(pressed);
  if (core::MainWindow* mw = core::mainWindow())
    if (QWidget* p5 = mw->widget()->findChild<QWidget*>(QStringLiteral("Picture5")))
      p5->setVisible(groupOrFlow ? false : pressed);
  for (const auto& [w, visible] : shown) w->setVisible(visible);
  core::state().PanelShown = pressed;
  if (core::MainWindow* mw = core::mainWindow()) {
    if (QWidget* grip = mw->widget()->findChild<QWidget*>(QStringLiteral("imgSplitter")))
      mw->SizeControls(int(toTwips(grip->x())));
    if (pressed) mw->SizeControlsV();
  }
  format(d);
}

// Changes names, pictures, list headers, menus and the chooser when the discipline needs another
// apparatus set; when the set stays, it returns early, at most after filling in the first
// pictures. Rows 3 to 6 are enabled first, and a new set may then disable rows again through
// pos.enabled.
void ScorePanel::changeApparatus(const core::Discipline& d) {
  for (int r = 3; r < 7; ++r) {
    if (QWidget* w = widget(item("Picture2", r + 1))) w->setEnabled(true);
    if (QWidget* w = widget(item("Picture7", r))) w->setEnabled(true);
  }
  // The third row's tooltip holds its apparatus name and so tells which set is on the panel;
  // setChange gets it to decide whether another is needed.
  QWidget* third = widget(QStringLiteral("Picture7(2)"));
  QString thirdName = third ? third->toolTip() : QString();
  if (thirdName.isEmpty()) thirdName = QStringLiteral("Обруч");  // the design's set is the women's
  const SetChange ch = setChange(d, thirdName);
  // The design holds the women's set without its names and pictures.
  if (!ch.apply && !picturesKind_ && setFor(d) == ApparatusKind::Women)
    showRowPictures(apparatusSet(ApparatusKind::Women), true);
  if (!ch.apply) return;
  const ApparatusSet& set = apparatusSet(*ch.apply);
  // Names are not written yet: the loop further down sets the tooltips along with the enabled
  // state.
  showRowPictures(set, false);
  // The list's apparatus and music columns, and the strip's popup items.
  if (core::MainWindow* mw = core::mainWindow())
    if (QTreeWidget* lv = mw->listView(); lv && lv->columnCount() > 24)
      for (int p = 0; p < 7; ++p) {
        // Apparatus names go to columns 10 to 16 and music to 17 to 23, the columns marker reads
        // its music from; an empty name leaves the header as it was.
        const auto& pos = set.positions[size_t(p)];
        if (!pos.listColumn.isEmpty()) lv->headerItem()->setText(10 + p, pos.listColumn);
        if (!pos.musicColumn.isEmpty()) lv->headerItem()->setText(17 + p, pos.musicColumn);
      }
  // Eight positions, one more than the rows, because the menus also offer the choice item. An item
  // that the set does not show is hidden, not removed, so the index of each item stays its
  // apparatus code.
  for (int p = 0; p < 8; ++p) {
    const auto& pos = set.positions[size_t(p)];
    for (QAction* a : {changeVid_[size_t(p)], addVid_[size_t(p)]}) {
      if (!a) continue;
      if (!pos.popup.isEmpty()) a->setText(pos.popup);
      a->setVisible(pos.popupVisible);
    }
  }
  if (auto* combo = picture1_->findChild<QComboBox*>(QStringLiteral("ImageCombo1"))) {
    // With signals blocked, clearing and refilling does not count as a choice of apparatus. No
    // item is selected afterwards; marker sets the one of the current row.
    combo->blockSignals(true);
    combo->clear();
    for (const auto& it : set.chooser) combo->addItem(it.text, it.key);
    combo->setCurrentIndex(-1);
    combo->blockSignals(false);
  }
  for (int p = 0; p < 7; ++p) {
    const auto& pos = set.positions[size_t(p)];
    if (QWidget* w = widget(item("Picture7", p))) {
      // More than a hint: marker copies this tooltip to Label38, and the next change of set is
      // judged by the one of row 2.
      w->setToolTip(pos.rowName);
      w->setEnabled(pos.enabled);
    }
    if (QWidget* w = widget(item("Picture2", p + 1))) w->setEnabled(pos.enabled);
  }
  if (*ch.apply == ApparatusKind::Women)
    for (int r = 0; r < 5; ++r)
      for (int j : {2, 3})
        if (QLineEdit* t = Text("Text8")(5 * r + j)) {
          // Cells 2 and 3 of the first five rows: in row 1 these are Text8(7) and Text8(8).
          t->setEnabled(true);
          QPalette pal = t->palette();
          pal.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));  // &H00FFFFC0 is BGR
          t->setPalette(pal);
        }
}

// Makes row r current: beep and music picture, the frame around the row, the apparatus name, the
// scroll position, the headers, the strip and the chooser. A row outside 0 to 6 changes nothing
// and gives false.
bool ScorePanel::marker(int r, const core::Discipline& d, bool teamGroup) {
  if (r > 6 || r < 0) return false;
  SMarkIndex = r;
  QString music;
  // Without a list or a current row the text stays empty, which means no beep and a hidden music
  // picture.
  if (core::MainWindow* mw = core::mainWindow())
    if (QTreeWidget* list = mw->listView())
      if (QTreeWidgetItem* row = list->currentItem()) music = row->text(17 + r);
  if (QWidget* pic = widget(QStringLiteral("Picture10"))) {
    // The popup's check item holds the setting while the program runs.
    bool beepOn = doBeep;
    if (core::PopupHost* host = core::popupHost())
      if (QAction* beep = host->item(QStringLiteral("mnuBeep"))) beepOn = beep->isChecked();
    // exIndex still holds the previous row here; it must not be updated before this test, or no
    // row would ever beep.
    if (markerBeeps(music, beepOn, exIndex, r))
      if (core::MainWindow* mw = core::mainWindow()) mw->PlayBeep();
    switch (musicPicture(music)) {
      case MusicPicture::Hide: pic->hide(); break;
      case MusicPicture::Show: pic->show(); break;
      case MusicPicture::Keep: break;
    }
  }
  // Set before the strip is handled: MarkerSmall calls marker again for the same row, and that
  // second pass finds no change of row and stays silent.
  exIndex = r;
  QWidget* holder = widget(item("Picture18", r + 1));
  QWidget* block = widget(QStringLiteral("Picture2(0)"));
  if (holder && block) {
    const int W = block->width();
    const QRect h = holder->geometry();
    const int line = twips(40);
    widget(QStringLiteral("Picture3(0)"))->setGeometry(0, h.top() - twips(40), W - line, 2);
    widget(QStringLiteral("Picture3(1)"))->setGeometry(0, h.bottom() - twips(40), W - line, 2);
    widget(QStringLiteral("Picture3(2)"))->setGeometry(0, h.top(), 2, h.height());
    widget(QStringLiteral("Picture3(3)"))->setGeometry(W - twips(100), h.top(), 2, h.height());
  }
  if (QWidget* pic = widget(item("Picture7", r)))
    static_cast<QLabel*>(widget(QStringLiteral("Label38")))->setText(pic->toolTip());
  // Bring the frame into view while every row is shown.
  if (core::MainWindow* mw = core::mainWindow())
    if (auto* bar = mw->widget()->findChild<QScrollBar*>(QStringLiteral("FlatScrollBar1"));
        bar && holder && block) {
      ScrollState st;
      st.barVisible = bar->isVisible();
      auto* c1 = qobject_cast<QCheckBox*>(widget(QStringLiteral("Check1")));
      st.allRows = c1 && c1->isChecked();
      st.p1Top = toTwips(picture1_->y());
      st.p2Top = toTwips(block->y());
      // Taken after the lines have been moved above; earlier they would still give the previous
      // row.
      st.f0 = toTwips(widget(QStringLiteral("Picture3(0)"))->y());
      st.f1 = toTwips(widget(QStringLiteral("Picture3(1)"))->y());
      st.windowHeight = toTwips(mw->widget()->height());
      st.value = bar->value();
      st.max = bar->maximum();
      // A value outside the bar's range is dropped, not cut: at value 900 and maximum 1000, an
      // answer of 1140 leaves the bar where it is.
      if (const auto v = markerScroll(r, st); v && *v >= bar->minimum() && *v <= bar->maximum())
        bar->setValue(*v);
    }
  const MarkerHeaders mh = markerHeaders(r, teamGroup, d.is(core::Sport::MAN), d.DUET, d.TRIO);
  const auto& l3 = Label("Label3");
  l3(1)->setText(mh.d1);
  l3(2)->setText(mh.d2);
  l3(3)->clear();
  l3(4)->clear();
  l3(22)->setText(mh.a1);
  l3(23)->setText(mh.a2);
  l3(24)->setText(QStringLiteral("A3"));
  l3(25)->setText(QStringLiteral("A4"));
  // Both cells lie in row 0: they are disabled while row 0 is current and enabled again as soon as
  // another row is.
  for (int c : {2, 3})
    if (QLineEdit* t = Text("Text1")(c)) t->setEnabled(!mh.row0Greyed);
  // The strip's small frame goes to the first picture of this apparatus.
  if (!InMarkerSmall)
    for (int s = 0; s < 6; ++s)
      if (QWidget* pic = widget(item("Picture11", s));
          pic && pic->property("code").toInt() == r && pic->property("code").isValid()) {
        // An unset code would read as 0 and match row 0, hence the isValid test. InMarkerSmall
        // ends the mutual calls: MarkerSmall sets it before it calls marker, which then leaves the
        // strip alone.
        MarkerSmall(s);
        break;
      }
  if (auto* combo = picture1_->findChild<QComboBox*>(QStringLiteral("ImageCombo1")))
    if (r + 1 < combo->count() + 1 && combo->currentIndex() != r) {
      // The index is set with signals blocked, so following the row does not look like a choice
      // made in the chooser. A chooser with no item r keeps its index.
      combo->blockSignals(true);
      combo->setCurrentIndex(r);
      combo->blockSignals(false);
    }
  return true;
}

// Loads the seven row pictures of a set, counted from its rowBank, and shows each in a child label
// that is made on first use and then reused. With names on it also writes the tooltips, for a
// caller that does not do so itself.
void ScorePanel::showRowPictures(const ApparatusSet& set, bool names) {
  core::PopupHost* host = core::popupHost();
  for (int p = 0; p < 7; ++p) {
    QWidget* frame = widget(item("Picture7", p));
    if (!frame) continue;
    if (names) frame->setToolTip(set.positions[size_t(p)].rowName);
    const QPixmap* pic = host ? host->Picture7(set.rowBank + p) : nullptr;
    // Kept as copies, since the strip's slots draw from rowPictures_ too; without a host or a
    // picture the entry is empty.
    rowPictures_[size_t(p)] = pic ? *pic : QPixmap();
    auto* l = frame->findChild<QLabel*>(QStringLiteral("image"));
    if (!l) {
      l = new QLabel(frame);
      l->setObjectName(QStringLiteral("image"));
      l->setScaledContents(true);
      l->setGeometry(frame->rect());
      // Mouse events go to the frame itself, not to the label lying over it.
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    l->setPixmap(rowPictures_[size_t(p)]);
  }
  picturesKind_ = set.kind;
}

// Shows a row picture in a strip slot; an apparatus outside 0 to 6 gives an empty slot. The
// pictures are those of the last showRowPictures call, and slots already filled do not follow a
// later change of set by themselves.
void ScorePanel::showStripPicture(int slot, int apparatus) {
  QWidget* frame = widget(item("Picture11", slot));
  if (!frame) return;
  auto* l = frame->findChild<QLabel*>(QStringLiteral("image"));
  if (!l) {
    l = new QLabel(frame);
    l->setObjectName(QStringLiteral("image"));
    l->setScaledContents(true);
    l->setGeometry(frame->rect());
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  l->setPixmap(apparatus >= 0 && apparatus < 7 ? rowPictures_[size_t(apparatus)] : QPixmap());
}

// Puts the small frame around a strip slot and makes the slot's apparatus the current row. A
// missing or hidden slot is ignored.
void ScorePanel::MarkerSmall(int mark) {
  QWidget* pic = widget(item("Picture11", mark));
  if (!pic || pic->isHidden()) return;
  for (int i : {0, 2, 3})
    if (QWidget* f = widget(item("Picture14", i))) f->move(pic->x(), f->y());
  if (QWidget* f = widget(QStringLiteral("Picture14(1)")))
    f->move(pic->x() + pic->width() - twips(30), f->y());
  const int code = pic->property("code").toInt();
  // Set during the call so that marker does not look for a slot and move the frame again, which
  // with the same apparatus in two slots would jump to the first.
  InMarkerSmall = true;
  // Code 7 has no row, so the small frame moves but the current row stays.
  if (code < 7) {
    const core::Discipline& d = core::state().discipline;
    marker(code, d, d.group);
  }
  InMarkerSmall = false;
}

// Sets or clears bold for the marks and scores of the rhythmic rows and the sub-panels alike,
// whichever is shown. Only the weight changes, on a copy of each widget's own font, so the size
// stays. Indexes without a widget are skipped, so a range may reach across gaps.
void ScorePanel::setBoldMarks(bool bold) {
  auto boldRange = [&](const char* name, int from, int to) {
    for (int i = from; i <= to; ++i)
      if (QLineEdit* t = Text(name)(i)) {
        QFont f = t->font();
        f.setBold(bold);
        t->setFont(f);
      }
  };
  for (const char* n : {"Text1", "Text8", "Text2"}) boldRange(n, 0, 33);
  for (const char* n : {"Text3", "Text9", "Text4"}) boldRange(n, 0, 12);
  boldRange("Text6", 0, 6);
  // Even indexes are the row results; the places at the odd ones keep their weight.
  for (int i = 0; i <= 12; i += 2)
    if (QLabel* l = Label("Label4")(i)) {
      QFont f = l->font();
      f.setBold(bold);
      l->setFont(f);
    }
  boldRange("Text11", 0, 14);
  boldRange("Text20", 0, 12);
  boldRange("Text21", 0, 6);
  boldRange("Text22", 0, 6);
  for (const char* n :
       {"Text12", "Text13", "Text14", "Text16", "Text17", "Text18", "Text26", "Text27"})
    boldRange(n, 0, 5);
  boldRange("Text23", 0, 7);
  boldRange("Text25", 0, 7);
  boldRange("Text24", 0, 5);
  boldRange("Text28", 0, 65);
}

// Stores an apparatus for the shown entry in the strip slot of the popup or in the one after it.
// With stripSlot_ 2, offset 0 writes GIRL_V3 and offset 1 GIRL_V4; adding after the last slot
// gives 7 and is refused, as is a call without an entry or a database.
void ScorePanel::setStripApparatus(int offset, int apparatus) {
  const int slot = stripSlot_ + 1 + offset;  // GIRL_V1..GIRL_V6
  if (slot < 1 || slot > 6 || ShownKey.isEmpty() || !core::hasDb()) return;
  const QString field = rhythmic::slotField(fld::GIRL_V1, slot);
  try {
    data::Database& db = core::db();
    const auto g =
        db.first(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, ShownKey), QString(), {field});
    if (!g) return;
    // Written only when it changes.
    if (g->isNull(field) || g->integer(field) != apparatus)
      db.update(data::Table::GIRLS, g->id(), {{field, apparatus}});
  } catch (const data::DbError& e) {
    core::errorBox(e, picture1_->window());
    return;
  }
  FillPicVid();
}

namespace {

// The largest face up to the panel's in which `text` takes at most `room`
// pixels.
QFont fittedFont(const QFont& panel, const QString& text, int room) {
  // Starts from the panel's size and goes down in half points, 9, 8.5, 8 and so on, but takes no
  // further step once 6 is reached, even if the text is still too wide. A font sized in pixels
  // reports -1 and comes back unchanged.
  QFont f = panel;
  while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) > room)
    f.setPointSizeF(f.pointSizeF() - 0.5);
  return f;
}

}  // namespace

// Measured from the panel's font, not from the button's present one, so a caption grows back when
// its button gets wider.
void ScorePanel::fitCaption(QPushButton* b) {
  // Room inside the button's bevel.
  const QFont f = fittedFont(picture1_->font(), b->text().trimmed(), b->width() - 10);
  if (b->font() != f) b->setFont(f);
}

// Keeps the warning's left edge and height in the totals line and fits its text to the width.
// Changing the height sends a resize that leads back here through eventFilter; the second pass
// finds the height right and does not resize again.
void ScorePanel::placeWarning() {
  QWidget* warn = widget(QStringLiteral("Picture26"));
  auto* l20 = qobject_cast<QLabel*>(widget(QStringLiteral("Label20")));
  if (!warn || !l20) return;
  if (warn->x() != twips(2600)) warn->move(twips(2600), 0);
  if (warn->height() != warn->parentWidget()->height())
    warn->resize(warn->width(), warn->parentWidget()->height());
  // A gap before the totals' first value.
  l20->setGeometry(warn->rect().adjusted(0, 0, -8, 0));
  const QFont f = fittedFont(picture1_->font(), l20->text(), l20->width() - 2);
  if (l20->font() != f) l20->setFont(f);
}

// Shares the top strip between the two text lines, the slots with the music picture, and the
// buttons at the right end. Without Picture4 or the first slot it does nothing.
void ScorePanel::placeStrip() {
  QWidget* top = widget(QStringLiteral("Picture4"));
  QWidget* first = widget(QStringLiteral("Picture11(0)"));
  if (!top || !first) return;
  // Clear of the right end's buttons: six slots and the music picture.
  int right = top->width();
  // The test for 420 leaves out a button that has not been placed yet: the two push buttons are
  // created at 0 and would otherwise leave no room at all.
  for (const char* n : {"Command5", "Command3", "Check1"})
    if (QWidget* w = widget(QString::fromLatin1(n)); w && !w->isHidden() && w->x() > 420)
      right = std::min(right, w->x());
  // Six slots of 30, then a gap of 10 and 24 for the music picture, which is put at x + 190. With
  // right at 900 the limit is 900 - 214 - 8 = 678.
  const int stripWidth = 30 * 6 + 34;
  const int limit = std::max(0, right - stripWidth - 8);
  // The lines' whole texts, as the load wrote them.
  int text = 0;
  std::array<QString, 2> full;
  for (int i : {0, 1}) {
    QLabel* l = Label("Label6")(i);
    if (!l) continue;
    const QString elided = l->property("elided").toString();
    // A line that still shows the cut text stands for its saved whole text; if the text differs, a
    // new one has been written and that counts. Without this a cut line would be cut again from
    // its own remains.
    full[size_t(i)] =
        !elided.isEmpty() && l->text() == elided ? l->property("full").toString() : l->text();
    text = std::max(text, l->x() + l->fontMetrics().horizontalAdvance(full[size_t(i)]));
  }
  // The strip (or the fitness tests' selector in its first place) stands
  // after the longer line; a line too long for the room is cut with "…"
  // before it, and its tip shows it whole.
  QWidget* selector = widget(QStringLiteral("Picture25"));
  const bool strip = !first->isHidden() || (selector && !selector->isHidden());
  // 420 at least; a line ending at 500 pushes the slots to 516, and the limit wins over both when
  // the strip is narrow.
  const int x = std::min(std::max(420, text + 16), limit);
  for (int i : {0, 1}) {
    QLabel* l = Label("Label6")(i);
    if (!l) continue;
    const QString& t = full[size_t(i)];
    const int room = (strip ? x - 8 : right - 8) - l->x();
    const QString shown = l->fontMetrics().horizontalAdvance(t) > room
                              ? l->fontMetrics().elidedText(t, Qt::ElideRight, room)
                              : t;
    l->setProperty("full", t);
    l->setProperty("elided", shown == t ? QString() : shown);
    if (l->text() != shown) l->setText(shown);
    l->setToolTip(shown == t ? QString() : t);
  }
  // The slots are placed from x, but the small frame is moved by the difference, so it stays
  // around the slot it marked.
  const int dx = x - first->x();
  if (dx != 0) {
    for (int s = 0; s < 6; ++s) {
      if (QWidget* w = widget(item("Picture11", s))) w->move(x + 30 * s, w->y());
      if (QLabel* n = Label("Label10")(s)) n->move(x + 6 + 30 * s, n->y());
    }
    if (QWidget* m = widget(QStringLiteral("Picture10"))) m->move(x + 30 * 6 + 10, m->y());
    for (int i = 0; i < 4; ++i)
      if (QWidget* f = widget(item("Picture14", i))) f->move(f->x() + dx, f->y());
  }
  if (selector && !selector->isHidden()) {
    // Done after the move, so the selector lands on the slot's new place.
    selector->setGeometry(first->geometry());
    if (QWidget* n = widget(QStringLiteral("Label19")))
      n->setGeometry(Label("Label10")(0)->geometry());
  }
}

// Handles events in a fixed order: resizes are answered and passed on, a release on a strip slot
// is consumed, then handlerEvent and cellEvent may take the event, and last a move or resize of
// Picture1 brings its sub-panel along. Returning true keeps the event from the widget.
bool ScorePanel::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::Resize) {
    if (auto* b = qobject_cast<QPushButton*>(o); b && b->objectName().startsWith(u("Command1(")))
      fitCaption(b);
    else if (o == widget(QStringLiteral("Picture26")))
      placeWarning();
    else if (o == widget(QStringLiteral("Picture4")))
      placeStrip();
  }
  if (e->type() == QEvent::MouseButtonRelease)
    for (int s = 0; s < 6; ++s)
      if (o == widgets_.at(item("Picture11", s))) {
        auto* me = static_cast<QMouseEvent*>(e);
        stripRelease(s, me->button(), me->globalPosition().toPoint());
        return true;
      }
  if (handlerEvent(o, e)) return true;
  if (auto* cell = qobject_cast<QLineEdit*>(o)) {
    const auto [array, index] = split(cell->objectName());
    if (cellEvent(cell, array, index, e)) return true;
  }
  // The sub-panel follows Picture1 whenever the main window moves or sizes it.
  if (o == picture1_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
    // Without a sub-panel there is nothing to bring along; the rhythmic rows lie inside Picture1
    // and move with it.
    if (!subPanelOf(shown_).isEmpty()) format(shown_);
  }
  return QObject::eventFilter(o, e);
}

// Connects the command ids with the panel. The commands set here look up the discipline and the
// panel when they run, not now, so setting them builds no widget, and each run sees the discipline
// selected at that moment.
void registerCommands(core::Commands& commands) {
  registerLoadCommands(commands);
  registerButtonCommands(commands);
  aesthetic::registerCommands(commands);
  registerHandlerCommands(commands);
  registerScoreSheetCommands(commands);
  auto discipline = [] { return core::state().discipline; };
  auto layoutOf = [discipline](core::Sport s) {
    // The returned function outlives layoutOf, so it holds its discipline reader and sport by
    // value. The sport is checked before get(), so a command for another discipline does not build
    // the panel.
    return [discipline, s] {
      const core::Discipline d = discipline();
      if (!d.is(s)) return;
      if (ScorePanel* p = ScorePanel::get()) p->format(d);
    };
  };
  commands.set(cmd::OFP_Format, layoutOf(core::Sport::OFP));
  commands.set(cmd::EST_Format, layoutOf(core::Sport::EST));
  commands.set(cmd::AER_Format, layoutOf(core::Sport::AER));
  commands.set(cmd::KAT_Format, layoutOf(core::Sport::KAT));
  commands.set(cmd::ART_Format, [discipline] {
    const core::Discipline d = discipline();
    ScorePanel* p = ScorePanel::get();
    if (!p || !d.is(core::Sport::ART)) return;
    // Five captions per block replace the first five of Label28, at 0 to 4 and 9 to 13; the
    // penalty, score and place captions stay.
    const ArtHeaders h = artHeaders(d.ART_FIG);
    for (int b : {0, 9})
      for (int k = 0; k < 5; ++k) p->Label("Label28")(b + k)->setText(h.captions[k]);
    p->format(d);
  });
  commands.set(cmd::FormatTable, [](int) {});
  commands.set(cmd::ChandeVID, [discipline] {
    ScorePanel* p = ScorePanel::get();
    if (!p) return;
    p->changeApparatus(discipline());
    // Every node selection passes here: while judging, the selected group's
    // sub-panel takes the place of the last one.
    core::MainWindow* mw = core::mainWindow();
    if (mw && mw->StartPressed()) {
      const QString key = mw->SelectedKey();
      p->startEvent(discipline(), true,
                    key.endsWith(QLatin1Char('F')) || key.endsWith(QLatin1Char('S')));
    }
  });
  commands.set(cmd::Marker, [discipline](int row) {
    ScorePanel* p = ScorePanel::get();
    if (!p) return;
    const core::Discipline d = discipline();
    p->marker(row, d, d.group);
  });
  commands.set(cmd::StartEvent, [discipline] {
    core::MainWindow* mw = core::mainWindow();
    ScorePanel* p = ScorePanel::get();
    if (!mw || !p) return;
    const QString key = mw->SelectedKey();
    const bool groupOrFlow = key.endsWith(QLatin1Char('F')) || key.endsWith(QLatin1Char('S'));
    p->startEvent(discipline(), mw->StartPressed(), groupOrFlow);
  });
}

}  // namespace scoring
