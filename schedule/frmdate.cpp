/*
 * Shows and saves one day of an event, either a new day at one end of it or an existing one. The
 * shared NewDate flag picks the mode: a new day offers two dates in Combo1, an existing day shows
 * its date in DTPicker1. The times live in start_ and end_ as minutes of the day; the boxes only
 * display them, and the arrows change both through step(). save() writes the day, refreshes the
 * tree and reloads the card, and after a first save it turns the card from adding to editing.
 */
#include "schedule/frmdate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "schedule/timing.h"
#include "schedule/widgets.h"
#include "tree/competitiontree.h"

namespace schedule {

using data::Table;

namespace {

constexpr int kDay = 24 * 60;

// The second % is needed because C++ keeps the sign of the dividend: -5 % 1440 is -5, adding 1440
// gives 1435, which is 23:55. A value past midnight such as 1445 becomes 5.
int wrapDay(int t) { return ((t % kDay) + kDay) % kDay; }

QLabel* note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  // A fixed width lets the card take the height its notes need, so a longer
  // note after the first save is never cut off.
  l->setFixedWidth(300);
  return l;
}

}  // namespace

frmDate::frmDate(core::Context host, QWidget* parent) : core::Card(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("frmDate"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("День соревнований"));
  auto* lay = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  core::SaveExitLook look;
  look.flat = true;
  core::addSaveExit(*bar, Command1, look);
  bar->addStretch();
  lay->addLayout(bar);

  auto* dateFrame = new QGroupBox(QStringLiteral("Дата*"), this);
  auto* dl = new QHBoxLayout(dateFrame);
  Combo1 = new QComboBox(dateFrame);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  DTPicker1 = new QDateEdit(dateFrame);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPicker1->setCalendarPopup(true);
  dl->addWidget(Combo1, 1);
  dl->addWidget(DTPicker1, 1);
  lay->addWidget(dateFrame);

  const char* frames[2] = {"Время начала**", "Время окончания***"};
  for (int i = 0; i < 2; ++i) {
    auto* f = new QGroupBox(QString::fromUtf8(frames[i]), this);
    auto* g = new QHBoxLayout(f);
    Text2[i] = timeBox(QStringLiteral("Text2(%1)").arg(i), f);
    Text3[i] = timeBox(QStringLiteral("Text3(%1)").arg(i), f);
    UpDown1[i] = new UpDown(QStringLiteral("UpDown1(%1)").arg(i), f);
    UpDown3[i] = new UpDown(QStringLiteral("UpDown3(%1)").arg(i), f);
    // Typing is shut off because save() takes start_ and end_, not the text of the boxes; typed
    // text would be shown but not stored.
    for (QLineEdit* e : {Text2[i], Text3[i]}) e->setReadOnly(true);
    g->addWidget(Text2[i]);
    g->addWidget(UpDown1[i]);
    g->addWidget(new QLabel(QStringLiteral("час"), f));
    g->addSpacing(12);
    g->addWidget(Text3[i]);
    g->addWidget(UpDown3[i]);
    g->addWidget(new QLabel(QStringLiteral("мин"), f));
    g->addStretch();
    lay->addWidget(f);
  }
  // The end follows the start (and the recomputation); its arrows are never shown.
  for (UpDown* u : {UpDown1[1], UpDown3[1]}) {
    QSizePolicy p = u->sizePolicy();
    p.setRetainSizeWhenHidden(true);  // the end boxes stay under the start boxes
    u->setSizePolicy(p);
    u->hide();
  }

  auto* notes = new QGroupBox(QStringLiteral("Примечания"), this);
  auto* nl = new QVBoxLayout(notes);
  Label1 = note(QString(), notes);
  Label1->setObjectName(QStringLiteral("Label1"));
  nl->addWidget(Label1);
  nl->addWidget(note(QStringLiteral("**После сохранения время начала выступления групп (событий) "
                                    "будет пересчитано автоматически"),
                     notes));
  nl->addWidget(note(QStringLiteral("***Рассчитывается автоматически, в зависимости от кол-ва "
                                    "участников, видов, времени одного выступления"),
                     notes));
  lay->addWidget(notes);
  lay->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command1[0], &QToolButton::clicked, this, [this] { save(); });
  connect(Command1[1], &QToolButton::clicked, this, [this] { close(); });
  // Only the start arrows are connected. The step count d is scaled to minutes, 60 for the hour
  // arrows and 5 for the minute arrows, so both pairs share step().
  connect(UpDown1[0], &UpDown::stepped, this, [this](int d) { step(60 * d); });
  connect(UpDown3[0], &UpDown::stepped, this, [this](int d) { step(5 * d); });
  // Filling Combo1 below fires this signal as well; the setChanged(false) at the end of the
  // constructor clears the mark that leaves.
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
  connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { markChanged(); });

  // The event of the selected node (the event itself or one of its days).
  const QString sel = host_.selectedKey();
  // A key of kind R is the event itself; for any other node the event is looked up from the node's
  // key.
  eventKey_ = data::kindOf(sel) == QLatin1Char('R') ? sel : eventKeyOf(host_.database(), sel);
  if (host_.st->NewDate) {
    Label1->setText(QStringLiteral(
        "*Допускается добавление даты после последнего дня или перед первым днем соревнования."));
    EventDates d = eventDates(host_.database(), eventKey_);
    // Without a valid first date from eventDates(), the dates stored in the event's own row are
    // used instead.
    if (!d.start.isValid()) {
      if (auto ev = host_.database().first(Table::EVENTS, data::keyIs(Table::EVENTS, eventKey_))) {
        d.start = data::parseDateText(ev->text(fld::EVENT_START));
        d.end = data::parseDateText(ev->text(fld::EVENT_END));
      }
    }
    const QDate today = QDate::currentDate();
    // The order of the two items matters: save() reads index 0 as a day before the first and
    // anything else as a day after the last. An event from 10.05 to 12.05 offers 09.05 and 13.05,
    // with the later one preselected. A date that can't be determined is replaced by today's.
    Combo1->addItem(data::dateText(d.start.isValid() ? d.start.addDays(-1) : today));
    Combo1->addItem(data::dateText(d.end.isValid() ? d.end.addDays(1) : today));
    Combo1->setCurrentIndex(1);
    DTPicker1->hide();
    setWindowTitle(QStringLiteral("Добавить дату"));
    // A new day starts and ends at 9:00, so it has no length yet.
    start_ = end_ = 9 * 60;
    showTimes();
    greyEnd();
  } else {
    LoadCard();
  }
  setChanged(false);
}

