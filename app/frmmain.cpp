#include "app/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCommonStyle>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <exception>

#include "app/icons.h"
#include "app/mainsettings.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/popuphost.h"
#include "data/database.h"
#include "data/upgrade.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "tree/participantlist.h"
#include "update/frmcheckupdates.h"

namespace cmd = core::cmd;

namespace app {

namespace keys = core::keys;
using platform::toTwips;
using platform::twips;

// The rules count the window's outer size; Qt gives the inner one. These
// stand for the frame of the original design, so the right pane ends at the
// window's edge and the score panel's scroll bar just above its bottom.
constexpr double kFrameExtraWidth = 180;
constexpr double kFrameExtraHeight = 980;
constexpr double kTitleStripHeight = 300;

// ---------------------------------------------------------------- Grip

class Grip : public QWidget {
 public:
  Grip(frmMain* owner, QWidget* parent, bool vertical)
      : QWidget(parent), owner_(owner), vertical_(vertical) {
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    vertical_ ? owner_->imgSplitterV_MouseDown() : owner_->imgSplitter_MouseDown();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPointF p = e->position();
    vertical_ ? owner_->imgSplitterV_MouseMove(toTwips(int(p.y())))
              : owner_->imgSplitter_MouseMove(toTwips(int(p.x())));
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    vertical_ ? owner_->imgSplitterV_MouseUp() : owner_->imgSplitter_MouseUp();
  }

 private:
  frmMain* owner_;
  bool vertical_;
};

// ---------------------------------------------------------------- ListView

ListView::ListView(QWidget* parent) : QTreeWidget(parent) {}

void ListView::setBackgroundPicture(bool on) {
  picture_ = on;
  viewport()->update();
}

void ListView::setGridLines(bool on) {
  grid_ = on;
  viewport()->update();
}

void ListView::setColors(qint32 text, qint32 back) {
  text_ = text;
  back_ = back;
  QPalette pal = palette();
  pal.setColor(QPalette::Text, platform::toQColor(text));
  pal.setColor(QPalette::Base, platform::toQColor(back));
  setPalette(pal);
}

void ListView::paintEvent(QPaintEvent* e) {
  if (picture_) {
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
    QPainter p(viewport());
    p.drawPixmap(viewport()->width() - pic.width() - 16, viewport()->height() - pic.height() - 12,
                 pic);
  }
  QTreeWidget::paintEvent(e);
}

void ListView::drawRow(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
  QTreeWidget::drawRow(p, o, i);
  if (!grid_) return;
  p->save();
  p->setPen(QColor(0xd0, 0xd0, 0xd0));
  const QRect r = o.rect;
  p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  for (int c = 0; c < header()->count(); ++c) {
    const int x = header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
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

QString tr8(const char* s) { return QString::fromUtf8(s); }

// A menu item or toolbar button and the procedure it needs to be live.
const QHash<QString, QString>& requirements() {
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

}  // namespace

// The tree's branches as the classic tree control draws them: dotted lines
// joining each node to its parent and its siblings, with [+]/[-] boxes; with
// the lines off, neither lines nor boxes. The rest is the program's style.
class TreeBranchStyle : public QProxyStyle {
 public:
  bool lines = true;
  void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
    if (pe != PE_IndicatorBranch) return QProxyStyle::drawPrimitive(pe, opt, p, w);
    if (lines) classic_.drawPrimitive(pe, opt, p, w);
  }

 private:
  QCommonStyle classic_;
};

namespace {

// Runs a procedure of another subsystem; with `quiet`, its errors end the
// command without a message, else they show in the usual error box.
void runCommand(const QString& name, int arg = 0, bool quiet = true, QWidget* owner = nullptr) {
  try {
    core::commands().run(name, arg);
  } catch (const data::DbError& e) {
    if (!quiet) core::errorBox(e, owner);
  } catch (const std::exception& e) {
    if (!quiet) platform::errorBox(5, QString::fromUtf8(e.what()), owner);
  }
}

const char* const kTimerWindow[6] = {nullptr,         cmd::frmEvent, cmd::frmList,
                                     cmd::frmResults, cmd::frmFind,  cmd::frmFlow};

QFont settingsFont(const QString& name, bool bold, bool italic, double size) {
  QFont f(name);
  f.setBold(bold);
  f.setItalic(italic);
  if (size > 0) f.setPointSizeF(size);
  return f;
}

layout::Box boxOf(const QWidget* w) {
  layout::Box b;
  b.left = toTwips(w->x());
  b.top = toTwips(w->y());
  b.width = toTwips(w->width());
  b.height = toTwips(w->height());
  b.visible = !w->isHidden();
  return b;
}

// A one-line caption that ends in "…" where its room ends, rather than cut
// mid-word; its text stays whole (tooltip and text()).
// Room the window manager's frame takes around the client area.
constexpr QSize kFrameAllowance(16, 40);

class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = contentsRect().adjusted(qMax(0, indent()), 0, 0, 0);
    // A title too long for its strip drops its remark in brackets first
    // (the hint below says it again), then ends in an ellipsis.
    QString full = text();
    if (fontMetrics().horizontalAdvance(full) > r.width() && full.endsWith(u')')) {
      const qsizetype open = full.lastIndexOf(QStringLiteral(" ("));
      if (open > 0) full = full.left(open);
    }
    const QString shown = fontMetrics().elidedText(full, Qt::ElideRight, r.width());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment() | Qt::TextSingleLine), shown);
    setToolTip(shown == text() ? QString() : text());
  }
};

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

const QString kCannotSave = QStringLiteral("Изменения не могут быть сохранены!");

// Why the data file cannot be written, in the user's words.
QString readOnlyReason(data::Access a, const QString& dbPath) {
  const QFileInfo fi(dbPath);
  if (a == data::Access::FileReadOnly)
    return QStringLiteral("Файл базы данных \"%1\" доступен только для чтения.")
        .arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
  return QStringLiteral("Папка \"%1\" доступна только для чтения.")
      .arg(QDir::toNativeSeparators(fi.absolutePath()));
}

// What the start-up check of the database file tells the user, and how the
// file is then opened.
struct DbCheckNotice {
  QString text;  // empty: nothing to say
  platform::Icon icon = platform::Icon::Exclamation;
  bool readOnly = false;
  QString openPath;  // the file to open
};

// The data file is held by another program's transaction: it is sound, and
// the user may wait for that program and try again. True: try again.
bool retryFileInUse(QWidget* owner) {
  return platform::msgBox(
             QStringLiteral("Файл базы данных \"%1\" сейчас используется другой программой: она "
                            "выполняет в нем изменения.\n\nЗакройте эту программу (или дождитесь, "
                            "когда она закончит работу с файлом) и нажмите \"Повторить\". "
                            "\"Отмена\" завершает работу.")
                 .arg(QString::fromUtf8(core::kDbFileName)),
             platform::Buttons::RetryCancel, platform::Icon::Exclamation, QString(),
             owner) == platform::Answer::Retry;
}

