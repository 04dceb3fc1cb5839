/*
 * Runs the secretary's window: a judge server feeds a table of mark rows, the window paints those
 * rows, and SendResults moves the marks into the score panel, the saved results and the journal.
 * One instance is made hidden by load() and listens from then on, shown or not. On activation the
 * window reads the main window's selection; if it is another performance than the one held, the
 * table is cleared and laid out again for it. The transfer later checks that this performance is
 * still the selected one. Changes to the table or the server's fields reach the screen through
 * showRow and showState.
 */
#include "network/frmwinsock.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkInterface>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/itemroles.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/fields.h"
#include "network/journal.h"
#include "platform/colors.h"
#include "platform/settings.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "scoring/panel.h"
#include "tree/participantlist.h"

namespace cmd = core::cmd;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

namespace network {
namespace {

// The literals are UTF-8, so the Cyrillic captions need this conversion; reading them as Latin-1
// would turn each letter into two wrong ones.
QString u(const char* t) { return QString::fromUtf8(t); }

// Becomes null by itself when the window is deleted, so after a real close instance() gives null
// and load() builds a new window.
QPointer<frmWinsock> g_window;

// In the form platform::toQColor takes, with red in the lowest byte: 0xFF is full red, 0x8000 is
// 0x80 in the green byte.
constexpr qint32 kGreen = 0x8000;
constexpr qint32 kRed = 0xFF;
// In twips, so they pass through twips() before Qt sees them. They serve both as the size when
// none is saved and as the least size the window may take.
constexpr int kDefaultHeight = 8190, kDefaultWidth = 11145;

// Gives a widget one background whatever its kind: a label draws Window, a line edit draws Base.
// The Disabled entries keep a disabled row in its own colour instead of the style's grey, and
// autoFillBackground is needed because a plain label does not fill itself.
void paint(QWidget* w, qint32 colour) {
  QPalette p = w->palette();
  const QColor c = platform::toQColor(colour);
  p.setColor(QPalette::Window, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Disabled, QPalette::Base, c);
  p.setColor(QPalette::Disabled, QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// The four pictures of a row's mark source, 16 by 16.
QPixmap sourcePicture(int source) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (source) {
    case kJudge:  // green tick in a circle
      p.setBrush(QColor(0, 150, 0));
      p.setPen(Qt::NoPen);
      p.drawEllipse(1, 1, 14, 14);
      p.setPen(QPen(Qt::white, 2));
      p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 5)}));
      break;
    case kUnavailable:  // red circle with a white cross
      p.setBrush(QColor(210, 0, 0));
      p.setPen(Qt::NoPen);
      p.drawEllipse(1, 1, 14, 14);
      p.setPen(QPen(Qt::white, 2));
      p.drawLine(5, 5, 11, 11);
      p.drawLine(11, 5, 5, 11);
      break;
    case kSecretary:  // pencil
      p.setPen(QPen(QColor(60, 60, 60), 1));
      p.setBrush(QColor(240, 200, 60));
      p.drawPolygon(
          QPolygon({QPoint(3, 13), QPoint(4, 10), QPoint(12, 2), QPoint(14, 4), QPoint(6, 12)}));
      break;
    case kChief:  // figure of a person
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 60, 160));
      p.drawEllipse(5, 1, 6, 6);
      p.drawRoundedRect(3, 8, 10, 8, 3, 3);
      break;
    // A source without a picture leaves the pixmap transparent, so showRow wipes the icon of an
    // earlier mark instead of keeping it.
    default: break;
  }
  return pm;
}

// Asks the score panel's own lookup first, then searches the whole window that holds the panel by
// object name. Gives null while there is no main window, no panel or no such widget, so callers
// have to allow for null.
QWidget* panelWidget(const QString& name) {
  core::MainWindow* mw = core::mainWindow();
  QWidget* p1 = mw ? mw->scorePanel() : nullptr;
  if (!p1) return nullptr;
  if (scoring::ScorePanel* p = scoring::ScorePanel::get())
    if (QWidget* w = p->widget(name)) return w;
  return p1->window()->findChild<QWidget*>(name);
}

// qobject_cast passes null through, so a missing widget and one of an unexpected kind both read as
// an empty string.
QString panelText(const QString& name) {
  QWidget* w = panelWidget(name);
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return QString();
}

// Top of a panel widget in the main window's coordinates (markers and
// cells lie in different containers).
std::optional<int> topOf(const QString& name) {
  // A missing widget gives no value rather than 0, which would be a real position. Two missing
  // widgets still compare equal, so callers test one side for a value first.
  QWidget* w = panelWidget(name);
  if (!w) return std::nullopt;
  return w->mapTo(w->window(), QPoint(0, 0)).y();
}

// Compares with pure yellow exactly; any other shade, and a missing widget, count as not yellow.
bool yellow(const QString& name) {
  QWidget* w = panelWidget(name);
  return w && w->palette().color(QPalette::Window) == QColor(255, 255, 0);
}

}  // namespace

