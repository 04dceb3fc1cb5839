/*
 * Plays the music of one list entry and apparatus slot and stores or removes the file's path.
 * ActivatePlayer binds the window to the current row and the panel's slot (musKey_, musInd_) and
 * passes the stored path through path_ and PlayMusic to the player, whose signals then drive the
 * length, slider, error text and beep. A file picked by the user stays pending under chosen_ until
 * it is saved, removed or dropped by a rebinding. Saving and removing work on the bound key and
 * slot, not on the list's current selection, and write the database before the row.
 */
#include "media/frmplayer.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "media/device.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/textbox.h"
#include "platform/twips.h"
#include "scoring/panel.h"
#include "tree/participantlist.h"

namespace media {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The window deletes itself on closing; the QPointer then turns null, and the next open() builds a
// new window instead of using a dead one.
QPointer<frmPlayer> g_player;

QTreeWidget* listView() {
  core::MainWindow* m = core::mainWindow();
  return m ? m->listView() : nullptr;
}

// Limited to 0..6, so musicField gives GIRL_MUSIC_1 to GIRL_MUSIC_7; without a panel the slot is
// 0.
int panelSlot() {
  const scoring::ScorePanel* p = scoring::ScorePanel::get();
  return p ? std::clamp(p->exIndex, 0, 6) : 0;
}

QWidget* panelWidget(const QString& name) {
  const scoring::ScorePanel* p = scoring::ScorePanel::get();
  return p ? p->widget(name) : nullptr;
}

// The apparatus name is read from the tooltip of the slot's picture on the panel; it is empty when
// the panel or the picture is absent.
QString slotName(int slot) {
  QWidget* pic = panelWidget(QStringLiteral("Picture7(%1)").arg(slot));
  return pic ? pic->toolTip() : QString();
}

// The panel's music mark follows the slot the panel shows.
void showMusicMark(bool on) {
  if (QWidget* w = panelWidget(QStringLiteral("Picture10"))) w->setVisible(on);
}

}  // namespace

QString musicField(int slot) { return QStringLiteral("GIRL_MUSIC_%1").arg(slot + 1); }

frmPlayer* frmPlayer::current() { return g_player; }

frmPlayer* frmPlayer::open(bool exMusicFile) {
  if (!g_player) {
    core::MainWindow* m = core::mainWindow();
    g_player = new frmPlayer(exMusicFile, m ? m->widget() : nullptr);
  } else {
    // Set before ActivatePlayer reads it. If the row or slot has changed since the last binding,
    // ActivatePlayer replaces it with its own check of the file.
    g_player->exMusicFile_ = exMusicFile;
    g_player->ActivatePlayer();
  }
  g_player->show();
  g_player->raise();
  return g_player;
}

