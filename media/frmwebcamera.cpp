/*
 * Records clips and takes photos from a camera, naming each file after the entry selected in the
 * main window and the state of the score panel. One window exists at a time and drives a camera
 * back-end; small dialogs pick the folder, resolution, format, quality and device. The recording
 * flag decides what is allowed: a start saves the settings, locks the controls and runs a timer
 * that shows the elapsed time and may end the recording, and a stop undoes this. The save folder
 * lives in the settings and is read again whenever the window is idle and becomes active.
 */
#include "media/frmwebcamera.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSoundEffect>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "core/settingkeys.h"
#include "media/camerabackend.h"
#include "media/frmvidioplayer.h"
#include "platform/clicks.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "scoring/panel.h"

namespace media {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace keys = core::keys;
namespace st = platform::settings;

namespace {

// The window deletes itself on closing, and QPointer then turns null by itself, so the next open()
// builds a new window instead of using a dead one.
QPointer<frmWEBCamera> g_camera;

const QString kWaiting = QStringLiteral("Ожидание видеозаписи или фото...");
const QString kNoDevice = QStringLiteral("Не удалось подключиться к видеоустройству");

int tw(double t) { return platform::twips(t); }

// The result ends with a slash, because callers append the file name directly. A blank setting
// falls back to the data folder; on Windows "D:\Video" becomes "D:/Video/".
QString savedPath() {
  QString p = st::read(keys::SavedPath, platform::dataDir());
  if (p.trimmed().isEmpty()) p = platform::dataDir();
  p = QDir::fromNativeSeparators(p);
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  return p;
}

// "1" and "true" in any letter case mean on; any other stored text, "yes" for example, reads as
// off.
bool readSwitch(const char* key, bool def) {
  const QString v = st::read(key, def ? QStringLiteral("1") : QStringLiteral("0")).trimmed();
  return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QWidget* panelWidget(const QString& name) {
  const scoring::ScorePanel* p = scoring::ScorePanel::get();
  return p ? p->widget(name) : nullptr;
}

// Looks for a combo box or label of this name on the score panel first, then for a combo box in
// the main window. With no match, or no panel and no main window, the text is empty.
QString panelText(const QString& name) {
  QWidget* w = panelWidget(name);
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  core::MainWindow* m = core::mainWindow();
  if (m)
    if (auto* c = m->widget()->findChild<QComboBox*>(name)) return c->currentText();
  return {};
}

// A small list to pick one item from; -1 when cancelled.
int pickFromList(QWidget* parent, const QString& title, const QStringList& items, int current) {
  // Must come before the clamp below: with no items its upper bound would be -1, under the lower
  // bound 0, which std::clamp doesn't allow.
  if (items.isEmpty()) return -1;
  QDialog d(parent);
  d.setWindowTitle(title);
  auto* list = new QListWidget(&d);
  list->addItems(items);
  // A current index of -1, meaning nothing is chosen yet, selects the first row.
  list->setCurrentRow(std::clamp(current, 0, int(items.size()) - 1));
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
  auto* l = new QVBoxLayout(&d);
  l->addWidget(list);
  l->addWidget(box);
  return d.exec() == QDialog::Accepted ? list->currentRow() : -1;
}

}  // namespace

// The choices are the 1-based radio buttons of frm_Choose, so both lists must keep the same order.
// Any other number, such as the 0 left by its close button, gives an invalid size, which
// chooseResolution takes as no choice.
QSize resolutionOfChoice(int choice) {
  switch (choice) {
    case 1: return {320, 240};
    case 2: return {640, 360};
    case 3: return {640, 480};
    case 4: return {1280, 720};
    case 5: return {1920, 1080};
    default: return {};
  }
}

// ---------------------------------------------------------------- frm_Choose

frm_Choose::frm_Choose(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frm_Choose"));
  setWindowTitle(QStringLiteral("Выбор формата"));
  auto* frame = new QGroupBox(QStringLiteral("Разрешение в пикселях"), this);
  auto* opts = new QVBoxLayout(frame);
  const char* texts[] = {"320x240 (240р)", "640x360 (360p)", "640x480 (480р)", "1280x720 (HD 720p)",
                         "1920x1080 (Full HD 1080p)"};
  for (int i = 0; i < 5; ++i) {
    Option[size_t(i)] = new QRadioButton(QString::fromUtf8(texts[i]), frame);
    Option[size_t(i)]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    opts->addWidget(Option[size_t(i)]);
  }
  cmd_Set = new QPushButton(QStringLiteral("Установить"), this);
  cmd_End = new QPushButton(QStringLiteral("Закрыть"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_Set);
  buttons->addWidget(cmd_End);
  auto* all = new QVBoxLayout(this);
  all->addWidget(frame);
  all->addLayout(buttons);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The first checked button gives the choice: the third one, 640x480, has i = 2 and stores 3.
  // With none checked a message is shown and the dialog stays open.
  connect(cmd_Set, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < 5; ++i)
      if (Option[size_t(i)]->isChecked()) {
        FormatChoice = i + 1;
        accept();
        return;
      }
    platform::msgBox(QStringLiteral("Разрешение не выбрано"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
  });
  connect(cmd_End, &QPushButton::clicked, this, [this] {
    FormatChoice = 0;
    QDialog::reject();
  });
}

// ---------------------------------------------------------------- frmDirList

frmDirList::frmDirList(const QString& folder, QWidget* parent)
    : QDialog(parent), model_(new QFileSystemModel(this)) {
  setObjectName(QStringLiteral("frmDirList"));
  setWindowTitle(QStringLiteral("Папка для сохранения видео и фото"));
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  Dir1 = new QTreeView(this);
  Dir1->setModel(model_);
  // Column 0 holds the folder names; the size, type and date columns are of no use for picking a
  // folder.
  for (int c = 1; c < model_->columnCount(); ++c) Dir1->hideColumn(c);
  Dir1->header()->hide();
  auto* label = new QLabel(QStringLiteral("Папка для сохранения видео и фото"), this);
  Text1 = new QLineEdit(this);
  Text1->setReadOnly(true);
  platform::showFromStart(Text1);
  Command1 = new QPushButton(QStringLiteral("Сохранить"), this);
  Command2 = new QPushButton(QStringLiteral("Закрыть"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* all = new QVBoxLayout(this);
  all->addWidget(Dir1, 1);
  all->addWidget(label);
  all->addWidget(Text1);
  all->addLayout(buttons);
  resize(tw(5400), tw(6000));
  // Moving through the tree just changes the text line; the setting is written by the save button
  // below. The slash is added conditionally because a drive root such as "C:/" already ends with
  // one.
  connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& i) {
            QString p = model_->filePath(i);
            if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
            Text1->setText(p);
          });
  connect(Command1, &QPushButton::clicked, this, [this] {
    st::write(keys::SavedPath, Text1->text());
    accept();
  });
  connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
  selectFolder(folder);
}

// Selecting the index also fires the handler that fills Text1, but the text is set again
// afterwards so that a folder the model can't find still shows its path. absolutePath() drops a
// trailing slash: "D:/Video/" becomes "D:/Video" and gets its slash back here.
void frmDirList::selectFolder(const QString& path) {
  const QModelIndex i = model_->index(QDir(path).absolutePath());
  if (i.isValid()) {
    Dir1->setCurrentIndex(i);
    Dir1->scrollTo(i);
  }
  QString p = QDir(path).absolutePath();
  if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
  Text1->setText(p);
}

QString frmDirList::folder() const { return Text1->text(); }

// ---------------------------------------------------------------- frmWEBCamera

frmWEBCamera* frmWEBCamera::current() { return g_camera; }

// The window is shown before the camera is opened, so a message about a failed connection appears
// over a visible window. Later calls bring the existing window forward and leave its camera and
// any running recording alone.
frmWEBCamera* frmWEBCamera::open() {
  if (!g_camera) {
    core::MainWindow* m = core::mainWindow();
    g_camera = new frmWEBCamera(m ? m->widget() : nullptr);
    g_camera->show();
    g_camera->connectCamera(0);
  } else {
    g_camera->show();
    g_camera->raise();
    g_camera->activateWindow();
  }
  return g_camera;
}

frmWEBCamera::frmWEBCamera(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      camera_(makeCamera()) {
  setObjectName(QStringLiteral("frmWEBCamera"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("WEB-Camera monitor"));
  auto* central = new QWidget(this);
  setCentralWidget(central);

  PictureView = new QVideoWidget(central);
  PictureView->setFixedSize(tw(9585), tw(6585));
  PictureView->setStyleSheet(QStringLiteral("background: black;"));

  // Makes one icon button; the parent decides which frame it belongs to.
  auto tool = [this](QWidget* parent, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setIcon(style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    return b;
  };
  Frame2 = new QGroupBox(QStringLiteral("Запись"), central);
  cmd_SaveToFile = tool(Frame2, QStyle::SP_DialogYesButton, QStringLiteral("Начать запись"));
  cmd_Stop = tool(Frame2, QStyle::SP_MediaStop, QStringLiteral("Остановить запись"));
  cmd_DoFoto = tool(Frame2, QStyle::SP_DesktopIcon, QStringLiteral("Сделать фото"));
  cmd_Play =
      tool(Frame2, QStyle::SP_MediaPlay, QStringLiteral("Воспроизвести видео/показать фото"));
  Command1 =
      tool(Frame2, QStyle::SP_DirOpenIcon, QStringLiteral("Папка для сохранения видео и фото"));
  cmd_VideoSource = tool(Frame2, QStyle::SP_ComputerIcon, QStringLiteral("Выбор камеры"));
  lblTime = new QLabel(QStringLiteral("00:00:00"), Frame2);
  QFont big = lblTime->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  lblTime->setFont(big);
  Lbl_Info = new QLabel(QStringLiteral("Остановка записи видео: Ctrl+Shift+End"), Frame2);
  auto* rec = new QGridLayout(Frame2);
  // The array order is the column order, 0 to 5; the time label takes column 6, the one that
  // stretches.
  QToolButton* recButtons[] = {cmd_SaveToFile, cmd_Stop, cmd_DoFoto,
                               cmd_Play,       Command1, cmd_VideoSource};
  for (int i = 0; i < 6; ++i) rec->addWidget(recButtons[i], 0, i);
  rec->addWidget(lblTime, 0, 6, Qt::AlignCenter);
  rec->addWidget(Lbl_Info, 1, 0, 1, 7);
  rec->setColumnStretch(6, 1);

  Frame1 = new QGroupBox(QStringLiteral("Настройки"), central);
  cmd_SetFormatVideo = new QPushButton(QStringLiteral("Выбрать формат"), Frame1);
  cmd_VideoCompression = new QPushButton(QStringLiteral("Компрессия"), Frame1);
  cmd_Choose = new QPushButton(QStringLiteral("Установить формат"), Frame1);
  cmd_Info = new QPushButton(QStringLiteral("Параметры"), Frame1);
  Chk_FlagTimeStop = new QCheckBox(Frame1);
  Label2 = new QLabel(QStringLiteral("Остановить запись через"), Frame1);
  Txt_Second = new QLineEdit(Frame1);
  // The validator limits the characters to digits and colons, not their arrangement: "::5" can be
  // typed. Whether the text is a usable time is decided in intervalAccepted().
  Txt_Second->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), Txt_Second));
  Txt_Second->setFixedWidth(tw(1100));
  Check1 = new QCheckBox(QStringLiteral("Звуки фотоаппарата и камеры"), Frame1);
  cmdClose = tool(Frame1, QStyle::SP_DialogCloseButton, QStringLiteral("Закрыть"));
  auto* set = new QGridLayout(Frame1);
  set->addWidget(cmd_SetFormatVideo, 0, 0);
  set->addWidget(cmd_VideoCompression, 0, 1);
  set->addWidget(cmd_Choose, 1, 0);
  set->addWidget(cmd_Info, 1, 1);
  auto* stopLine = new QHBoxLayout;
  stopLine->addWidget(Chk_FlagTimeStop);
  stopLine->addWidget(Label2);
  stopLine->addWidget(Txt_Second);
  stopLine->addStretch(1);
  set->addLayout(stopLine, 2, 0, 1, 2);
  set->addWidget(Check1, 3, 0, 1, 2);
  set->addWidget(cmdClose, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);

  Label3 = new QLabel(QStringLiteral("Сохранить как:"), central);
  Text1 = new QLineEdit(central);
  Text1->setReadOnly(true);
  platform::showFromStart(Text1);
  auto* strip = new QHBoxLayout;
  strip->addWidget(Label3);
  strip->addWidget(Text1, 1);

  auto* frames = new QHBoxLayout;
  frames->addWidget(Frame2, 1);
  frames->addWidget(Frame1, 1);
  auto* all = new QVBoxLayout(central);
  all->addWidget(PictureView, 0, Qt::AlignHCenter);
  all->addLayout(frames);
  all->addLayout(strip);
  lblStatus = new QLabel(kWaiting, this);
  statusBar()->addWidget(lblStatus, 1);
  QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
  help->setObjectName(QStringLiteral("Spravka"));
  help->addAction(QStringLiteral("О программе"), this, [this] {
    platform::msgBox(QStringLiteral("Программа для работы с WEB камерой"), Buttons::Ok,
                     Icon::Information, QString(), this);
  });
  Timer1 = new QTimer(this);
  Timer1->setInterval(200);

  // The settings of the last recording.
  const bool byTime = readSwitch(keys::StopTime, false);
  Chk_FlagTimeStop->setChecked(byTime);
  // Set by hand because the toggled signal that keeps the field in step with the switch is
  // connected further down, after the stored value is applied.
  Txt_Second->setEnabled(byTime);
  Check1->setChecked(readSwitch(keys::Sounds, true));
  Txt_Second->setText(st::read(keys::Seconds, QStringLiteral("00:02:00")));
  // Stored text that isn't a time gives 0 here. A timed recording still can't start with it, since
  // startRecording() checks the field again first.
  lengthSeconds_ = TimeToSeconds(Txt_Second->text()).value_or(0);
  PathForSave = savedPath();
  Text1->setText(PathForSave + MainName());

  connect(Chk_FlagTimeStop, &QCheckBox::toggled, Txt_Second, &QWidget::setEnabled);
  platform::takeClicks(Label2, this);
  connect(Txt_Second, &QLineEdit::editingFinished, this, [this] { intervalAccepted(); });
  connect(cmd_SaveToFile, &QToolButton::clicked, this, [this] { startRecording(); });
  connect(cmd_Stop, &QToolButton::clicked, this, [this] { stopRecording(); });
  connect(cmd_DoFoto, &QToolButton::clicked, this, [this] { takePhoto(); });
  connect(cmd_Play, &QToolButton::clicked, this, [this] { play(); });
  connect(Command1, &QToolButton::clicked, this, [this] { chooseFolder(); });
  connect(cmd_VideoSource, &QToolButton::clicked, this, [this] { chooseCamera(); });
  connect(cmd_SetFormatVideo, &QPushButton::clicked, this, [this] { chooseFormat(); });
  connect(cmd_VideoCompression, &QPushButton::clicked, this, [this] { chooseQuality(); });
  connect(cmd_Choose, &QPushButton::clicked, this, [this] { chooseResolution(); });
  connect(cmd_Info, &QPushButton::clicked, this, [this] { showFormat(); });
  connect(cmdClose, &QToolButton::clicked, this, &QWidget::close);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Tick(); });
  // Ctrl+Shift+End stops a recording from any window of the program.
  auto* stopKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End), this);
  // The default context would need this window to be active; the application context lets the keys
  // work while the operator is in another window.
  stopKey->setContext(Qt::ApplicationShortcut);
  connect(stopKey, &QShortcut::activated, this, [this] {
    if (!recording_) return;
    stopRecording();
    platform::msgBox(QStringLiteral("Запись остановлена!"), Buttons::Ok, Icon::Information,
                     QString(), this);
  });
  // The recording is ended before the message box, so the timer and the locked controls are
  // already back to idle while the box waits for an answer. The camera is checked afterwards,
  // because a failure may or may not have closed it.
  connect(camera_.get(), &CameraBackend::failed, this, [this](const QString& text) {
    const bool wasRecording = recording_;
    if (wasRecording) stopRecording();
    platform::msgBox(text.isEmpty() ? kNoDevice : text, Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    if (!camera_->isOpen()) setCameraCommands(false);
  });
}