DbCheckNotice dbCheckNotice(const data::UpgradeResult& res, const QString& dbPath,
                            const QString& templatePath) {
  using R = data::UpgradeResult;
  const QString name = QString::fromUtf8(core::kDbFileName);
  DbCheckNotice n;
  n.openPath = dbPath;
  n.readOnly = res.access != data::Access::Writable;
  switch (res.outcome) {
    case R::Failed:
      n.icon = platform::Icon::Critical;
      if (!QFileInfo(dbPath).isFile()) {
        // No data file was there to leave unchanged.
        n.text = QStringLiteral("Не удалось создать файл базы данных \"%1\" из шаблона.\n\n%2 (%3)")
                     .arg(name, res.message)
                     .arg(res.code);
        if (n.readOnly) {
          // The folder cannot take the file: run on the empty template,
          // which nothing writes to.
          n.text += QStringLiteral("\n\nОткрыта пустая база данных. ") + kCannotSave;
          n.openPath = templatePath;
        }
      } else {
        n.text = QStringLiteral(
                     "Не удалось обновить файл базы данных \"%1\".\n\n%2 (%3)\n\n"
                     "Файл базы данных оставлен без изменений.")
                     .arg(name, res.message)
                     .arg(res.code);
        if (n.readOnly) n.text += QLatin1Char(' ') + kCannotSave;
      }
      break;
    case R::KeptReadOnly:
      n.text = QStringLiteral(
                   "Файл базы данных \"%1\" не обновлен: %2\n\n"
                   "Файл открыт в прежнем виде только для чтения. %3")
                   .arg(name, readOnlyReason(res.access, dbPath), kCannotSave);
      break;
    case R::Damaged:
      n.icon = platform::Icon::Critical;
      n.readOnly = true;
      n.text =
          QStringLiteral(
              "Работа с файлом базы данных \"%1\" была прервана, и проверка нашла в нем "
              "ошибки:\n\n%2\n\n")
              .arg(QDir::toNativeSeparators(QFileInfo(dbPath).absoluteFilePath()), res.message);
      if (!res.backupPath.isEmpty())
        n.text +=
            QStringLiteral("Закройте программу и замените файл \"%1\" его резервной копией \"%2\".")
                .arg(name, QDir::toNativeSeparators(res.backupPath));
      else
        n.text += QStringLiteral(
            "Резервной копии файла нет. Закройте программу и сохраните копию файла, "
            "прежде чем восстанавливать его.");
      n.text += QStringLiteral("\n\nФайл открыт только для чтения. ") + kCannotSave;
      break;
    default:
      if (n.readOnly)
        n.text = readOnlyReason(res.access, dbPath) + QStringLiteral("\n\n") + kCannotSave;
      break;
  }
  return n;
}

}  // namespace

// ---------------------------------------------------------------- frmMain

frmMain::frmMain(const QStringList& args) : args_(args) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("TarvexOrganizer 25 v "));
  setWindowIcon(icons::toolbarPicture(11));
  for (int i = 1; i <= 5; ++i) {
    timers_[size_t(i)].setObjectName(QStringLiteral("Timer%1").arg(i));
    timers_[size_t(i)].setInterval(1);
    connect(&timers_[size_t(i)], &QTimer::timeout, this, [this, i] { timerTick(i); });
  }
  createMenus();
  createToolbar();
  createControls();
  core::setMain(this);
  core::commands().set(cmd::frmMain_mnuBeep_Click, [this] { mnuBeep_Click(); });
  core::commands().set(cmd::frmMain_mnuNewEvent_Click, [this] { NewEvent(); });
  core::commands().set(cmd::frmMain_mnuSetCol_Click, [this] { mnuSetCol_Click(); });
  core::commands().setChangeListener([this] { updateCommandStates(); });
  qApp->installEventFilter(this);
  updateCommandStates();
}

frmMain::~frmMain() {
  qApp->removeEventFilter(this);
  core::commands().setChangeListener({});
  core::commands().remove(cmd::frmMain_mnuBeep_Click);
  core::commands().remove(cmd::frmMain_mnuNewEvent_Click);
  core::commands().remove(cmd::frmMain_mnuSetCol_Click);
  if (core::mainWindow() == this) core::setMain(nullptr);
}

void frmMain::addMenuItem(QMenu* m, const char* name, const char* caption) {
  QAction* a = m->addAction(tr8(caption));
  a->setObjectName(tr8(name));
  actions_.insert(a->objectName(), a);
  connect(a, &QAction::triggered, this, [this, n = a->objectName()] { runMenuItem(n); });
}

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
    actions_.insert(tr8(m.name), menu->menuAction());
    for (const MenuDef& d : m.items) {
      if (d.name)
        addMenuItem(menu, d.name, d.caption);
      else
        menu->addSeparator();
    }
  }
  action(QStringLiteral("mnuCheckUpdates"))->setEnabled(false);
  action(QStringLiteral("mnuPassword"))->setCheckable(true);
  // Shown by the camera window's subsystem when it is part of the build.
  action(QStringLiteral("mnuWebCam"))->setVisible(false);
}

void frmMain::createToolbar() {
  tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
  tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
  tbToolBar->setMovable(false);
  tbToolBar->setFloatable(false);
  tbToolBar->setIconSize(QSize(32, 32));
  tbToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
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
      continue;
    }
    if (key == QLatin1String("Start")) a->setCheckable(true);
    if (key == QLatin1String("tlbDoc")) {
      tlbDocMenu_ = new QMenu(this);
      tlbDocMenu_->setObjectName(QStringLiteral("tlbDocMenu"));
      const std::pair<const char*, const char*> items[] = {
          {"tlbInfo", "Общая информация"},          {"tlbProg", "Программа соревнований"},
          {"tlbListOfGirls", "Список участников"},  {"tlbDoc_St", "Стартовый протокол"},
          {"tlbJudges", "Судейская бригада"},       {"tlbDoc_Itog", "Итоговый протокол"},
          {"tlbBankSec", "Бланки секретаря"},
          {"tlbBankE_ind", "Бланки судей E индивидуальные"},
          {"tlbBankE_gr", "Бланки судей E групповые"},
          {"tlbBankD", "Бланки судей и секретарей"}};
      for (auto [k, t] : items) {
        QAction* d = tlbDocMenu_->addAction(tr8(t));
        d->setObjectName(QString::fromLatin1(k));
        actions_.insert(d->objectName(), d);
        connect(d, &QAction::triggered, this,
                [this, n = d->objectName()] { tbToolBar_ButtonMenuClick(n); });
      }
      a->setMenu(tlbDocMenu_);
      if (auto* tb = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(a)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);
    }
    connect(a, &QAction::triggered, this, [this, key] { tbToolBar_ButtonClick(key); });
    tbToolBar->addSeparator();
  }
  action(QStringLiteral("tlbUpdate"))->setEnabled(false);

  // The two buttons that move a participant within its flow stand on the
  // toolbar's right end, placed by the layout; the toolbar's own buttons keep
  // clear of them.
  // A margin, not a spacer: a spacer goes into the overflow menu on a narrow
  // window and the buttons would then stand over the last toolbar buttons.
  tbToolBar->layout()->setContentsMargins(0, 0, twips(1455), 0);
  auto* up = new QToolButton(tbToolBar);
  auto* down = new QToolButton(tbToolBar);
  up->setObjectName(QStringLiteral("Command4(1)"));
  down->setObjectName(QStringLiteral("Command4(0)"));
  up->setText(QStringLiteral("сдвиг вверх"));
  down->setText(QStringLiteral("сдвиг вниз"));
  up->setToolTip(QStringLiteral("Переместить спортсмена вверх в потоке"));
  down->setToolTip(QStringLiteral("Переместить спортсмена вниз в потоке"));
  // The design's narrow 8-point face, so both captions fit their buttons.
  QFont small(QStringLiteral("MS Sans Serif"));
  small.setPointSizeF(8);
  for (QToolButton* b : {up, down}) {
    b->setFont(small);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 2px; }"));
    // As wide as the caption needs, within the room kept free at the toolbar's end.
    const int need = QFontMetrics(small).horizontalAdvance(b->text()) + 12;
    b->setFixedSize(qBound(twips(1200), need, twips(1455 - kFrameExtraWidth)), 26);
    controls_.insert(b->objectName(), b);
  }
  up->move(0, 4);
  down->move(0, 34);
  connect(up, &QToolButton::clicked, this, [] { runCommand(cmd::Command4_Click, 1); });
  connect(down, &QToolButton::clicked, this, [] { runCommand(cmd::Command4_Click, 0); });
}