frmPlayer::frmPlayer(bool exMusicFile, QWidget* parent)
    : QWidget(parent, Qt::Window), exMusicFile_(exMusicFile), player_(new QMediaPlayer(this)) {
  setObjectName(QStringLiteral("frmPlayer"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Windows Media Player"));

  Frame1 = new QGroupBox(QStringLiteral("Спортсмен (Группа)"), this);
  Text1 = new QLineEdit(Frame1);
  Text1->setReadOnly(true);
  platform::showFromStart(Text1);
  (new QVBoxLayout(Frame1))->addWidget(Text1);

  Frame2 = new QGroupBox(QStringLiteral("Музыкальный файл"), this);
  Text2 = new QLineEdit(Frame2);
  Text2->setReadOnly(true);
  platform::showFromStart(Text2);
  Command2 = new QToolButton(Frame2);
  Command2->setText(QStringLiteral("..."));
  Command2->setToolTip(QStringLiteral("Выбрать музыкальный файл"));
  auto* fileRow = new QHBoxLayout(Frame2);
  fileRow->addWidget(Text2, 1);
  fileRow->addWidget(Command2);

  Frame3 = new QGroupBox(QStringLiteral("Воспроизведение"), this);
  auto mk = [this](QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(Frame3);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    return b;
  };
  cmdPlay = mk(QStyle::SP_MediaPlay, QStringLiteral("Воспроизведение"));
  cmdPause = mk(QStyle::SP_MediaPause, QStringLiteral("Пауза"));
  cmdStop = mk(QStyle::SP_MediaStop, QStringLiteral("Стоп"));
  Slider1 = new QSlider(Qt::Horizontal, Frame3);
  Label1 = new QLabel(QStringLiteral("Длительность:"), Frame3);
  Text3 = new QLineEdit(Frame3);
  Text3->setReadOnly(true);
  Text3->setFixedWidth(platform::twips(900));
  lblError = new QLabel(Frame3);
  lblError->setWordWrap(true);
  lblError->hide();
  auto* controls = new QHBoxLayout;
  controls->addWidget(cmdPlay);
  controls->addWidget(cmdPause);
  controls->addWidget(cmdStop);
  controls->addWidget(Slider1, 1);
  auto* length = new QHBoxLayout;
  length->addWidget(Label1);
  length->addWidget(Text3);
  length->addStretch(1);
  auto* playBox = new QVBoxLayout(Frame3);
  playBox->addLayout(controls);
  playBox->addLayout(length);
  playBox->addWidget(lblError);

  Check1 = new QCheckBox(QStringLiteral("Звуковой сигнал (beep) перед воспроизведением"), this);
  Command1[0] = new QPushButton(QStringLiteral("Выключить"), this);
  Command1[1] = new QPushButton(QStringLiteral("Сохранить"), this);
  Command1[2] = new QPushButton(QStringLiteral("Удалить"), this);
  Command1[1]->setToolTip(QStringLiteral("Сохранить путь к файлу"));
  Command1[2]->setToolTip(QStringLiteral("Удалить путь к файлу из базы"));
  // The enabled state of this button also serves as the sign of an unsaved choice, which switchOff
  // asks about.
  Command1[1]->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : Command1) buttons->addWidget(b);

  auto* all = new QVBoxLayout(this);
  all->addWidget(Frame1);
  all->addWidget(Frame2);
  all->addWidget(Frame3);
  all->addWidget(Check1);
  all->addLayout(buttons);
  setMinimumWidth(platform::twips(7000));

  // The result is kept because play() refuses to start without a device, while loading a file and
  // storing its path still work.
  sound_ = attachSound(*player_);
  connect(Command2, &QToolButton::clicked, this, [this] { chooseFile(); });
  connect(cmdPlay, &QToolButton::clicked, this, [this] { play(); });
  connect(cmdPause, &QToolButton::clicked, this, [this] { pause(); });
  connect(cmdStop, &QToolButton::clicked, this, [this] { stop(); });
  connect(Command1[0], &QPushButton::clicked, this, [this] { switchOff(); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { SavePath(); });
  connect(Command1[2], &QPushButton::clicked, this, [this] { DelPath(); });
  connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
    // Without a file, or with one that failed, the length stays empty.
    Text3->setText(failed_ || player_->source().isEmpty() ? QString() : durationText(ms));
    // The slider counts in milliseconds, so its value can go straight to setPosition; lengths
    // beyond int are cut to INT_MAX.
    Slider1->setRange(0, int(std::min<qint64>(ms, INT_MAX)));
  });
  connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
    // While the user drags the handle, playback must not pull it back.
    if (!Slider1->isSliderDown()) Slider1->setValue(int(std::min<qint64>(ms, INT_MAX)));
  });
  // sliderMoved comes only from the user's dragging, so the setValue above does not cause a seek
  // at each position change.
  connect(Slider1, &QSlider::sliderMoved, player_, [this](int v) { player_->setPosition(v); });
  connect(player_, &QMediaPlayer::playbackStateChanged, this, [this] { onPlaybackState(); });
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error e, const QString& text) {
            if (e != QMediaPlayer::NoError) loadFailed(text);
          });
  // A bad file can be reported both as an error and as a status; failed_ keeps this second path
  // from handling it again.
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus m) {
    if (m == QMediaPlayer::InvalidMedia && !failed_) loadFailed(player_->errorString());
  });

  beep_.on(BeepRule::Event::Load, false);
  // Comes last because loading a file can already emit signals, which need the controls and
  // connections made above.
  ActivatePlayer();
}

frmPlayer::~frmPlayer() = default;

bool frmPlayer::event(QEvent* e) {
  // While the signal sounds the music is paused, so playing() is false and beeping_ has to be
  // tested too. Otherwise an activation at that moment would clear the beep's flag, and the
  // resumed music would sound the signal again.
  if (e->type() == QEvent::WindowActivate && !playing() && !beeping_) {
    beep_.on(BeepRule::Event::ActivatedIdle, Check1->isChecked());
    ActivatePlayer();
  }
  return QWidget::event(e);
}

// Searches the top-level rows by key each time, because the selection may have moved on and a kept
// item pointer could dangle once the list is refilled. Null when the entry is no longer listed.
QTreeWidgetItem* frmPlayer::boundRow() const {
  QTreeWidget* lv = listView();
  if (!lv) return nullptr;
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* it = lv->topLevelItem(i); it->text(tree::colKey) == musKey_) return it;
  return nullptr;
}