frmWEBCamera::~frmWEBCamera() = default;

// The index is a position in the back-end's camera list. A failed open disables the commands that
// need a picture before the message is shown.
void frmWEBCamera::connectCamera(int index) {
  const bool ok = camera_->open(index, PictureView);
  setCameraCommands(ok);
  if (!ok) platform::msgBox(kNoDevice, Buttons::Ok, Icon::Exclamation, QString(), this);
}

// The camera choice doesn't follow the switch: it stays available while the back-end lists at
// least one camera, so another can be tried after a failed connection.
void frmWEBCamera::setCameraCommands(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{cmd_SaveToFile, cmd_DoFoto, cmd_SetFormatVideo,
                                                    cmd_VideoCompression, cmd_Choose, cmd_Info})
    w->setEnabled(on);
  cmd_VideoSource->setEnabled(!camera_->cameras().isEmpty());
}

// Collects what the free MainName() needs: the row's first column, and the kind of performance
// with its details. Without a selected row the first one is used; without a list or rows the name
// is empty. The state flags are tested in order and the first one set wins; with none set the
// apparatus comes from ImageCombo1 and the kind keeps its default.
QString frmWEBCamera::MainName() const {
  core::MainWindow* m = core::mainWindow();
  QTreeWidget* lv = m ? m->listView() : nullptr;
  if (!lv || lv->topLevelItemCount() == 0) return {};
  QTreeWidgetItem* row = lv->currentItem() ? lv->currentItem() : lv->topLevelItem(0);
  const core::MainState& s = core::state();
  Performance p;
  p.rowText = row->text(0);
  if (s.ART) {
    p.kind = Performance::Artistic;
    p.apparatus = panelText(s.ART_MAN ? QStringLiteral("Label34") : QStringLiteral("Label35"));
  } else if (s.EST) {
    p.kind = Performance::Aesthetic;
    QWidget* marker = panelWidget(QStringLiteral("Picture30(0)"));
    // A missing marker counts as preliminary, the same as a yellow one.
    p.preliminary =
        !marker || marker->palette().color(marker->backgroundRole()) == QColor(Qt::yellow);
  } else if (s.AER) {
    p.kind = Performance::Aerobics;
  } else if (s.KAT) {
    p.kind = Performance::Kata;
    // The round is worked out from positions: the marker's y goes to kataRoundCaption along with
    // the y and text of each round label present. A missing marker is passed as -1, and the text
    // of Label23(0) goes along as a separate argument.
    QWidget* marker = panelWidget(QStringLiteral("Picture29(10)"));
    std::vector<std::pair<int, QString>> rounds;
    for (int i = 1; i <= 3; ++i)
      if (QWidget* l = panelWidget(QStringLiteral("Label23(%1)").arg(i)))
        rounds.emplace_back(l->y(), panelText(QStringLiteral("Label23(%1)").arg(i)));
    p.kataRound = kataRoundCaption(marker ? marker->y() : -1, rounds,
                                   panelText(QStringLiteral("Label23(0)")));
  } else if (s.OFP) {
    p.kind = Performance::Fitness;
    p.tests = s.OFP_ExN;
  } else {
    p.apparatus = panelText(QStringLiteral("ImageCombo1"));
  }
  // The namespace is needed: the member of the same name hides the free function, and the plain
  // call would not compile with an argument.
  return media::MainName(p);
}