void frmMain::createControls() {
  form_ = new QFrame(this);
  form_->setObjectName(QStringLiteral("frmMainClient"));
  setCentralWidget(form_);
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
    c->setGeometry(twips(4020) + h + 2, 1, twips(6195) - twips(4020) - h - 2, h);
    connect(b, &QToolButton::clicked, this, [] { runCommand(cmd::Command2_Click); });
    for (QWidget* w : std::initializer_list<QWidget*>{l, t, b, c}) reg(w);
  }

  tvTreeView = new QTreeWidget(form_);
  tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
  tvTreeView->setHeaderHidden(true);
  tvTreeView->setColumnCount(1);
  tvTreeView->setGeometry(0, twips(kTitleStripHeight), twips(5000), 400);
  reg(tvTreeView);
  connect(tvTreeView, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!core::state().NodeClickLock) tvTreeView_NodeClick();
  });
  // A click on the node already selected changes no selection, yet the list
  // may show another node (a right-click fills it without a node click).
  connect(tvTreeView, &QTreeWidget::itemClicked, this, [this] {
    if (nodeClicksAtPress_ == nodeClicks_ && !core::state().NodeClickLock) tvTreeView_NodeClick();
    nodeClicksAtPress_ = -1;
  });

  imgSplitter = new Grip(this, form_, false);
  imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
  imgSplitter->setGeometry(twips(5000), twips(kTitleStripHeight), twips(150), 400);
  reg(imgSplitter);
  picSplitter = new QFrame(form_);
  picSplitter->setObjectName(QStringLiteral("picSplitter"));
  picSplitterV = new QFrame(form_);
  picSplitterV->setObjectName(QStringLiteral("picSplitterV"));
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
  lvListView->setUniformRowHeights(true);
  lvListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvListView->setIconSize(QSize(16, 16));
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
  Picture1->hide();
  reg(Picture1);
  {
    auto* combo = new QComboBox(Picture1);
    combo->setObjectName(QStringLiteral("ImageCombo1"));
    combo->setIconSize(QSize(16, 16));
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
    auto* ph = new QFrame(form_);
    ph->setObjectName(tr8(name));
    ph->setAutoFillBackground(true);
    ph->setFrameShape(QFrame::StyledPanel);
    QPalette pal = ph->palette();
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
  picSplitter->raise();
  picSplitterV->raise();

  auto* sb = new QStatusBar(this);
  sb->setObjectName(QStringLiteral("sbStatusBar"));
  setStatusBar(sb);
  // A long name gives way to the version, not the other way round.
  statusDb_ = new ElidedLabel(sb);
  statusDb_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusDb_->setObjectName(QStringLiteral("sbDatabase"));
  sb->addWidget(statusDb_, 1);
  auto* ver = new QLabel(QStringLiteral("Версия ") + QString::fromLatin1(core::kAppVersion), sb);
  sb->addPermanentWidget(ver);
}

QAction* frmMain::action(const QString& name) { return actions_.value(name); }

QWidget* frmMain::control(const QString& name) const {
  if (QWidget* w = controls_.value(name)) return w;
  return Picture1 ? Picture1->findChild<QWidget*>(name) : nullptr;
}

bool frmMain::treeHasNodes() const { return tvTreeView->topLevelItemCount() > 0; }

void frmMain::updateCommandStates() {
  const auto& req = requirements();
  for (auto i = req.cbegin(); i != req.cend(); ++i) {
    if (QAction* a = actions_.value(i.key())) {
      const bool live = core::commands().has(i.value());
      if (i.key() == QLatin1String("mnuWebCam"))
        a->setVisible(live);
      else
        a->setEnabled(live);
    }
  }
  bool anyDoc = core::commands().has(cmd::frmAllDoc);
  for (QAction* d : tlbDocMenu_->actions()) anyDoc = anyDoc || d->isEnabled();
  action(QStringLiteral("tlbDoc"))->setEnabled(anyDoc);
  action(QStringLiteral("mnuVideo"))->setEnabled(!readOr(VideoUrl).isEmpty());
  action(QStringLiteral("mnuSite"))->setEnabled(!readOr(SiteUrl).isEmpty());
  action(QStringLiteral("mnuFIGdoc"))->setEnabled(!readOr(RulesUrl).isEmpty());
  action(QStringLiteral("mnuCheckUpdates"))->setEnabled(updatesAvailable_);
  action(QStringLiteral("tlbUpdate"))->setEnabled(updatesAvailable_);
  for (const auto& [name, id] : {std::pair{"Command4(0)", cmd::Command4_Click},
                                 std::pair{"Command4(1)", cmd::Command4_Click},
                                 std::pair{"Command2", cmd::Command2_Click}}) {
    if (QWidget* w = control(QString::fromLatin1(name)))
      w->setEnabled(core::commands().has(QString::fromLatin1(id)));
  }
}

void frmMain::SetUpdatesAvailable(bool available) {
  updatesAvailable_ = available;
  const QString caption =
      available ? QStringLiteral("Есть обновления") : QStringLiteral("Обновлений нет");
  for (const char* n : {"mnuCheckUpdates", "tlbUpdate"}) {
    action(QString::fromLatin1(n))->setText(caption);
    action(QString::fromLatin1(n))->setEnabled(available);
  }
}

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