void frmPlayer::ActivatePlayer() {
  QTreeWidget* lv = listView();
  QTreeWidgetItem* row = lv ? lv->currentItem() : nullptr;
  const int slot = panelSlot();
  // With no current row the earlier binding and the loaded file stay as they are.
  if (!row) return;
  const QString key = row->text(tree::colKey);
  const QString stored = row->text(tree::colMusic1 + slot);
  // A rebinding to another entry or slot finds out for itself whether the
  // file is there, and drops a file chosen for the previous one.
  if (key != musKey_ || slot != musInd_) {
    // An empty musKey_ means nothing was bound before, and then the flag given to open() stands.
    if (!musKey_.isEmpty()) exMusicFile_ = !stored.isEmpty() && QFileInfo::exists(stored);
    chosen_ = false;
    Command1[1]->setEnabled(false);
  }
  musKey_ = key;
  musInd_ = slot;
  const core::MainState& st = core::state();
  const QString apparatus = st.ART   ? QStringLiteral("Вольные упражнения")
                            : st.EST ? QStringLiteral("Эстетическая гимнастика")
                            : st.AER ? QStringLiteral("Спортивная Аэробика")
                                     : slotName(slot);
  Text1->setText(row->text(0) + QStringLiteral(", ") + row->text(1) + QStringLiteral(", ") +
                 row->text(3) + QStringLiteral(", ") + apparatus);
  // The file chosen with "..." stays until it is saved or removed (the
  // file dialog closing activates the window too).
  if (chosen_) return;
  const QString path = exMusicFile_ ? stored : QString();
  Text2->setText(path);
  // A path that is already loaded is not loaded again, so music paused before switching windows
  // keeps its position.
  if (path.isEmpty()) {
    unload();
  } else if (path != path_ || player_->source().isEmpty()) {
    path_ = path;
    PlayMusic();
  }
}

// Loads path_ without starting it; play() does that. The failure state is cleared before the
// source is set, so an error raised by the new file is not wiped out. The length reads 00:00 until
// the player reports the real one.
void frmPlayer::PlayMusic() {
  failed_ = false;
  lblError->hide();
  Text3->setText(durationText(0));
  setSourceFile(*player_, path_);
}

void frmPlayer::unload() {
  // With path_ and the source both empty, the next activation that finds a stored path loads it,
  // even if it is the same file as before.
  path_.clear();
  failed_ = false;
  player_->stop();
  player_->setSource(QUrl());
  Text3->clear();
  Slider1->setRange(0, 0);
  lblError->hide();
}

void frmPlayer::loadFailed(const QString& backendText) {
  // Set before stop(), so that signals arriving from here on already see the failure: the length
  // box stays empty and the status handler does not report the file a second time.
  failed_ = true;
  // The back-end may still report itself playing a file it never opened.
  player_->stop();
  Text3->clear();
  lblError->setText(cannotPlay(backendText));
  lblError->show();
}