// What the main window shows now: participant, node, discipline, panel.
MainView readMainWindow() {
  MainView v;
  // Taken before the early return below, so a caller gets the discipline even when there is no
  // main window.
  v.discipline = core::state().discipline;
  core::MainWindow* mw = core::mainWindow();
  if (!mw) return v;
  if (QTreeWidget* lv = mw->listView()) {
    v.listCount = lv->topLevelItemCount();
    // The entry the score panel shows: the transfer writes into its cells
    // and saves into it.
    QTreeWidgetItem* it = nullptr;
    if (scoring::ScorePanel* sp = scoring::ScorePanel::get()) {
      // The entry is found by key, not by the list's current row, since the two can differ. While
      // the panel shows nothing its key is empty, no entry matches, and `selected` keeps its
      // default.
      for (int i = 0; i < lv->topLevelItemCount() && !it && !sp->ShownKey.isEmpty(); ++i)
        if (lv->topLevelItem(i)->text(tree::colKey) == sp->ShownKey) it = lv->topLevelItem(i);
    } else {
      it = lv->currentItem();
    }
    if (it) {
      v.selected = true;
      v.participant = it->text(tree::colName);
      v.participantKey = it->text(tree::colKey);
    }
  }
  if (QTreeWidget* tv = mw->treeView())
    if (QTreeWidgetItem* n = tv->currentItem()) {
      v.nodeKey = n->data(0, core::kNodeKeyRole).toString();
      // Climbs the given number of parents and stops at null when the tree is not that deep, so
      // the tests below also cover shallow nodes.
      auto up = [](QTreeWidgetItem* i, int levels) {
        for (int k = 0; k < levels && i; ++k) i = i->parent();
        return i;
      };
      QTreeWidgetItem* group = nullptr;
      QTreeWidgetItem* event = nullptr;
      // A node ending in S lies one level below one ending in F, so both branches arrive at the
      // same two ancestors. With the event at depth 0, an F node at depth 2 is itself the group,
      // and an S node at depth 3 goes up 1 to the group and up 3 to the event. Other nodes leave
      // groupTag and eventKey at their defaults.
      if (v.nodeKey.endsWith(QLatin1Char('S'))) {
        group = up(n, 1);
        event = up(n, 3);
      } else if (v.nodeKey.endsWith(QLatin1Char('F'))) {
        group = n;
        event = up(n, 2);
      }
      if (group) v.groupTag = group->data(0, core::kNodeTagRole).toString();
      if (event) v.eventKey = event->data(0, core::kNodeKeyRole).toString();
    }
  PanelView& p = v.panel;
  p.apparatus = panelText(QStringLiteral("ImageCombo1"));
  p.artMen = panelText(QStringLiteral("Label34"));
  p.artWomen = panelText(QStringLiteral("Label35"));
  // Comes out false in one case alone: the second box is yellow and the first is not. With neither
  // widget found it is therefore true.
  p.estPreliminary =
      yellow(QStringLiteral("Picture30(0)")) || !yellow(QStringLiteral("Picture30(1)"));
  const auto marker = topOf(QStringLiteral("Picture29(10)"));
  for (int k = 1; k <= 3; ++k) {
    const QString name = QStringLiteral("Label23(%1)").arg(k);
    p.katCaptions[k] = panelText(name);
    // The round is the first label standing level with the marker. `marker` is tested as well
    // because a missing marker and a missing label would otherwise compare equal and select a
    // round.
    if (!p.katRound && marker && topOf(name) == marker) p.katRound = k;
  }
  if (scoring::ScorePanel* sp = scoring::ScorePanel::get()) {
    p.markIndex = sp->SMarkIndex;
    if (QLabel* l = sp->Label("Label3")(2)) p.secondD = l->text();
  }
  const bool men = v.discipline.ART_MAN;
  if (const auto artMarker =
          topOf(men ? QStringLiteral("Picture29(12)") : QStringLiteral("Picture29(14)"))) {
    // Indices of the first Text28 cell of each block, six apart, with separate ranges for men and
    // women. The block whose first cell is level with the marker wins: for men, a marker beside
    // Text28(12) gives artBlock 12. With no match artBlock keeps its default.
    const std::vector<int> blocks =
        men ? std::vector<int>{0, 6, 12, 18, 24, 30} : std::vector<int>{42, 48, 54, 60};
    for (int k : blocks)
      if (topOf(QStringLiteral("Text28(%1)").arg(k)) == artMarker) {
        p.artBlock = k;
        break;
      }
  }
  return v;
}

// Unlike load(), does not create the window: the result is null before the first load and after
// the window has been deleted.
frmWinsock* frmWinsock::instance() { return g_window; }

namespace {

// A port refused at the start is tried again this often, without a word
// for this long: a copy of the program that was just ended (killed while
// the system still waits on it) holds its port until it is gone, a moment
// after the new one starts. Only a port still refused then is said.
constexpr int kPortRetryMs = 100, kPortQuietMs = 3000;

// Tells the secretary that the port is refused, without waiting for her, so
// that the start goes on; the server takes the port as soon as it is free.
void sayRefused(frmWinsock* w, quint16 port) {
  // Below 1024 the usual cause is a missing privilege, which waiting does not cure, so the text
  // then gives the setcap command with this program's own path. From 1024 up it speaks of a port
  // still in use.
  w->notices().say(
      QStringLiteral("listen"),
      u("Сервер оценок не может принимать подключения судей: порт %1 не открыт (%2).")
              .arg(port)
              .arg(w->server().listenError()) +
          (port < 1024 ? u("\r\rПорт ниже 1024 требует права на его открытие. Дайте его "
                           "программе командой\r  sudo setcap cap_net_bind_service=+ep ") +
                             QCoreApplication::applicationFilePath() +
                             u("\rили выберите другой порт в настройке NetPort.")
                       : u("\r\rСервер откроет его, как только порт освободится.")),
      Icon::Exclamation, true);
}

// Makes one attempt per call and schedules the next by calling itself. The deadline is handed on
// by value, so it stays the one set in load(): with 100 ms steps and 3000 ms of quiet, about 30
// attempts pass before the refusal is told. The timer has `w` as its context, so deleting the
// window ends the chain.
void listenQuietly(frmWinsock* w, quint16 port, QDeadlineTimer quiet) {
  QTimer::singleShot(kPortRetryMs, w, [w, port, quiet] {
    // A server that is already listening ends the chain without a second listen().
    if (w->server().listening() || w->server().listen(port)) return;
    if (quiet.hasExpired())
      sayRefused(w, port);
    else
      listenQuietly(w, port, quiet);
  });
}

}  // namespace

// Safe to call repeatedly: later calls return the same window and do not read the port again. The
// first attempt to listen is made at once; a refusal moves to the timer, so the caller is not held
// up.
frmWinsock* frmWinsock::load() {
  if (g_window) return g_window;
  auto* w = new frmWinsock();
  g_window = w;
  const quint16 port = configuredPort();
  if (!w->server().listen(port)) listenQuietly(w, port, QDeadlineTimer(kPortQuietMs));
  // Loaded hidden: built and listening, never shown until asked for, so
  // it never takes the activation from the main window.
  return w;
}