void frmMain::applyTreeStyle() {
  const auto& st = core::state();
  // lin: lines and expand buttons; the line style adds them at the root.
  const bool lines = st.lin == 1;
  tvTreeView->setRootIsDecorated(lines && treeLnStyle_ == 1);
  if (!branchStyle_) {
    branchStyle_ = new TreeBranchStyle();
    branchStyle_->setParent(tvTreeView);
    tvTreeView->setStyle(branchStyle_);
  }
  branchStyle_->lines = lines;
  tvTreeView->viewport()->update();
  const int side = st.iml == 0 ? 32 : 16;
  tvTreeView->setIconSize(st.iml == 2 ? QSize(0, 0) : QSize(side, side));
}

// ---------------------------------------------------------------- load

void frmMain::Form_Load() {
  auto& st = core::state();
  auto& av = core::app();
  av.AppVersion = QString::fromLatin1(core::kAppVersion);
  st.FormLoading = true;
  st.NodeClickLock = true;
  st.UnloadAll = false;

  // Runs one step under its marker; false (after the error box) on failure.
  auto step = [&](const char* marker, const std::function<void()>& fn) {
    st.LoadStep = QString::fromLatin1(marker);
    try {
      fn();
      return !startCancelled_;
    } catch (const data::DbError& e) {
      platform::msgBox(
          QStringLiteral("Error %1 %2. String: %3").arg(e.code()).arg(e.message(), st.LoadStep),
          platform::Buttons::Ok, platform::Icon::None, QString(), this);
    } catch (const std::exception& e) {
      platform::msgBox(
          QStringLiteral("Error 5 %1. String: %2").arg(QString::fromUtf8(e.what()), st.LoadStep),
          platform::Buttons::Ok, platform::Icon::None, QString(), this);
    }
    return false;
  };

  // A failed step must not leave the layout and the node click switched off.
  struct Release {
    ~Release() {
      core::state().FormLoading = false;
      core::state().NodeClickLock = false;
    }
  } release;

  DbCheckNotice dbNotice;
  const bool ok =
      step("1",
           [&] {
             action(QStringLiteral("mnuPassword"))
                 ->setChecked(loginRequired(readOr(keys::WinState)));
             st.DBUpgraded = false;
             if (av.DBPath.isEmpty()) av.DBPath = core::defaultDbPath();
             data::UpgradeRequest r;
             r.dataPath = av.DBPath;
             const QString dataFolder = QFileInfo(av.DBPath).absolutePath();
             const QString besideData =
                 QDir(dataFolder).filePath(QString::fromUtf8(core::kTemplateFileName));
             const bool ownFolder = QDir(dataFolder) == QDir(platform::programDir());
             if (!ownFolder && QFileInfo(besideData).isFile()) {
               // A template put beside the data file: carry the data into it.
               r.templatePath = besideData;
               r.removeTemplate = true;
               r.onlyWhenOlder = false;
             } else {
               // The shipped template stays; it upgrades only an older file.
               r.templatePath = core::templatePath();
               r.removeTemplate = false;
               r.onlyWhenOlder = true;
             }
             data::UpgradeResult res = data::checkBases(r);
             while (res.outcome == data::UpgradeResult::InUse) {
               if (!retryFileInUse(this)) {
                 startCancelled_ = true;
                 return;
               }
               res = data::checkBases(r);
             }
             if (res.outcome == data::UpgradeResult::Upgraded) st.DBUpgraded = true;
             dbNotice = dbCheckNotice(res, av.DBPath, r.templatePath);
             if (dbNotice.openPath != av.DBPath) av.DBPath = dbNotice.openPath;
             if (!dbNotice.text.isEmpty())
               platform::msgBox(dbNotice.text, platform::Buttons::Ok, dbNotice.icon, QString(),
                                this);
           }) &&
      step("5",
           [&] {
             setWindowTitle(QStringLiteral("TarvexOrganizer 25 v ") + av.AppVersion);
             QDir().mkpath(platform::dataFile(QString::fromUtf8(core::kDocumentsFolderName)));
           }) &&
      step("6",
           [&] {
             // Position and size; a position off every screen comes back onto the primary one.
             const int l = twips(readOr(keys::MainLeft)), t = twips(readOr(keys::MainTop));
             int w = qMax(1, twips(readOr(keys::MainWidth))),
                 h = qMax(1, twips(readOr(keys::MainHeight)));
             // The first start's size (taller than a 1366x768 screen) is
             // never larger than the screen, its frame included; a size the
             // user left stays as it was.
             const bool firstStart = !platform::settings::contains(keys::MainWidth.name) &&
                                     !platform::settings::contains(keys::MainHeight.name);
             QRect fitIn;
             if (QScreen* s = !firstStart ? nullptr
                              : QGuiApplication::screenAt(QPoint(l, t))
                                  ? QGuiApplication::screenAt(QPoint(l, t))
                                  : QGuiApplication::primaryScreen()) {
               fitIn = s->availableGeometry();
               w = qMin(w, qMax(1, fitIn.width() - kFrameAllowance.width()));
               h = qMin(h, qMax(1, fitIn.height() - kFrameAllowance.height()));
             }
             resize(w, h);
             // Lay the frame out now: the load's steps work on the real sizes.
             layout()->invalidate();
             layout()->activate();
             QPoint at(l, t);
             bool onScreen = false;
             for (QScreen* s : QGuiApplication::screens())
               onScreen = onScreen ||
                          s->availableGeometry().intersects(QRect(at, QSize(qMin(w, 200), 40)));
             if (!onScreen && QGuiApplication::primaryScreen())
               at =
                   QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(40, 40);
             // The first start's window, frame and status bar, wholly on the screen.
             if (fitIn.isValid()) {
               at.setX(qMax(fitIn.left(), qMin(at.x(), fitIn.right() + 1 - w -
                                                          kFrameAllowance.width())));
               at.setY(qMax(fitIn.top(), qMin(at.y(), fitIn.bottom() + 1 - h -
                                                          kFrameAllowance.height())));
             }
             move(at);
           }) &&
      step("10",
           [&] { imgSplitter->move(twips(readOr(keys::imgSplitterLeft)), imgSplitter->y()); }) &&
      step("11",
           [&] {
             st.iml = readOr(keys::TreeIml);
             st.lin = readOr(keys::TreeLin);
             av.DocLanguage = readOr(keys::DocLang);
           }) &&
      step("14",
           [&] {
             tvTreeView->setFont(
                 settingsFont(readOr(keys::TreeFontName), readOr(keys::TreeFontBold),
                              readOr(keys::TreeFontItalic), readOr(keys::TreeFontSize)));
           }) &&
      step("18",
           [&] {
             lvListView->setFont(
                 settingsFont(readOr(keys::ListFontName), readOr(keys::ListFontBold),
                              readOr(keys::ListFontItalic), readOr(keys::ListFontSize)));
           }) &&
      step("22",
           [&] {
             lvListView->setColors(readOr(keys::ListFontColor), readOr(keys::ListBackColor));
             lvListView->setGridLines(readOr(keys::ListGreedLines));
           }) &&
      step(
          "25",
          [&] { action(QStringLiteral("CheckTime"))->setChecked(readOr(keys::TimeCheck) == 1); }) &&
      step("26", [&] { setToolbarStyle(readOr(keys::tlbStyle)); }) &&
      step("27",
           [&] {
             // A host loaded later takes the setting as it loads.
             if (core::PopupHost* host = core::loadedPopupHost())
               if (QAction* beep = host->item(QStringLiteral("mnuBeep")))
                 beep->setChecked(readOr(keys::doBeep));
             st.Prog = readOr(keys::Prog);
             st.TimeCheck = true;
             for (;;) {
               try {
                 core::setDb(data::Database::open(
                     av.DBPath, dbNotice.readOnly ? data::Database::Mode::ReadOnly
                                                  : data::Database::Mode::ReadWrite));
                 break;
               } catch (const data::DbError& e) {
                 if (!data::isInUse(e.code())) throw;
                 if (!retryFileInUse(this)) {
                   startCancelled_ = true;
                   return;
                 }
               }
             }
             // A file SQLite could open only for reading (a read-only mount,
             // say) is said now, not at the first change.
             if (!dbNotice.readOnly && core::db().readOnly())
               platform::msgBox(readOnlyReason(data::Access::FileReadOnly, av.DBPath) +
                                    QStringLiteral("\n\n") + kCannotSave,
                                platform::Buttons::Ok, platform::Icon::Exclamation, QString(),
                                this);
             statusDb_->setText(QStringLiteral("База данных: ") +
                                QDir::toNativeSeparators(av.DBPath));
             st.lvPic = readOr(keys::lvPic);
             lvListView->setBackgroundPicture(st.lvPic == 1);
           }) &&
      step("270", [&] { applyTreeStyle(); }) &&
      step("271",
           [&] {
             st.tvForeColor = readOr(keys::tvForeColor);
             QPalette pal = tvTreeView->palette();
             pal.setColor(QPalette::Text, platform::toQColor(st.tvForeColor));
             tvTreeView->setPalette(pal);
             BuildTree();
           }) &&
      step("272", [&] { BuildList(); }) &&
      step("306",
           [&] {
             // The same order as every later rebuild.
             core::commands().run(cmd::SortTree);
             auto* combo = Picture1->findChild<QComboBox*>(QStringLiteral("ImageCombo1"));
             const std::tuple<const char*, const char*, int> items[] = {
                 {"B", "Б.П.", 1},   {"C", "Скакалка", 2}, {"D", "Обруч", 3},    {"E", "Мяч", 4},
                 {"F", "Булавы", 5}, {"G", "Лента", 6},    {"H", "3+2 (гр.)", 9}};
             for (auto [key, text, pic] : items)
               combo->addItem(icons::apparatusComboPicture(pic), tr8(text),
                              QString::fromLatin1(key));
           }) &&
      step("307",
           [&] {
             if (st.DBUpgraded) renumberAfterUpgrade();
           }) &&
      // The captions were read by the build just now: only the entries are counted.
      step("310", [&] { core::commands().run(cmd::CalcGirlsFromTags); }) &&
      step("311",
           [&] {
             if (treeHasNodes()) tvTreeView->setCurrentItem(tvTreeView->topLevelItem(0));
           }) &&
      step("312",
           [&] {
             Picture1->setEnabled(false);
             FillFindCombo();
             QCoreApplication::processEvents();
           }) &&
      step("28", [&] {
        setTreeLineStyle(readOr(keys::TreeLnStyle));
        for (int i = 1; i <= 5; ++i) timers_[size_t(i)].stop();
        if (args_.size() == 1 && args_.front() == QLatin1String("U")) {
          platform::msgBox(updatedMessage(av.AppVersion, readOr(SiteUrl)), platform::Buttons::Ok,
                           platform::Icon::Information, QString(), this);
          // The updater may still be running or already gone: either way it
          // is no reason to stop the start.
          for (const QString& dir : {platform::programDir(), platform::dataDir()})
            QFile::remove(QDir(dir).filePath(QString::fromLatin1(update::kUpdaterFileName)));
          update::removeDownloadFolders(platform::dataDir());
        }
        for (int i = 0; i < 6; ++i) {
          for (const char* n : {"Picture11", "Label10"})
            if (QWidget* w = control(layout::item(n, i)))
              w->setToolTip(QStringLiteral("Правая кнопка - настройка видов"));
        }
        LoadPic_mnu();
        // Dock the score panel at the bottom of the tree pane, the grip just above it.
        const double treeTop = toTwips(tvTreeView->y()), treeH = toTwips(tvTreeView->height());
        Picture1->setGeometry(Picture1->x(), twips(treeTop + treeH - 3775), Picture1->width(),
                              twips(3775));
        const double p1Top = toTwips(Picture1->y());
        for (const char* n :
             {"Picture20", "Picture27", "Picture32", "Picture33", "Picture37", "Picture38"})
          if (QWidget* w = control(QString::fromLatin1(n))) w->move(w->x(), twips(p1Top + 1530));
        imgSplitterV->move(imgSplitterV->x(), twips(p1Top - 100));
        SizeControlsV(p1Top - 100);
        difControl_ = readOr(keys::DifControl);
        if (auto* c2 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check2"))))
          c2->setChecked(difControl_ == 1);
        runCommand(cmd::HookMouseWheel);
        runCommand(cmd::CheckUPD);
        st.FormLoading = false;
        st.NodeClickLock = false;
        tvTreeView_NodeClick();
      });
  (void)ok;
}

void frmMain::renumberAfterUpgrade() {
  // Each group once: renumber its start numbers, then fold its branch.
  QTreeWidgetItem* lastGroup = nullptr;
  QTreeWidgetItemIterator it(tvTreeView);
  std::vector<QTreeWidgetItem*> flows;
  for (; *it; ++it) {
    const QString key = (*it)->data(0, core::kNodeKeyRole).toString();
    if (key.endsWith(QLatin1Char('S'))) flows.push_back(*it);
  }
  for (QTreeWidgetItem* flow : flows) {
    if (flow->parent() == lastGroup) continue;
    lastGroup = flow->parent();
    tvTreeView->setCurrentItem(flow);
    core::state().LoadStep = QStringLiteral("308");
    core::commands().run(cmd::CalcNumbersFlowChange);
    core::state().LoadStep = QStringLiteral("309");
    for (QTreeWidgetItem* n = flow; n; n = n->parent()) n->setExpanded(false);
  }
}

void frmMain::LoadPic_mnu() {
  // Picture numbers of the main menu's items; the six document items share one.
  const std::pair<const char*, int> pics[] = {
      {"mnuFileNew", 0},     {"mnuFileLoad", 1},    {"mnuFileExcel", 3},
      {"mnuFileClose", 4},   {"mnuFileResults", 2}, {"mnuExtFind", 6},
      {"mnuMedal", 22},      {"mnuRegions", 23},    {"mnuResTable", 24},
      {"mnuInfo", 5},        {"mnuProg", 5},        {"mnuListOfGirls", 5},
      {"mnuStProt", 5},      {"mnuJudges", 5},      {"mnuJudgesList", 5},  {"mnuSvod", 5},
      {"mnuDblank_new", 21}, {"mnuScreen", 7},      {"mnuCalc", 18},
      {"mnuCalendar", 19},   {"mnuWebCam", 25},     {"mnuCheckUpdates", 8},
      {"mnuUnloadEvent", 9}, {"mnuLoadEvent", 10},  {"mnuPassword", 11},
      {"mnuHelpFilePDF", 5}, {"mnuNetManual", 5},   {"mnuHelpFilePDF_FIN", 5},
      {"mnuVideo", 13},      {"mnuAdvice", 20},     {"mnuSite", 14},
      {"mnuFIGdoc", 15},     {"mnuRules", 12},      {"mnuAbout", 16},
      {"mnuProgFolder", 17}};
  for (auto [name, n] : pics)
    if (QAction* a = action(QString::fromLatin1(name))) a->setIcon(icons::menuPicture(n));
}

// ---------------------------------------------------------------- hooks the tree fills in

void frmMain::tvTreeView_NodeClick() {
  if (core::state().NodeClickLock || !treeHasNodes()) return;
  ++nodeClicks_;
  runCommand(cmd::tvTreeView_NodeClick, 0, false, this);
}
void frmMain::BuildTree() { core::commands().run(cmd::BuildTree); }
void frmMain::BuildList() { core::commands().run(cmd::BuildList); }
void frmMain::FillTable() { core::commands().run(cmd::FillTable); }
void frmMain::CalcGirls() { core::commands().run(cmd::CalcGirls); }
void frmMain::FillFindCombo() { core::commands().run(cmd::FillFindCombo); }
void frmMain::SetGirlToolTip() { core::commands().run(cmd::SetGirlToolTip); }

bool frmMain::SelectNode(const QString& key) {
  for (QTreeWidgetItemIterator it(tvTreeView); *it; ++it)
    if ((*it)->data(0, core::kNodeKeyRole).toString() == key) {
      tvTreeView->setCurrentItem(*it);
      return true;
    }
  return false;
}

QString frmMain::SelectedKey() const {
  const QTreeWidgetItem* it = tvTreeView->currentItem();
  return it ? it->data(0, core::kNodeKeyRole).toString() : QString();
}

// ---------------------------------------------------------------- timers

void frmMain::EnableTimer(int n) {
  if (n < 1 || n > 5) return;
  if (!timers_[size_t(n)].isActive()) timers_[size_t(n)].start();
}

bool frmMain::TimerEnabled(int n) const {
  return n >= 1 && n <= 5 && timers_[size_t(n)].isActive();
}

void frmMain::timerTick(int n) {
  // Off before the window opens: its own event loop must not fire it again.
  timers_[size_t(n)].stop();
  runCommand(QString::fromLatin1(kTimerWindow[n]), 0, false, this);
}

void frmMain::NewEvent() {
  core::state().AddEvent = true;
  EnableTimer(1);
}

// ---------------------------------------------------------------- commands

void frmMain::runMenuItem(const QString& name) {
  auto& st = core::state();
  auto quietRun = [](const char* id) { runCommand(QString::fromLatin1(id)); };
  auto loud = [this](const char* id) { runCommand(QString::fromLatin1(id), 0, false, this); };
  if (name == QLatin1String("mnuFileNew")) {
    NewEvent();
  } else if (name == QLatin1String("mnuFileLoad")) {
    st.ChangeFlow = false;
    loud(cmd::LoadGirls);
  } else if (name == QLatin1String("mnuFileExcel")) {
    loud(cmd::toExcel);
  } else if (name == QLatin1String("mnuFileClose")) {
    st.UnloadAll = true;
    close();
  } else if (name == QLatin1String("mnuFileResults")) {
    if (treeHasNodes()) EnableTimer(3);
  } else if (name == QLatin1String("mnuExtFind")) {
    if (treeHasNodes()) {
      st.CallFrom = core::kCallFromMain;
      EnableTimer(4);
    }
  } else if (name == QLatin1String("mnuMedal")) {
    if (treeHasNodes()) loud(cmd::frmMedals);
  } else if (name == QLatin1String("mnuRegions")) {
    if (treeHasNodes()) loud(cmd::frmRegions);
  } else if (name == QLatin1String("mnuResTable")) {
    loud(cmd::frmResTable);
  } else if (name == QLatin1String("mnuInfo")) {
    quietRun(cmd::EventInfo);
  } else if (name == QLatin1String("mnuProg")) {
    quietRun(cmd::EventProg);
  } else if (name == QLatin1String("mnuListOfGirls")) {
    quietRun(cmd::ListOfGirls);
  } else if (name == QLatin1String("mnuStProt")) {
    quietRun(cmd::StartProt);
  } else if (name == QLatin1String("mnuJudges")) {
    quietRun(cmd::JudgesTeam);
  } else if (name == QLatin1String("mnuJudgesList")) {
    quietRun(cmd::JudgesTeam_);
  } else if (name == QLatin1String("mnuSvod")) {
    quietRun(cmd::SvodProt);
  } else if (name == QLatin1String("mnuDblank_new")) {
    loud(cmd::frmDblank);
  } else if (name == QLatin1String("mnuScreen")) {
    loud(cmd::frmScreen);
  } else if (name == QLatin1String("mnuCalc")) {
    QString calc;
    for (const char* c :
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
      if (calc.isEmpty()) calc = QStandardPaths::findExecutable(QString::fromLatin1(c));
    if (calc.isEmpty() || !platform::startProgram(calc, {}))
      platform::msgBox(QStringLiteral("Не удалось запустить калькулятор."), platform::Buttons::Ok,
                       platform::Icon::Exclamation, QString(), this);
  } else if (name == QLatin1String("mnuCalendar")) {
    loud(cmd::frmCalendar);
  } else if (name == QLatin1String("mnuWebCam")) {
    loud(cmd::mnuWebCam_Click);
  } else if (name == QLatin1String("mnuCheckUpdates")) {
    mnuCheckUpdates_Click();
  } else if (name == QLatin1String("mnuUnloadEvent")) {
    loud(cmd::frmEventUnload);
  } else if (name == QLatin1String("mnuLoadEvent")) {
    loud(cmd::frmEventLoad);
  } else if (name == QLatin1String("mnuPassword")) {
    loud(cmd::mnuPassword_Click);
  } else if (name == QLatin1String("mnuHelpFilePDF")) {
    loud(cmd::mnuHelpFilePDF_Click);
  } else if (name == QLatin1String("mnuNetManual")) {
    loud(cmd::mnuNetManual_Click);
  } else if (name == QLatin1String("mnuHelpFilePDF_FIN")) {
    loud(cmd::mnuHelpFilePDF_FIN_Click);
  } else if (name == QLatin1String("mnuVideo")) {
    platform::shellOpen(readOr(VideoUrl));
  } else if (name == QLatin1String("mnuAdvice")) {
    // 1: opened from the menu, with the caption "Полезные советы".
    runCommand(cmd::frmAdvice, 1, false, this);
  } else if (name == QLatin1String("mnuSite")) {
    platform::shellOpen(readOr(SiteUrl));
  } else if (name == QLatin1String("mnuFIGdoc")) {
    platform::shellOpen(readOr(RulesUrl));
  } else if (name == QLatin1String("mnuRules")) {
    loud(cmd::frmHelpRes);
  } else if (name == QLatin1String("mnuAbout")) {
    loud(cmd::frmAbout);
  } else if (name == QLatin1String("mnuProgFolder")) {
    // The working folder: where the database and the documents are.
    platform::shellOpen(platform::dataDir());
  }
}

void frmMain::mnuCheckUpdates_Click() { runCommand(cmd::frmCheckUpdates); }

void frmMain::mnuSetCol_Click() { runCommand(cmd::frmSetColumns, 0, false, this); }

void frmMain::mnuBeep_Click() {
  core::PopupHost* host = core::popupHost();
  QAction* beep = host ? host->item(QStringLiteral("mnuBeep")) : nullptr;
  if (!beep) return;
  // The item is checkable, so choosing it has flipped the mark already.
  keys::write(keys::doBeep, beep->isChecked());
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  auto& st = core::state();
  try {
    if (key == QLatin1String("New")) {
      NewEvent();
    } else if (key == QLatin1String("Load")) {
      st.ChangeFlow = false;
      runCommand(cmd::LoadGirls);
    } else if (key == QLatin1String("Start")) {
      if (!treeHasNodes()) return;
      QAction* start = action(QStringLiteral("Start"));
      start->setIcon(icons::toolbarPicture(start->isChecked() ? 12 : 11));
      if (!start->isChecked()) FlatScrollBar1->hide();
      runCommand(cmd::StartEvent);
    } else if (key == QLatin1String("tlbDoc")) {
      if (treeHasNodes()) runCommand(cmd::frmAllDoc);
    } else if (key == QLatin1String("tlbResults")) {
      if (treeHasNodes()) EnableTimer(3);
    } else if (key == QLatin1String("tlbExcel")) {
      runCommand(cmd::toExcel);
    } else if (key == QLatin1String("tlbExtFind")) {
      if (treeHasNodes()) {
        st.CallFrom = core::kCallFromMain;
        EnableTimer(4);
      }
    } else if (key == QLatin1String("mnuView")) {
      runCommand(cmd::frmScreen);
    } else if (key == QLatin1String("tlbUpdate")) {
      mnuCheckUpdates_Click();
    }
  } catch (...) {
    // A toolbar command reports its own failures; the toolbar stays usable.
  }
}

void frmMain::tbToolBar_ButtonMenuClick(const QString& itemKey) {
  static const QHash<QString, QString> calls = {
      {"tlbInfo", cmd::EventInfo},          {"tlbProg", cmd::EventProg},
      {"tlbListOfGirls", cmd::ListOfGirls}, {"tlbDoc_St", cmd::StartProt},
      {"tlbJudges", cmd::JudgesTeam},       {"tlbDoc_Itog", cmd::SvodProt},
      {"tlbBankD", cmd::frmDblank},
      {"tlbBankSec", cmd::mnuBankSec_Click},
      {"tlbBankE_ind", cmd::mnuBlancE_IND_Click},
      {"tlbBankE_gr", cmd::mnuBlancE_GR_Click}};
  const auto it = calls.find(itemKey);
  if (it != calls.end()) runCommand(it.value());
}

bool frmMain::StartPressed() const {
  return const_cast<frmMain*>(this)->action(QStringLiteral("Start"))->isChecked();
}

void frmMain::ShellOpen(const QString& fileOrUrl) { platform::shellOpen(fileOrUrl); }

void frmMain::PlayBeep() {
  const QString file = platform::programFile(QStringLiteral("Beep.wav"));
  if (!QFileInfo(file).isFile()) {
    QApplication::beep();
    return;
  }
  if (!beep_) {
    beep_ = new QSoundEffect(this);
    beep_->setSource(QUrl::fromLocalFile(file));
  }
  beep_->play();
}

// ---------------------------------------------------------------- layout

double frmMain::layoutWindowWidth() const { return toTwips(form_->width()) + kFrameExtraWidth; }
double frmMain::layoutWindowHeight() const { return toTwips(form_->height()) + kFrameExtraHeight; }

layout::Env frmMain::layoutEnv() const {
  const auto& st = core::state();
  layout::Env e;
  e.windowWidth = layoutWindowWidth();
  e.windowHeight = layoutWindowHeight();
  e.clientHeight = isMinimized() ? 0 : toTwips(form_->height());
  e.formLoading = st.FormLoading;
  e.panelShown = st.PanelShown;
  e.discipline = st.discipline;
  if (auto* c1 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check1"))))
    e.check1 = c1->isChecked();
  if (auto* combo = qobject_cast<QComboBox*>(control(QStringLiteral("ImageCombo1"))))
    e.imageCombo1Index = combo->currentIndex() + 1;
  if (QWidget* m = control(QStringLiteral("Picture11(0)"))) {
    const QVariant code = m->property("code");
    if (code.isValid()) e.firstMarkerCode = code.toInt();
  }
  e.callOut = [](const QString& name, int arg) { runCommand(name, arg); };
  return e;
}

void frmMain::applyLayout(const std::function<void(layout::Form&, const layout::Env&)>& run) {
  layout::Form f;
  std::vector<std::pair<QString, QWidget*>> ws;
  for (auto i = controls_.cbegin(); i != controls_.cend(); ++i) ws.emplace_back(i.key(), i.value());
  for (QWidget* w : Picture1->findChildren<QWidget*>())
    if (!w->objectName().isEmpty() && !controls_.contains(w->objectName()))
      ws.emplace_back(w->objectName(), w);
  for (const auto& [name, w] : ws) {
    layout::Box b = boxOf(w);
    b.tip = w->toolTip();
    if (auto* sb = qobject_cast<QScrollBar*>(w)) {
      b.value = sb->value();
      b.max = sb->maximum();
      b.smallChange = sb->singleStep();
      b.largeChange = sb->pageStep();
    }
    f.add(name, b);
  }
  // The procedures the layout calls out to run once its geometry is on the
  // widgets: they see what it laid out, and what they lay out stays.
  std::vector<std::pair<QString, int>> calls;
  layout::Env env = layoutEnv();
  env.callOut = [&calls](const QString& name, int arg) { calls.emplace_back(name, arg); };
  run(f, env);
  for (const auto& [name, w] : ws) {
    const layout::Box* b = f.get(name);
    const QRect r(twips(b->left), twips(b->top), twips(b->width), twips(b->height));
    if (r != w->geometry()) w->setGeometry(r);
    if (b->visible == w->isHidden()) w->setVisible(b->visible);
    if (b->tip != w->toolTip()) w->setToolTip(b->tip);
    if (auto* sb = qobject_cast<QScrollBar*>(w)) {
      sb->setMaximum(int(b->max));
      sb->setSingleStep(qMax(1, int(b->smallChange)));
      sb->setPageStep(qMax(1, int(b->largeChange)));
      sb->setValue(int(b->value));
    }
  }
  // The title strip spans the window.
  if (QWidget* t = controls_.value(QStringLiteral("picTitles")))
    t->resize(form_->width(), t->height());
  for (const auto& [name, arg] : calls) runCommand(name, arg);
}

void frmMain::SizeControls(int splitterLeft) {
  double x = splitterLeft;
  applyLayout([&](layout::Form& f, const layout::Env& e) { layout::sizeControls(f, e, x); });
}

void frmMain::SizeControlsV() { SizeControlsV(toTwips(imgSplitterV->y())); }

void frmMain::SizeControlsV(double y) {
  applyLayout([&](layout::Form& f, const layout::Env& e) { layout::sizeControlsV(f, e, y); });
}

void frmMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (resizing_) return;
  resizing_ = true;
  if (layoutWindowWidth() < layout::kMinWindowWidth) {
    const int extra = width() - form_->width();
    resize(twips(layout::kMinWindowWidth - kFrameExtraWidth) + extra, height());
  }
  setMinimumWidth(twips(layout::kMinWindowWidth - kFrameExtraWidth) + (width() - form_->width()));
  resizing_ = false;
  SizeControls(int(toTwips(imgSplitter->x())));
  if (core::state().PanelShown) SizeControlsV();
}

void frmMain::imgSplitter_MouseDown() {
  const layout::Box bar = layout::dragBar(boxOf(imgSplitter), false);
  picSplitter->setGeometry(twips(bar.left), twips(bar.top), qMax(1, twips(bar.width)),
                           twips(bar.height));
  picSplitter->show();
  picSplitter->raise();
  dragH_ = true;
}

void frmMain::imgSplitter_MouseMove(double x) {
  if (!dragH_) return;
  picSplitter->move(twips(layout::dragLeft(toTwips(imgSplitter->x()), x, layoutWindowWidth())),
                    picSplitter->y());
}

void frmMain::imgSplitter_MouseUp() {
  if (!dragH_) return;
  SizeControls(int(toTwips(picSplitter->x())));
  picSplitter->hide();
  dragH_ = false;
}

void frmMain::imgSplitterV_MouseDown() {
  const layout::Box bar = layout::dragBar(boxOf(imgSplitterV), true);
  picSplitterV->setGeometry(twips(bar.left), twips(bar.top), twips(bar.width),
                            qMax(1, twips(bar.height)));
  picSplitterV->show();
  picSplitterV->raise();
  dragV_ = true;
}

void frmMain::imgSplitterV_MouseMove(double y) {
  if (!dragV_) return;
  picSplitterV->move(picSplitterV->x(),
                     twips(layout::dragTop(toTwips(imgSplitterV->y()), y, layoutWindowHeight())));
}

void frmMain::imgSplitterV_MouseUp() {
  if (!dragV_) return;
  SizeControlsV(toTwips(picSplitterV->y()));
  picSplitterV->hide();
  dragV_ = false;
}

// ---------------------------------------------------------------- shutdown

bool frmMain::eventFilter(QObject* o, QEvent* e) {
  // Counted before the press selects anything (see itemClicked).
  if (e->type() == QEvent::MouseButtonPress && tvTreeView && o == tvTreeView->viewport())
    nodeClicksAtPress_ = nodeClicks_;
  if (e->type() == QEvent::Show && o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    if (w->isWindow() && w != this && !qobject_cast<QMenu*>(w)) {
      bool known = false;
      for (const auto& p : loaded_) known = known || p == w;
      if (!known) loaded_.emplace_back(w);
    }
  }
  return QMainWindow::eventFilter(o, e);
}

void frmMain::closeEvent(QCloseEvent* e) {
  core::state().UnloadAll = true;
  if (!unloaded_) Form_Unload();
  e->accept();
}

void frmMain::Form_Unload() {
  unloaded_ = true;
  auto& st = core::state();
  st.UnloadAll = true;
  for (int i = 1; i <= 5; ++i) timers_[size_t(i)].stop();
  // Every other window, newest first.
  for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
    if (*it) (*it)->close();
  loaded_.clear();
  core::releasePopupHost();

  if (!isMaximized() && !isMinimized()) {
    keys::write(keys::MainLeft, keptTwips(readOr(keys::MainLeft), x()));
    keys::write(keys::MainTop, keptTwips(readOr(keys::MainTop), y()));
    keys::write(keys::MainWidth, keptTwips(readOr(keys::MainWidth), width()));
    keys::write(keys::MainHeight, keptTwips(readOr(keys::MainHeight), height()));
  }
  const QFont tf = tvTreeView->font(), lf = lvListView->font();
  keys::write(keys::TreeIml, st.iml);
  keys::write(keys::TreeLin, st.lin);
  keys::write(keys::TreeFontName, tf.family());
  keys::write(keys::TreeFontBold, tf.bold());
  keys::write(keys::TreeFontItalic, tf.italic());
  keys::write(keys::TreeFontSize, tf.pointSizeF());
  keys::write(keys::TreeLnStyle, treeLnStyle_);
  keys::write(keys::ListFontName, lf.family());
  keys::write(keys::ListFontBold, lf.bold());
  keys::write(keys::ListFontItalic, lf.italic());
  keys::write(keys::ListFontSize, lf.pointSizeF());
  keys::write(keys::ListFontColor, lvListView->textColor());
  keys::write(keys::ListBackColor, lvListView->backColor());
  keys::write(keys::ListGreedLines, lvListView->gridLines());
  keys::write(keys::tvForeColor, st.tvForeColor);
  keys::write(keys::TimeCheck, action(QStringLiteral("CheckTime"))->isChecked() ? 1 : 0);
  keys::write(keys::imgSplitterLeft, keptTwips(readOr(keys::imgSplitterLeft), imgSplitter->x()));
  keys::write(keys::tlbStyle, tlbStyle_);
  keys::write(keys::ViewMode, 3);  // report view
  auto* c6 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check6")));
  keys::write(keys::BoldMarks, c6 && c6->isChecked() ? 1 : 0);
  keys::write(keys::lvPic, st.lvPic);
  // The column layout only once the list has its columns, so a run without
  // them never overwrites what the user arranged.
  const int cols = 34;
  if (lvListView->columnCount() >= cols) {
    std::vector<int> pos;
    std::vector<double> widths;
    for (int i = 0; i < cols; ++i) {
      pos.push_back(lvListView->header()->visualIndex(i));
      widths.push_back(tree::columnWidthTwips(*lvListView, i));
    }
    platform::settings::write(keys::ColPos.name, columnPositionsText(pos));
    platform::settings::write(keys::ColWidth.name, columnWidthsText(widths));
  }
  auto* c2 = qobject_cast<QCheckBox*>(control(QStringLiteral("Check2")));
  keys::write(keys::DifControl, c2 ? (c2->isChecked() ? 1 : 0) : difControl_);
  runCommand(cmd::ReleaseToolTip);
}

}  // namespace app