bool frmPlayer::playing() const {
  return !failed_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

void frmPlayer::play() {
  // Nothing loaded (no file stored, or the stored one is gone): a sound
  // device would not help, so that is what the user is told.
  const bool empty = player_->source().isEmpty();
  if (empty || !sound_) {
    platform::msgBox(QString::fromUtf8(empty ? kNothingToPlay : kNoSoundDevice), Buttons::Ok,
                     Icon::Exclamation, QString(), this);
    return;
  }
  // The reason is already shown in lblError, so no message box is needed.
  if (failed_) return;
  player_->play();
}

void frmPlayer::pause() { player_->pause(); }
void frmPlayer::stop() { player_->stop(); }

void frmPlayer::onPlaybackState() {
  switch (player_->playbackState()) {
    case QMediaPlayer::StoppedState:
      // Reaching the end of the file also stops the player, so playing it again sounds the signal
      // again.
      beep_.on(BeepRule::Event::Stopped, Check1->isChecked());
      return;
    // Must leave the beep's flag alone, since the signal itself pauses the music.
    case QMediaPlayer::PausedState: beep_.on(BeepRule::Event::Paused, Check1->isChecked()); return;
    case QMediaPlayer::PlayingState:
      // Passes once per start: the first Playing returns true, the music is paused for the signal,
      // and the Playing that follows from resumeAfterBeep returns false and ends here.
      if (!beep_.on(BeepRule::Event::Playing, Check1->isChecked())) return;
      break;
  }
  // The signal sounds with the music paused, then the music goes on.
  const QString file = platform::programFile(QStringLiteral("Beep1.wav"));
  // Without a device or the sound file the music simply plays on; this start still counts as
  // signalled.
  if (!sound_ || !QFileInfo(file).isFile()) return;
  player_->pause();
  beeping_ = true;
  // The effect is created at the first signal and reused, so its handler is connected only once.
  if (!signal_) {
    signal_ = new QSoundEffect(this);
    signal_->setSource(QUrl::fromLocalFile(file));
    connect(signal_, &QSoundEffect::playingChanged, this, [this] {
      // playingChanged fires at the start of the signal as well as at its end; only the end may
      // resume the music.
      if (!signal_->isPlaying()) resumeAfterBeep();
    });
  }
  signal_->play();
}

void frmPlayer::resumeAfterBeep() {
  if (!beeping_) return;
  beeping_ = false;
  player_->play();
}

void frmPlayer::chooseFile() {
  const QString name = platform::openFileName(this, QStringLiteral("Open file"), QString(),
                                              QStringLiteral("Музыка (*.mp3 *.wav *.cda)"));
  // A cancelled dialog leaves the loaded file, the pending choice and the buttons untouched.
  if (name.isEmpty()) return;
  path_ = name;
  chosen_ = true;
  Text2->setText(name);
  beep_.on(BeepRule::Event::NewFile, Check1->isChecked());
  Command1[1]->setEnabled(true);
  PlayMusic();
}

void frmPlayer::SavePath() {
  const QString path = Text2->text().trimmed();
  if (path.isEmpty()) {
    platform::msgBox(QStringLiteral("Укажите путь к файлу!"), Buttons::Ok, Icon::Exclamation,
                     QString(), this);
    return;
  }
  // The title is used only in the closing message. A file without one is named by its file name
  // less the last suffix: "a.b.mp3" gives "a.b".
  QString name = player_->metaData().stringValue(QMediaMetaData::Title);
  if (name.isEmpty()) name = QFileInfo(path).completeBaseName();
  try {
    const int n =
        core::db().updateWhere(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, musKey_),
                               {{musicField(musInd_), path}});
    // No updated row means the entry is gone from the table. Returning here, as after a database
    // error, leaves chosen_ and the button set, so the choice is still pending.
    if (n == 0) {
      platform::msgBox(QStringLiteral("Участник не найден в базе: путь к файлу не сохранен."),
                       Buttons::Ok, Icon::Critical, QString(), this);
      return;
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  // The list row is a copy of the stored value that ActivatePlayer reads, so it has to follow the
  // database. A row no longer listed is skipped; the path is stored all the same.
  if (QTreeWidgetItem* row = boundRow()) row->setText(tree::colMusic1 + musInd_, path);
  // What is stored is what the player shows from now on.
  chosen_ = false;
  exMusicFile_ = QFileInfo::exists(path);
  platform::msgBox(
      QStringLiteral("Путь к файлу \"") + name + QStringLiteral("\" сохранен в баазе."),
      Buttons::Ok, Icon::Information, QString(), this);
  Command1[1]->setEnabled(false);
  // The mark belongs to the slot the panel shows now, which may differ from the one just saved.
  if (musInd_ == panelSlot()) showMusicMark(true);
}

void frmPlayer::DelPath() {
  QTreeWidgetItem* row = boundRow();
  // The row's stored path decides, not the player: a file chosen but never saved counts as no
  // music here.
  if (!row || row->text(tree::colMusic1 + musInd_).isEmpty()) {
    platform::msgBox(QStringLiteral("Для данного вида музыка не установлена!"), Buttons::Ok,
                     Icon::Information, QString(), this);
    return;
  }
  if (platform::msgBox(QStringLiteral("Удалить музыку для выбранного вида?"), Buttons::YesNo,
                       Icon::Question, QString(), this) != Answer::Yes)
    return;
  try {
    // Only the slot's field is emptied; the entry and its other slots remain. On an error the row
    // text is left alone, so list and database still agree.
    core::db().updateWhere(data::Table::GIRLS, data::keyIs(data::Table::GIRLS, musKey_),
                           {{musicField(musInd_), QString()}});
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  row->setText(tree::colMusic1 + musInd_, QString());
  // The box and the player keep the file until the next activation, which
  // shows the slot as stored: without music.
  chosen_ = false;
  Command1[1]->setEnabled(false);
  if (musInd_ == panelSlot()) showMusicMark(false);
}

void frmPlayer::switchOff() {
  // Asks only when a choice is pending. The save must come before close(), because closing
  // destroys the window along with the chosen path.
  if (Command1[1]->isEnabled() &&
      platform::msgBox(QStringLiteral("Сохранить путь к указанному файлу?"), Buttons::YesNo,
                       Icon::Question, QString(), this) == Answer::Yes)
    SavePath();
  close();
}

}  // namespace media