// The end is greyed while TimeCheck is on, the same flag that makes save() run the time
// recomputation. The boxes are read-only either way, so this changes only their look.
void frmDate::greyEnd() {
  const bool grey = host_.st->TimeCheck;
  for (QLineEdit* e : {Text2[1], Text3[1]}) e->setEnabled(!grey);
  UpDown1[1]->setEnabled(!grey);
  UpDown3[1]->setEnabled(!grey);
}

// Loads the day named by the shared EditKey, which must be set before the call. It runs when an
// existing day is opened and again after each successful save. If the row is missing, the title
// and times keep their previous values.
void frmDate::LoadCard() {
  const QString key = host_.st->EditKey;
  Label1->setText(
      QStringLiteral("*Изменение даты допускается только для первого и последнего дня. Остальные "
                     "даты при этом буду так же автоматически изменены."));
  pos_ = dayPosition(host_.database(), eventKey_, key);
  // A middle day, or one whose position isn't found, can't have its date changed, only its times.
  DTPicker1->setEnabled(pos_ != DayPosition::Middle && pos_ != DayPosition::Missing);
  if (auto day = host_.database().first(Table::DATES, data::keyIs(Table::DATES, key))) {
    setWindowTitle(day->text(fld::DATE_N) + QStringLiteral("-й день: ") +
                   day->text(fld::DATE_VALUE));
    // An unreadable start falls back to 9:00, and an unreadable end to the start.
    start_ =
        toMinutes(day->text(fld::DATE_HOUR_FROM), day->text(fld::DATE_MIN_FROM)).value_or(9 * 60);
    end_ = toMinutes(day->text(fld::DATE_HOUR_TO), day->text(fld::DATE_MIN_TO)).value_or(start_);
    // Loading the date is not an edit: unblocked, setDate() would reach markChanged().
    const QSignalBlocker b(DTPicker1);
    DTPicker1->setDate(data::parseDateText(day->text(fld::DATE_VALUE)));
  }
  showTimes();
  greyEnd();
  // Needed for the switch after a first save, when the card still shows Combo1 and the constructor
  // has hidden the picker.
  Combo1->hide();
  DTPicker1->show();
}

void frmDate::showTimes() {
  Text2[0]->setText(hourText(start_));
  Text3[0]->setText(minuteText(start_));
  Text2[1]->setText(hourText(end_));
  Text3[1]->setText(minuteText(end_));
}

void frmDate::step(int minutes) {
  // In minutes of the day, so a five-minute step carries into the hour; the
  // end keeps its distance from the start.
  start_ = wrapDay(start_ + minutes);
  // Each time wraps on its own, so the distance holds modulo a day: an hour added to 22:00 and
  // 23:30 gives 1380 and 30, that is 23:00 and 0:30.
  end_ = wrapDay(end_ + minutes);
  showTimes();
  markChanged();
}

// On a database error the changed mark stays set and false is returned, which saveChanges() passes
// on to the base card.
bool frmDate::save() {
  data::Database& db = host_.database();
  try {
    if (host_.st->NewDate) {
      const QString key = addDay(db, eventKey_, Combo1->currentIndex() == 0, start_, end_);
      // The new day has no node until the tree is rebuilt, so selecting it by key has to come
      // after.
      host_.rebuildTree();
      host_.calcGirls();
      host_.selectNode(key);
      host_.nodeClick();
      host_.sortTree();
      // Both values must be set before LoadCard(), which reads EditKey. With NewDate off, the next
      // save updates this day instead of adding another.
      host_.st->NewDate = false;
      host_.st->EditKey = key;
      LoadCard();
    } else {
      const QString key = host_.st->EditKey;
      const bool shifted = saveDay(db, key, DTPicker1->date(), start_, end_);
      // A true result calls for a full rebuild, after which the day is selected again. Otherwise
      // only this day's node is refreshed, and its text and its tag role must receive the same
      // name.
      if (shifted) {
        host_.rebuildTree();
        host_.selectNode(key);
      } else if (auto day = db.first(Table::DATES, data::keyIs(Table::DATES, key))) {
        if (QTreeWidgetItem* n = tree::FindNode(*host_.tv, key)) {
          n->setText(0, day->text(fld::DATE_NAME));
          n->setData(0, core::kNodeTagRole, day->text(fld::DATE_NAME));
        }
      }
      if (host_.st->TimeCheck) {
        TimeControll(host_);
        TimeControll(host_);
      }
      if (shifted) host_.sortTree();
      host_.calcGirls();
      // Comes after the recomputation so that the card shows the times now stored, not those the
      // user set.
      LoadCard();
    }
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return false;
  }
  setChanged(false);
  return true;
}

}  // namespace schedule