// The user may have selected another entry while a different window was active, so the folder and
// name are refreshed on return. During a recording this is skipped, and the line keeps showing the
// name being recorded.
bool frmWEBCamera::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !recording_) {
    PathForSave = savedPath();
    Text1->setText(PathForSave + MainName());
  }
  return QMainWindow::event(e);
}

// The enabled check matters during a recording, when the switch is locked and its stop condition
// must not change. The event is passed on, not used up.
bool frmWEBCamera::eventFilter(QObject* o, QEvent* e) {
  // A click on the label toggles the stop switch, as a caption would.
  if (o == Label2 && e->type() == QEvent::MouseButtonRelease && Chk_FlagTimeStop->isEnabled())
    Chk_FlagTimeStop->toggle();
  return QMainWindow::eventFilter(o, e);
}

// Runs when editing of the field ends and again before a timed recording. Text that isn't a time,
// or a time of zero, leaves the last accepted length in place and returns the focus to the field.
bool frmWEBCamera::intervalAccepted() {
  const auto s = TimeToSeconds(Txt_Second->text());
  if (s && *s > 0) {
    lengthSeconds_ = *s;
    return true;
  }
  platform::msgBox(QStringLiteral("Интервал должен быть положительным."), Buttons::Ok, Icon::None,
                   QString(), this);
  Txt_Second->setFocus();
  return false;
}