// The order matters. build() has to run before the server's hooks and signals are set, as these
// write to widgets such as `crowd` and `txtOutput`, and before ClearTable, which paints each row.
// The main window hooks come first because they need no widgets.
frmWinsock::frmWinsock(QWidget* parent)
    : QDialog(parent),
      notices_([this](const platform::MessageRequest& r, std::function<void(Answer)> done) {
        // Over the window while it is shown, else over the main window.
        QWidget* over = isVisible() ? static_cast<QWidget*>(this) : nullptr;
        if (!over)
          if (core::MainWindow* mw = core::mainWindow()) over = mw->widget();
        platform::msgBoxLater(r, over, std::move(done));
      }) {
  setObjectName(QStringLiteral("frmWinsock"));
  setWindowTitle(u("Рабочее место Секретаря. Запрос и запись оценок"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // May be replaced or emptied; the code that calls it tests for empty and then works with a
  // default MainView or skips the check.
  readMain = readMainWindow;
  // Evaluated when SendResults asks, so the mark index and marker positions are those of that
  // moment and not of the time the table was laid out. The stage is the exception: it is the
  // window's own KatStage.
  transferPoint = [this] {
    const MainView v = readMain ? readMain() : MainView();
    TransferPoint p;
    p.discipline = core::state().discipline;
    p.markIndex = v.panel.markIndex;
    p.estPreliminary = v.panel.estPreliminary;
    p.artBlock = v.panel.artBlock;
    p.katStage = KatStage;
    return p;
  };
  // A missing panel or cell reads as empty, so SendResults takes it for a cell without a mark.
  readCell = [](const Cell& c) {
    scoring::ScorePanel* p = scoring::ScorePanel::get();
    QLineEdit* e = p ? p->Text(c.array)(c.index) : nullptr;
    return e ? e->text() : QString();
  };
  // Without the panel or the cell the write is silently dropped.
  writeCell = [](const Cell& c, const QString& text) {
    scoring::ScorePanel* p = scoring::ScorePanel::get();
    if (QLineEdit* e = p ? p->Text(c.array)(c.index) : nullptr) e->setText(text);
  };
  build();
  JudgeServer::Hooks h;
  h.beep = [this] { PlayBeep(); };
  // Boxes about what arrives wait their turn and never stop the server.
  h.box = [this](const QString& text, Icon i) { notices_.post(text, i); };
  h.strangerBox = [this](const QString& text, Icon i) { notices_.post(text, i, true); };
  // The reply travels through a callback, so the server goes on while the question stands open.
  // Rights are given for Yes alone; any other answer passes false.
  h.askChief = [this](int index, const QString& address, std::function<void(bool)> answer) {
    notices_.ask(u("Рабочее место с адресом %1 (подключение %2) сообщает, что это "
                   "рабочее место Главного судьи.\rДать ему права Главного судьи "
                   "(утверждение и исправление оценок)?")
                     .arg(address)
                     .arg(index),
                 Buttons::YesNo, 2,
                 [answer = std::move(answer)](Answer a) { answer(a == Answer::Yes); });
  };
  // One box a crowd; its counts stay current in the status bar.
  h.limitsReached = [this](const QString& text, bool fresh) {
    // The panel shows the counts, its tip the limits too.
    const qsizetype counts = text.indexOf(QStringLiteral(". "));
    // Keeps the text up to and including the first full stop that is followed by a space. For
    // "Used 5. Limit 9" the position is 6, so left(7) gives "Used 5.". Text without such a stop is
    // shown whole.
    crowd->setText(counts < 0 ? text : text.left(counts + 1));
    crowd->setToolTip(text);
    // Both calls use one key, so later counts go into the notice already raised under it instead
    // of raising another.
    if (fresh)
      notices_.say(QStringLiteral("limits"), text, Icon::Exclamation, true);
    else
      notices_.update(QStringLiteral("limits"), text);
  };
  h.notice = [this](const QString& key, const QString& text, bool fresh) {
    if (fresh)
      notices_.say(key, text, Icon::Exclamation, true);
    else
      notices_.update(key, text);
  };
  server_.setHooks(h);
  // Scrolling makes a mark that has just arrived visible even when its row lies outside the
  // visible part of the table.
  connect(&server_, &JudgeServer::rowChanged, this, [this](int r) {
    showRow(r);
    scroll_->ensureWidgetVisible(txtOutput[size_t(r)]);
  });
  connect(&server_, &JudgeServer::stateChanged, this, [this] { showState(); });
  Text5->setText(platform::settings::read("SecretarName"));
  const int h1 = platform::settings::readInt("MeHeight", kDefaultHeight);
  const int w1 = platform::settings::readInt("MeWidth", kDefaultWidth);
  // Saved sizes are in twips. One saved smaller than the minimum set in build() is raised to it,
  // width and height separately.
  resize(QSize(twips(w1), twips(h1)).expandedTo(minimumSize()));
  getIP();
  ClearTable();
  showState();
}

frmWinsock::~frmWinsock() = default;

// Creates the widgets once and connects them; their contents come later from showRow and
// showState. Every widget ends up with a Qt parent, so nothing here is deleted by hand.
void frmWinsock::build() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 0);
  txtSendData = new QLineEdit(this);
  txtSendData->setObjectName(QStringLiteral("txtSendData"));
  txtSendData->setReadOnly(true);
  platform::showFromStart(txtSendData);
  QFont big = txtSendData->font();
  big.setBold(true);
  // 1.3 times the default size, so 10 pt becomes 13 pt. The mark cells below share this font.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  txtSendData->setFont(big);
  root->addWidget(txtSendData);
  auto* head = new QHBoxLayout();
  Label9 = new QLabel(this);
  Label9->setObjectName(QStringLiteral("Label9"));
  Label1 = new QLabel(u("Оценки за выступление:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  head->addWidget(Label9);
  head->addWidget(Label1);
  head->addStretch();
  root->addLayout(head);

  auto* body = new QHBoxLayout();
  root->addLayout(body, 1);
  // ---- the table
  auto* frame = new QGroupBox(u("Оценки"), this);
  auto* fl = new QVBoxLayout(frame);
  scroll_ = new QScrollArea(frame);
  scroll_->setWidgetResizable(true);
  // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
  auto* rows = new QWidget();
  rows->setObjectName(QStringLiteral("Picture1"));
  auto* g = new QGridLayout(rows);
  g->setSpacing(1);
  g->setContentsMargins(2, 2, 2, 2);
  const char* heads[] = {"РМ Судьи", "Оценка", "", "Имя судьи"};
  for (int c = 0; c < 4; ++c) {
    auto* l = new QLabel(u(heads[c]), rows);
    l->setObjectName(QStringLiteral("Label8(%1)").arg(c));
    l->setAlignment(Qt::AlignCenter);
    paint(l, platform::sysColor(platform::kColorLight));
    g->addWidget(l, 0, c);
  }
  const int rowH = twips(360);
  for (int r = 0; r < kRows; ++r) {
    Label2[r] = new QLabel(rows);
    Label2[r]->setObjectName(QStringLiteral("Label2(%1)").arg(r));
    // Shows a caption literally. In the label's default mode, text that looks like HTML would be
    // rendered as markup.
    Label2[r]->setTextFormat(Qt::PlainText);
    Label2[r]->setFixedSize(twips(2175), rowH);
    Label2[r]->setIndent(4);
    txtOutput[r] = new QLineEdit(rows);
    txtOutput[r]->setObjectName(QStringLiteral("txtOutput(%1)").arg(r));
    txtOutput[r]->setFixedSize(twips(1125), rowH);
    txtOutput[r]->setAlignment(Qt::AlignCenter);
    txtOutput[r]->setFont(big);
    // The filter is what gives the cell its key rules and passes its text to the table when the
    // focus leaves; without it, typing would change the widget alone.
    txtOutput[r]->installEventFilter(this);
    icon[r] = new QLabel(rows);
    icon[r]->setObjectName(QStringLiteral("Image(%1)").arg(r));
    icon[r]->setFixedSize(twips(405), rowH);
    icon[r]->setAlignment(Qt::AlignCenter);
    Text3[r] = new QLineEdit(rows);
    Text3[r]->setObjectName(QStringLiteral("Text3(%1)").arg(r));
    Text3[r]->setReadOnly(true);
    platform::showFromStart(Text3[r]);
    Text3[r]->setFixedHeight(rowH);
    // The right button opens the message menu from eventFilter, so the line edit's own menu must
    // not appear as well.
    Text3[r]->setContextMenuPolicy(Qt::NoContextMenu);
    Text3[r]->installEventFilter(this);
    // Grid row 0 holds the headings, so mark row r sits in grid row r + 1.
    g->addWidget(Label2[r], r + 1, 0);
    g->addWidget(txtOutput[r], r + 1, 1);
    g->addWidget(icon[r], r + 1, 2);
    g->addWidget(Text3[r], r + 1, 3);
  }
  g->setColumnStretch(3, 1);
  scroll_->setWidget(rows);
  fl->addWidget(scroll_, 1);
  auto* legend = new QHBoxLayout();
  const std::pair<int, const char*> legends[] = {{kJudge, "- От Судьи"},
                                                 {kChief, "- От Главного судьи"},
                                                 {kSecretary, "- Секретарь"},
                                                 {kUnavailable, "- Недоступное поле"}};
  for (const auto& [src, text] : legends) {
    auto* i = new QLabel(frame);
    i->setPixmap(sourcePicture(src));
    legend->addWidget(i);
    legend->addWidget(new QLabel(u(text), frame));
    legend->addSpacing(12);
  }
  legend->addStretch();
  fl->addLayout(legend);
  body->addWidget(frame, 1);

  // ---- the right-hand panel
  auto* right = new QWidget(this);
  right->setFixedWidth(twips(3800));
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  auto* count = new QHBoxLayout();
  Label5 = new QLabel(u(" Подключено рабочих мест:"), right);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label6 = new QLabel(QStringLiteral("0"), right);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setMinimumWidth(40);
  Label6->setAlignment(Qt::AlignCenter);
  for (QLabel* l : {Label5, Label6}) l->setStyleSheet(QString());
  count->addWidget(Label5, 1);
  count->addWidget(Label6);
  rl->addLayout(count);
  Label11 = new QLabel(right);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label12 = new QLabel(right);
  Label12->setObjectName(QStringLiteral("Label12"));
  // White text, because showState paints these four labels green or red.
  for (QLabel* l : {Label5, Label6, Label11, Label12}) {
    l->setMinimumHeight(twips(300));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
  }
  Label11->setAlignment(Qt::AlignCenter);
  Label12->setAlignment(Qt::AlignCenter);
  rl->addWidget(Label11);
  rl->addWidget(Label12);
  Command2 = new QPushButton(u("Запросить оценки судей"), right);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command3 = new QPushButton(u("Записать оценки в таблицу оценок"), right);
  Command3->setObjectName(QStringLiteral("Command3"));
  rl->addWidget(Command2);
  rl->addWidget(Command3);
  // Adds a titled box with an input line and, if buttonName is given, a send button. The widgets
  // return through the reference parameters; with a null name `button` is left untouched, which is
  // why `none` is passed for the secretary's name.
  auto message = [&](const char* caption, QLineEdit*& text, QPushButton*& button,
                     const char* textName, const char* buttonName) {
    auto* box = new QGroupBox(u(caption), right);
    auto* l = new QHBoxLayout(box);
    text = new QLineEdit(box);
    text->setObjectName(QString::fromLatin1(textName));
    l->addWidget(text, 1);
    if (buttonName) {
      button = new QPushButton(u("Отправить"), box);
      button->setObjectName(QString::fromLatin1(buttonName));
      l->addWidget(button);
    }
    rl->addWidget(box);
  };
  QPushButton* none = nullptr;
  message("Сообщение судьям", Text2, Command4, "Text2", "Command4");
  message("Сообщение Главному судье", Text4, Command6, "Text4", "Command6");
  message("Имя секретаря", Text5, none, "Text5", nullptr);
  Check1 = new QCheckBox(u("Сигнал уведомлений включен"), right);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setChecked(true);
  rl->addWidget(Check1);
  auto* ips = new QGroupBox(right);
  auto* il = new QGridLayout(ips);
  const char* ipCaptions[] = {"IP1:", "IP2:", "Имя:"};
  for (int i = 0; i < 3; ++i) {
    il->addWidget(new QLabel(u(ipCaptions[i]), ips), i, 0);
    Text1[i] = new QLineEdit(ips);
    Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    Text1[i]->setReadOnly(true);
    il->addWidget(Text1[i], i, 1);
    Command5[i] = new QPushButton(ips);
    Command5[i]->setObjectName(QStringLiteral("Command5(%1)").arg(i));
    Command5[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command5[i]->setToolTip(u("Копировать"));
    il->addWidget(Command5[i], i, 2);
    // `i` is captured by value because the loop is over by the time of a click; the text is read
    // at the click, so it is the address shown then.
    connect(Command5[i], &QPushButton::clicked, this, [this, i] {
      QApplication::clipboard()->clear();
      QApplication::clipboard()->setText(Text1[i]->text());
    });
  }
  auto* hint = new QLabel(u("Имя компьютера (имя сервера для клиента)"), ips);
  hint->setWordWrap(true);
  il->addWidget(hint, 3, 0, 1, 3);
  rl->addWidget(ips);
  rl->addStretch();
  Command1 = new QPushButton(u("Скрыть окно"), right);
  Command1->setObjectName(QStringLiteral("Command1"));
  rl->addWidget(Command1);
  body->addWidget(right);

  auto* sb = new QStatusBar(this);
  sb->setObjectName(QStringLiteral("sbStatusBar"));
  sb->setSizeGripEnabled(false);
  status = new QLabel(sb);
  status->setObjectName(QStringLiteral("sbStatusBar(1)"));
  sb->addWidget(status, 1);
  crowd = new QLabel(sb);
  crowd->setObjectName(QStringLiteral("sbStatusBar(2)"));
  // A long text is cut, never widens the window; the tip holds it whole.
  crowd->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  sb->addWidget(crowd, 3);
  relays = new QLabel(sb);
  relays->setObjectName(QStringLiteral("sbStatusBar(3)"));
  relays->setToolTip(
      u("Сообщения, пересылаемые сервером рабочему месту, которое не успевает "
        "их принимать, не доставляются; само место остаётся подключённым."));
  // Hidden until showState finds that at least one relayed message was left out.
  relays->hide();
  sb->addWidget(relays);
  root->addWidget(sb);

  // Never smaller than the design size, nor than the controls need.
  setMinimumSize(minimumSizeHint().expandedTo(QSize(twips(kDefaultWidth), twips(kDefaultHeight))));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { SendResults(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
  // `clicked` answers the user's action and not setChecked(), so code that changes the box also
  // has to change its caption.
  connect(Check1, &QCheckBox::clicked, this, [this] {
    Check1->setText(Check1->isChecked() ? u("Сигнал уведомлений включен")
                                        : u("Сигнал уведомлений выключен"));
    // Takes the focus off the checkbox, so that a following Space does not toggle it again.
    scroll_->setFocus();
  });
}

// Takes the first IPv4 address of each interface that is up and not loopback, in the order the
// system lists them. A second address on one interface is therefore not shown, nor is a third
// interface. value() gives an empty string past the end, so with a single adapter the second field
// is blank.
void frmWinsock::getIP() {
  QStringList firsts;
  for (const QNetworkInterface& ifc : QNetworkInterface::allInterfaces()) {
    if (!(ifc.flags() & QNetworkInterface::IsUp) || (ifc.flags() & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& e : ifc.addressEntries())
      if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) {
        firsts << e.ip().toString();
        break;
      }
  }
  Text1[0]->setText(firsts.value(0));
  Text1[1]->setText(firsts.value(1));
  Text1[2]->setText(QHostInfo::localHostName());
}

// The server's signals also pass through here, so the checkbox silences them together with the
// window's own.
void frmWinsock::PlayBeep() {
  if (!Check1->isChecked()) return;
  if (core::MainWindow* mw = core::mainWindow()) mw->PlayBeep();
}

// Copies one way, from the table to the widgets; cellLeft does the reverse. A row number outside
// the table is ignored.
void frmWinsock::showRow(int r) {
  if (r < 0 || r >= kRows) return;
  const MarkRow& row = table().row(r);
  Label2[r]->setText(row.caption);
  Label2[r]->setEnabled(row.enabled);
  paint(Label2[r], row.colour);
  txtOutput[r]->setEnabled(row.enabled);
  // Setting an equal text would still move the cursor and drop the selection and undo history,
  // which would disturb someone typing in this cell while the row is repainted.
  if (txtOutput[r]->text() != row.mark) txtOutput[r]->setText(row.mark);
  paint(txtOutput[r], row.colour);
  Text3[r]->setText(row.judge);
  Text3[r]->setEnabled(row.nameEnabled);
  paint(Text3[r], row.colour);
  icon[r]->setPixmap(sourcePicture(row.source));
}

// Changes no state, it just mirrors the server's fields. Assigning title, status or MarksApproved
// does not repaint anything here, so code that does so calls this afterwards, as ClearTable and
// FormatTable do.
void frmWinsock::showState() {
  Label6->setText(QString::number(server_.ConnectedCount));
  const qint32 c = server_.ConnectedCount > 0 ? kGreen : kRed;
  paint(Label5, c);
  paint(Label6, c);
  Label11->setText(server_.ChiefConnected ? u("Главный судья подключен")
                                          : u("Главный судья не подключен"));
  paint(Label11, server_.ChiefConnected ? kGreen : kRed);
  Label12->setText(server_.MarksApproved ? u("Утверждено Главным судьей")
                                         : u("Не утверждено Главным судьей"));
  paint(Label12, server_.MarksApproved ? kGreen : kRed);
  Label9->setText(server_.title);
  status->setText(server_.status);
  relays->setVisible(server_.relaysLeftOut > 0);
  relays->setText(u("Не доставлено пересылок: %1").arg(server_.relaysLeftOut));
}

// The approval and the record of journaled marks belong to the marks being dropped, so they go
// too. If journaled_ were kept, equal marks of the next performance could pass for ones already
// written.
void frmWinsock::ClearTable() {
  table().clear();
  journaled_.clear();
  server_.MarksApproved = false;
  for (int r = 0; r < kRows; ++r) showRow(r);
  showState();
}

// Lays the table out for what the main window shows now. It does not clear marks itself;
// activateImpl calls ClearTable before it.
void frmWinsock::FormatTable() {
  const MainView v = readMain ? readMain() : MainView();
  // For other kinds of node the group from the last F or S node stays in force.
  if (v.nodeKey.endsWith(QLatin1Char('F')) || v.nodeKey.endsWith(QLatin1Char('S')))
    server_.PerformanceGroup = groupOfTag(v.groupTag);
  server_.title = server_.PerformanceGroup;
  server_.status = u("Запросите оценки судей!");
  FreshTable = false;
  // The stage changes only when the panel points at a round from 1 to 3. With no marker found, the
  // stage used before is kept.
  if (v.discipline.is(core::Sport::KAT) && v.panel.katRound >= 1 && v.panel.katRound <= 3)
    KatStage = v.panel.katRound;
  table().format({v.discipline, v.panel.markIndex, v.panel.secondD, KatStage});
  laidOutFor = v;
  for (int r = 0; r < kRows; ++r) showRow(r);
  showState();
  // Comes last, when the group, title and layout are already those of the new performance.
  server_.sendMainFormat();
}

// Returns false in one case: the secretary declines to drop marks not yet written. The window has
// then hidden itself and the caller must not show it. With an empty list or nothing selected it
// returns true and leaves the table as it is.
bool frmWinsock::activateImpl() {
  const MainView v = readMain ? readMain() : MainView();
  if (v.listCount == 0 || !v.selected) return true;
  PerformanceText = performanceText(v, KatStage);
  // A node that yields no event leaves the former key in place, and the name below is then looked
  // up from that key.
  if (!v.eventKey.isEmpty()) PerformanceEventKey = v.eventKey;
  PerformanceMember = v.participant;
  // Cleared before the lookup, so that an event not found, a database error or no database leaves
  // an empty name and not that of the former event. An error is shown, and loading goes on.
  PerformanceEventName.clear();
  if (core::hasDb() && !PerformanceEventKey.isEmpty()) {
    try {
      if (auto ev = core::db().first(data::Table::EVENTS,
                                     data::Where::eq(fld::EVENT_KEY, PerformanceEventKey)))
        PerformanceEventName = ev->text(fld::EVENT_NAME);
    } catch (const data::DbError& e) {
      core::errorBox(e, this);
    }
  }
  // A namesake, or the same person's entry in another group, is another
  // performance though its text reads the same.
  if (server_.txtSendData != PerformanceText || PerformanceKey != v.participantKey) {
    int filled = 0;
    for (int r = 0; r < kRows; ++r)
      if (table().row(r).enabled && !table().row(r).mark.isEmpty()) ++filled;
    // Asked only when something would be lost. With three marks in the table and none written,
    // choosing another participant asks first; after a successful SendResults, MarksWritten is
    // true and the table is replaced without a question.
    if (filled > 0 && !MarksWritten &&
        platform::msgBox(u("Оценки по ") + server_.txtSendData +
                             u(" не записаны в таблицу оценок! ") + QLatin1Char('\r') +
                             u("Все равно загрузить ") + PerformanceText + QLatin1Char('?'),
                         Buttons::YesNo, Icon::Question, QString(), this) == Answer::No) {
      hide();
      return false;
    }
    ClearTable();
    // The text and the key are stored together because both are compared above on the next
    // activation. If one were left old, the same performance would seem new and its marks would be
    // cleared.
    server_.txtSendData = PerformanceText;
    PerformanceKey = v.participantKey;
    txtSendData->setText(PerformanceText);
    FreshTable = true;
    // The new table counts as unwritten, so marks entered from here on are covered by the question
    // above.
    MarksWritten = false;
    FormatTable();
    // The offer is made only while somebody is connected; Command2_Click tests the count again
    // itself.
    if (server_.ConnectedCount > 0 &&
        platform::msgBox(
            u("Разослать судьям запрос оценок по ") + server_.txtSendData + QStringLiteral(" ?"),
            Buttons::YesNo, Icon::Question, QString(), this) == Answer::Yes)
      Command2_Click();
  }
  Label6->setText(QString::number(server_.ConnectedCount));
  return true;
}

// Guards against re-entry. The message boxes in activateImpl take the activation away and give it
// back, which reaches changeEvent and this method again; the nested call returns true at once
// instead of asking the same question twice.
bool frmWinsock::activate() {
  if (activating_) return true;
  activating_ = true;
  const bool shown = activateImpl();
  activating_ = false;
  return shown;
}

void frmWinsock::Command1_Click() { hide(); }

// Sends the request and returns without waiting. Marks come back later through the server's
// rowChanged signal, which repaints the rows concerned.
void frmWinsock::Command2_Click() {
  if (server_.ConnectedCount == 0) {
    PlayBeep();
    platform::msgBox(u("Нет подключенных рабочих мест"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  server_.sendToAll(memberRequest(server_.txtSendData, table().layout(), server_.PerformanceGroup));
  server_.txtSendData = PerformanceText;
  server_.status = u("Ожидание оценок судей");
  server_.title = server_.PerformanceGroup + QStringLiteral(". ");
  showState();
  PlayBeep();
}

// trimmed() serves the test alone: a message of blanks is refused, while any other goes out with
// its spaces as typed. The field is emptied after sending.
void frmWinsock::Command4_Click() {
  if (Text2->text().trimmed().isEmpty()) {
    platform::msgBox(u("Введите текст сообщения!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  if (server_.ConnectedCount == 0) {
    platform::msgBox(u("Нет подключенных рабочих мест!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  server_.sendToJudges(QStringLiteral("msg") +
                       composed(u("Сообщение от Секретаря:"), Text2->text()));
  Text2->clear();
  PlayBeep();
}

void frmWinsock::Command6_Click() {
  if (Text4->text().trimmed().isEmpty()) {
    platform::msgBox(u("Введите текст сообщения!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  // The number of chiefs reached decides the warning and not ConnectedCount, since judges may be
  // connected while no chief is.
  const int sent = server_.sendToChiefs(QStringLiteral("MailToMain") +
                                        composed(u("Сообщение от Секретаря:"), Text4->text()));
  if (sent == 0)
    platform::msgBox(u("Главный судья не подключен!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
  Text4->clear();
  PlayBeep();
}

// Works on PopupRow, which eventFilter sets just before it opens the menu. A row whose connection
// is not a number has no workstation to write to and is left alone.
void frmWinsock::mnuSend_Click() {
  if (PopupRow < 0 || PopupRow >= kRows) return;
  const MarkRow& row = table().row(PopupRow);
  bool ok = false;
  const int target = row.connection.toInt(&ok);
  if (!ok) return;
  const QString who = row.judge + QLatin1Char(' ') + row.caption;
  if (!server_.connected(target)) {
    PlayBeep();
    platform::msgBox(u("Рабочее место ") + who + u(" отключено!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  const bool chief = server_.isChief(target);
  const auto answer =
      platform::inputBox(u("Сообщение для ") + who, u("Отправить сообщение"), QString(), this);
  // Cancelling gives no value; that and a blank message both end here with nothing sent.
  if (!answer || answer->trimmed().isEmpty()) return;
  // The chief's workstation is addressed with another prefix and a closing "|"; a judge's gets the
  // text without it.
  server_.send(target, (chief ? QStringLiteral("msm") : QStringLiteral("msg")) +
                           composed(u("Сообщение от Секретаря:"),
                                    *answer + (chief ? QStringLiteral("|") : QString())));
  PlayBeep();
}

// Compares pointers, so one helper serves both the mark cells and the name cells; -1 means the
// object belongs to neither row of the given array.
int frmWinsock::rowOf(QObject* o, const std::array<QLineEdit*, kRows>& cells) const {
  for (int r = 0; r < kRows; ++r)
    if (cells[size_t(r)] == o) return r;
  return -1;
}

// Turns what was typed into the stored mark: the text is normalised, confirmed if need be, put
// back into the cell and passed to the table with the secretary's name. The row is repainted last,
// since leave() may change more of it than the mark.
void frmWinsock::cellLeft(int r) {
  const Normalised n = normaliseMark(txtOutput[r]->text());
  QString text = n.text;
  // Yes takes the prepared ifYes text; No empties the cell, so the doubtful number is not stored.
  if (n.ask)
    text = platform::msgBox(u("Ваша оценка действительно больше 100?"), Buttons::YesNo,
                            Icon::Question, QString(), this) == Answer::Yes
               ? n.ifYes
               : QString();
  txtOutput[r]->setText(text);
  // A copy, not a reference, because leave() may change this very row. Comparing the two keeps
  // markChanged() from being called when the focus merely passes through a cell.
  const QString before = table().row(r).mark;
  table().leave(r, text, Text5->text());
  if (table().row(r).mark != before) server_.markChanged();
  showRow(r);
}

// Handles two kinds of cell: the mark cells with their focus and key rules, and the judge names
// with their right-click menu. Returning true swallows the event; the rest goes on to the widget
// by way of QDialog.
bool frmWinsock::eventFilter(QObject* o, QEvent* e) {
  if (const int r = rowOf(o, txtOutput); r >= 0) {
    MarksTable& t = table();
    switch (e->type()) {
      case QEvent::FocusIn:
        // Has to be taken on entry, before the first key alters the cell.
        t.lastText = txtOutput[r]->text();
        scroll_->ensureWidgetVisible(txtOutput[r]);
        break;
      case QEvent::FocusOut: cellLeft(r); break;
      case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter acts as Tab. Moving the focus triggers FocusOut and so cellLeft, which stores the
        // mark; swallowing the key keeps it from pressing one of the dialog's buttons.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          focusNextChild();
          return true;
        }
        const QString s = k->text();
        // Delete carries a control character as its text, so it needs a test of its own to reach
        // the line edit like the arrows.
        if (s.isEmpty() || k->key() == Qt::Key_Delete) break;  // moving keys
        t.typed = true;
        // markKey has three outcomes. No value: the key is swallowed and `typed` is taken back.
        // Another character: that one is inserted in place of the key, so if ',' gave '.', the
        // cell would receive '.'. The same character: the line edit handles the key as usual.
        const auto c = markKey(s[0], txtOutput[r]->text());
        if (!c) {
          t.typed = false;
          return true;
        }
        if (*c != s[0]) {
          txtOutput[r]->insert(QString(*c));
          return true;
        }
        break;
      }
      default: break;
    }
  } else if (const int n = rowOf(o, Text3); n >= 0 && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The menu opens only for a row tied to a connection, as there is nobody to write to
    // otherwise.
    if (m->button() == Qt::RightButton && !table().row(n).connection.isEmpty()) {
      // Must be set before the menu opens, because mnuSend_Click reads it while exec() is still
      // running.
      PopupRow = n;
      Text3[n]->setEnabled(false);
      QMenu* menu = core::popupHost() ? core::popupHost()->popup(18) : nullptr;
      if (menu) {
        menu->exec(QCursor::pos());
      } else {
        QMenu local;
        local.addAction(u("Отправить сообщение"), this, [this] { mnuSend_Click(); });
        local.exec(QCursor::pos());
      }
      // Restores the state the row prescribes and does not simply enable the cell, since the name
      // may have been disabled before the click.
      Text3[n]->setEnabled(table().row(n).nameEnabled);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// The same event is sent on losing the activation, hence the isActiveWindow() test. Each return to
// the window thus checks for a newly selected performance. The result can be ignored because
// activateImpl hides the window itself when refused.
void frmWinsock::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) activate();
}

// Escape arrives here and merely hides the window: the server goes on listening and the marks stay
// in the table.
void frmWinsock::reject() { hide(); }

// Until the whole program unloads, closing is only hiding, so the connections survive. The real
// close saves the settings, stops the server and then lets the window delete itself.
void frmWinsock::closeEvent(QCloseEvent* e) {
  if (!core::state().UnloadAll) {
    e->ignore();
    hide();
    return;
  }
  platform::settings::write("SecretarName", Text5->text());
  // The size of a minimised or maximised window is not stored, so the last normal size stays saved
  // for the next start.
  if (!isMinimized() && !isMaximized()) {
    platform::settings::writeInt("MeHeight", platform::toTwips(height()));
    platform::settings::writeInt("MeWidth", platform::toTwips(width()));
  }
  server_.shutdown();
  // Lets events queued by the shutdown be handled while the window and its server still exist.
  QCoreApplication::processEvents();
  e->accept();
  // Deferred because this handler still runs inside the window; g_window turns null once the
  // deletion happens.
  deleteLater();
}

// Works in stages: checks and questions that can stop it with nothing written, then the score
// panel's cells, then the results and the journal inside one transaction. A new check belongs
// before the first writeCell call, because the cells lie outside the transaction.
void frmWinsock::SendResults() {
  MarksTable& t = table();
  const int expected = t.enabledCount();
  const int got = t.filledCount();
  if (got == 0) {
    platform::msgBox(u("Нет оценок для записи!"), Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  // With marks from 3 of 5 enabled rows the secretary is asked and may go on; with none at all the
  // method has already ended above.
  if (got < expected &&
      platform::msgBox(u("Получены оценки не от всех судей (%1 из %2). Все равно записать?")
                           .arg(got)
                           .arg(expected),
                       Buttons::YesNo, Icon::Question, QString(), this) == Answer::No)
    return;
  if (!server_.MarksApproved &&
      platform::msgBox(
          u("Оценки не утверждены Главным судьей! ") +
              (server_.ChiefConnected ? QString() : u("(Главный судья не подключен) ")) +
              u("Все равно записать?"),
          Buttons::YesNo, Icon::Question, QString(), this) == Answer::No)
    return;
  // The marks belong to the performance they were requested for: with
  // another one selected meanwhile, nothing is stored.
  if (readMain) {
    const MainView now = readMain();
    // A local copy goes into the comparison, so KatStage keeps its value whatever performanceText
    // does with its argument.
    int kat = KatStage;
    const QString current = now.selected ? performanceText(now, kat) : QString();
    // By key: a namesake's performance reads the same.
    if (!now.selected || now.participantKey != PerformanceKey || current != server_.txtSendData) {
      // For a namesake, or with nothing selected, naming the current choice would repeat the same
      // name or print nothing, so the message says "another performance" instead.
      const bool sameText = current.isEmpty() || current == server_.txtSendData;
      platform::msgBox(u("Оценки получены за выступление ") + server_.txtSendData +
                           u(", а в главном окне выбрано ") +
                           (sameText ? u("другое выступление") : current) + u(". Выберите ") +
                           server_.txtSendData + u(" и запишите оценки снова. Ничего не записано."),
                       Buttons::Ok, Icon::Exclamation, QString(), this);
      return;
    }
  }
  const TransferPoint point = transferPoint ? transferPoint() : TransferPoint();
  // The row test also rejects numbers outside the table, so t.row() is not called with one.
  const std::vector<Target> targets =
      targetCells(point, [&](int r) { return r >= 0 && r < kRows && t.row(r).enabled; });
  if (targets.empty()) {
    platform::msgBox(u("Не отмечено, за что получены оценки (снаряд или круг): отметьте его в "
                       "таблице оценок главного окна и запишите оценки снова. Ничего не записано."),
                     Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  auto cellText = [&](const Cell& c) { return readCell ? readCell(c) : QString(); };
  // Stays Fill when all the target cells are empty. The first filled one raises a single question
  // for the whole table: Yes replaces, No writes to the empty cells only, and Cancel leaves before
  // any cell is touched.
  Mode mode = Mode::Fill;
  for (const Target& g : targets)
    if (!cellText(g.cell).isEmpty()) {
      const Answer a = platform::msgBox(
          u("По ") + server_.txtSendData +
              u(" в таблице оценок уже есть оценки. Заменить или пропустить уже выставленные "
                "оценки?") +
              QLatin1Char('\r') + u("ДА - заменить") + QLatin1Char('\r') + u("НЕТ - пропустить"),
          Buttons::YesNoCancel, Icon::Question, QString(), this);
      if (a == Answer::Cancel) return;
      mode = a == Answer::Yes ? Mode::Replace : Mode::FillEmpty;
      break;
    }
  for (const CellWrite& w : plan(
           targets, point.discipline, mode, [&](int r) { return t.row(r).mark; }, cellText))
    if (writeCell) writeCell(w.cell, w.text);
  try {
    // Without a database no transaction is opened and the journal is skipped, yet the procedures
    // below still run.
    std::optional<data::Transaction> tx;
    if (core::hasDb()) tx.emplace(core::db());
    for (const auto& [name, arg] : computeAndSave(point.discipline)) {
      // A procedure that run() does not carry out is passed over, unless its name ends in
      // SaveResults. Without that one the results would not be stored, so it throws and commit()
      // is not reached.
      if (!core::commands().run(QString::fromLatin1(name), arg) &&
          QLatin1String(name).endsWith(QLatin1String("SaveResults")))
        throw std::runtime_error(QStringLiteral("Нет процедуры записи результатов %1")
                                     .arg(QLatin1String(name))
                                     .toStdString());
    }
    if (tx) {
      // Takes the same rows that filledCount-style checks care about: enabled and with a mark.
      // Blank rows leave no journal record.
      std::vector<JournalMark> marks;
      for (int r = 0; r < kRows; ++r)
        if (t.row(r).enabled && !t.row(r).mark.isEmpty())
          marks.push_back({t.row(r).caption, t.row(r).mark, t.row(r).judge});
      // A second press for the same table adds only the marks changed since.
      marks = journaled_.fresh(marks);
      writeJournal(core::db(),
                   {server_.txtSendData, PerformanceMember, server_.PerformanceGroup,
                    PerformanceEventKey, PerformanceEventName},
                   marks, QDateTime::currentDateTime());
      tx->commit();
      // Recorded only after the commit. If the commit throws, the marks still count as new and the
      // next press writes them to the journal.
      journaled_.add(marks);
    }
  } catch (const data::DbError& e) {
    // On failure the window stays open with its marks and MarksWritten is not set, so the
    // secretary can press the button again. That press may find the panel's cells already filled
    // and then asks whether to replace them.
    platform::msgBox(u("Ошибка преобразования данных! ") + QString::number(e.code()) +
                         QStringLiteral(": ") + e.message(),
                     Buttons::Ok, Icon::None, QString(), this);
    return;
  } catch (const std::exception& e) {
    platform::msgBox(u("Ошибка преобразования данных! 5: ") + QString::fromUtf8(e.what()),
                     Buttons::Ok, Icon::None, QString(), this);
    return;
  }
  hide();
  // Reached on success alone; from then on, choosing another performance replaces the table
  // without a question.
  MarksWritten = true;
}

// Loading builds the hidden, listening window; the two show commands share one handler, which
// loads it if needed.
void registerWinsock(core::Commands& commands) {
  commands.set(cmd::frmWinsock_Load, [] { frmWinsock::load(); });
  auto show = [] {
    frmWinsock* w = frmWinsock::load();
    // activate() runs before the window appears, so the question about unwritten marks comes first
    // and a No leaves the window hidden.
    if (w->activate()) w->exec();
  };
  commands.set(cmd::frmWinsock, show);
  commands.set(cmd::Command5_Click, show);
  commands.set(cmd::frmWinsock_mnuSend_Click, [] {
    // Uses instance() and not load(), so a menu command without a window does nothing instead of
    // starting the server.
    if (frmWinsock* w = frmWinsock::instance()) w->mnuSend_Click();
  });
}

}  // namespace network