void frmWEBCamera::status(const QString& text) { lblStatus->setText(text); }

// Stays silent when the switch is off or the file is missing. Each call makes its own effect,
// which removes itself when it falls silent; deleteLater is used because the effect is still
// sending its signal at that moment.
void frmWEBCamera::sound(const char* file) {
  if (!Check1->isChecked()) return;
  const QString path = platform::programFile(QString::fromLatin1(file));
  if (!QFileInfo(path).isFile()) return;
  auto* effect = new QSoundEffect(this);
  effect->setSource(QUrl::fromLocalFile(path));
  connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
    if (!effect->isPlaying()) effect->deleteLater();
  });
  effect->play();
}

void frmWEBCamera::showNextPath(const QString& base) { Text1->setText(PathForSave + base); }

// Recording locks the setup controls, the camera choice included, but not the stop and play
// buttons or the sound switch. Going back to waiting enables the camera commands just when the
// camera is open, as it may have been lost meanwhile.
void frmWEBCamera::setWaiting(bool waiting) {
  for (QWidget* w : std::initializer_list<QWidget*>{Command1, Chk_FlagTimeStop, Label2, Txt_Second})
    w->setEnabled(waiting);
  if (waiting)
    setCameraCommands(camera_->isOpen());
  else
    for (QWidget* w : std::initializer_list<QWidget*>{cmd_SaveToFile, cmd_DoFoto,
                                                      cmd_SetFormatVideo, cmd_VideoCompression,
                                                      cmd_Choose, cmd_Info, cmd_VideoSource})
      w->setEnabled(false);
}

// Nothing is changed on the controls until the back-end has accepted the file, so each early
// return leaves the window idle. The settings are stored before that point and are kept even if
// the start then fails.
void frmWEBCamera::startRecording() {
  if (recording_ || !camera_->isOpen()) return;
  if (Chk_FlagTimeStop->isChecked() && !intervalAccepted()) return;
  st::write(keys::StopTime,
            Chk_FlagTimeStop->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  st::write(keys::Sounds, Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  st::write(keys::Seconds, Txt_Second->text());
  // The name is fixed once here and used for both the path line and the file, so the two agree
  // even if the selection or the clock changes later.
  const QString base = baseName(MainName(), QDateTime::currentDateTime());
  showNextPath(base);
  // The path goes in without an extension; the back-end returns the name of the file it writes, or
  // an empty string on failure.
  const QString file = camera_->startRecording(PathForSave + base);
  if (file.isEmpty()) {
    platform::msgBox(
        QStringLiteral("Не удалось начать запись в папку ") + QDir::toNativeSeparators(PathForSave),
        Buttons::Ok, Icon::Exclamation, QString(), this);
    return;
  }
  recording_ = true;
  setWaiting(false);
  lblTime->setText(QStringLiteral("00:00:00"));
  elapsed_.start();
  Timer1->start();
  sound("Start.wav");
  status(QStringLiteral("Запись в файл: ") + QDir::toNativeSeparators(file));
}

void frmWEBCamera::Timer1_Tick() {
  if (!recording_) {
    Timer1->stop();
    return;
  }
  // 3725 seconds show as 01:02:05: 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5.
  const qint64 s = elapsed_.elapsed() / 1000;
  lblTime->setText(QStringLiteral("%1:%2:%3")
                       .arg(s / 3600, 2, 10, QLatin1Char('0'))
                       .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0')));
  // Elapsed time, not the time of day: a recording over midnight stops too.
  if (Chk_FlagTimeStop->isChecked() && elapsed_.elapsed() >= lengthSeconds_ * 1000) stopRecording();
}

// Serves the button, the shortcut, the time limit and a camera failure. The flag is cleared before
// the back-end is told to stop, so that a failure reported from inside that call doesn't lead back
// here.
void frmWEBCamera::stopRecording() {
  lblTime->setText(QStringLiteral("00:00:00"));
  Timer1->stop();
  const bool was = recording_;
  recording_ = false;
  if (camera_->recording()) camera_->stopRecording();
  setWaiting(true);
  // The stop button also works with nothing being recorded; the sound is kept for a real stop.
  if (was) sound("Stop.wav");
  // Activation doesn't refresh the path during a recording, so it is caught up here, and the
  // time-stamped name gives way to the plain one.
  PathForSave = savedPath();
  Text1->setText(PathForSave + MainName());
  status(kWaiting);
}

// Unlike a recording, a photo gets its extension here. The path line is changed before the attempt
// and keeps the new name if the photo fails.
void frmWEBCamera::takePhoto() {
  if (recording_ || !camera_->isOpen()) return;
  const QString base = baseName(MainName(), QDateTime::currentDateTime());
  showNextPath(base);
  if (!camera_->takePhoto(PathForSave + base + QStringLiteral(".jpg"))) {
    platform::msgBox(QStringLiteral("Не удалось сделать фото."), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  sound("PhotoClick.wav");
}

void frmWEBCamera::play() {
  const QString file = platform::openFileName(
      this, QStringLiteral("Save as"), PathForSave,
      QStringLiteral("Видео, Фото (*.avi *.wmv *.mp4 *.jpg *.AVI *.WMV *.MP4 *.JPG)"));
  if (file.isEmpty()) return;
  // Lower-casing makes "JPG" and "jpg" equal. Pictures open in the system's own viewer and other
  // files in the clip player, which blocks this window until it is closed.
  if (file.right(3).toLower() == QLatin1String("jpg")) {
    platform::openDocument(file);
    return;
  }
  frmVidioPlayer player(file, QFileInfo(file).fileName(), this);
  player.exec();
}

// The dialog writes the chosen folder to the settings itself; reading it back through savedPath()
// gives the same slash handling as everywhere else.
void frmWEBCamera::chooseFolder() {
  frmDirList d(PathForSave, this);
  if (d.exec() != QDialog::Accepted) return;
  PathForSave = savedPath();
  Text1->setText(PathForSave + MainName());
}

void frmWEBCamera::chooseResolution() {
  frm_Choose d(this);
  d.exec();
  const QSize wanted = resolutionOfChoice(d.FormatChoice);
  if (!wanted.isValid()) return;
  const std::vector<CameraBackend::Format> all = camera_->formats();
  // Among formats of the wanted size the fastest wins, and the first one on a tie: 30, 60 and 60
  // frames per second at indexes 0, 1 and 2 give best = 1. It stays -1 when no format has that
  // size.
  int best = -1;
  for (int i = 0; i < int(all.size()); ++i)
    if (all[size_t(i)].resolution == wanted &&
        (best < 0 || all[size_t(i)].fps > all[size_t(best)].fps))
      best = i;
  if (best >= 0 && camera_->setFormat(best))
    platform::msgBox(QStringLiteral("Разрешение успешно установлено!"), Buttons::Ok,
                     Icon::Information, QString(), this);
  else
    platform::msgBox(QStringLiteral("Видеоустройство не поддерживает выбранное разрешение!"),
                     Buttons::Ok, Icon::Critical, QString(), this);
}

// With no current format, or an index outside the list, the message shows 0x0 and 0. At 640x480
// the size is 640 * 480 * 3 / 1024 = 900.
void frmWEBCamera::showFormat() {
  const int i = camera_->currentFormat();
  const std::vector<CameraBackend::Format> all = camera_->formats();
  const QSize r = i >= 0 && i < int(all.size()) ? all[size_t(i)].resolution : QSize(0, 0);
  // A frame of 24-bit pixels, as the size of one uncompressed picture.
  const qint64 kb = qint64(r.width()) * r.height() * 3 / 1024;
  platform::msgBox(QStringLiteral("Разрешение: %1x%2\r\nРазмер изображения: %3 Кбайт")
                       .arg(r.width())
                       .arg(r.height())
                       .arg(kb),
                   Buttons::Ok, Icon::Information, QString(), this);
}

// The list opens on the first camera, not the one in use. The picked row is passed on as the
// camera index, so the names must stay in the back-end's order.
void frmWEBCamera::chooseCamera() {
  const int i = pickFromList(this, QStringLiteral("Выбор камеры"), camera_->cameras(), 0);
  if (i >= 0) connectCamera(i);
}

// The texts are built in the order of formats(), which lets the picked row be used directly as the
// format index. Cancelling gives -1 and changes nothing.
void frmWEBCamera::chooseFormat() {
  QStringList texts;
  for (const auto& f : camera_->formats()) texts << f.text;
  const int i =
      pickFromList(this, QStringLiteral("Выбрать формат"), texts, camera_->currentFormat());
  if (i >= 0 && !camera_->setFormat(i))
    platform::msgBox(QStringLiteral("Видеоустройство не поддерживает выбранное разрешение!"),
                     Buttons::Ok, Icon::Critical, QString(), this);
}

void frmWEBCamera::chooseQuality() {
  const int i =
      pickFromList(this, QStringLiteral("Компрессия"), camera_->qualities(), camera_->quality());
  if (i >= 0) camera_->setQuality(i);
}

// The order counts: the timer goes first so no tick follows, then the recording is ended while the
// camera is still open, and the camera is closed last. Check7 on the score panel is cleared if it
// is there, so it doesn't stay ticked for a closed window.
void frmWEBCamera::closeEvent(QCloseEvent* e) {
  // Closing during a recording stops it without the stop sound.
  closing_ = true;
  Timer1->stop();
  recording_ = false;
  if (camera_->recording()) camera_->stopRecording();
  camera_->close();
  if (auto* c7 = qobject_cast<QCheckBox*>(panelWidget(QStringLiteral("Check7"))))
    c7->setChecked(false);
  QMainWindow::closeEvent(e);
}

}  // namespace media
