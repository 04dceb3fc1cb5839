/*
 * Lets the user drag over a range of days in a month view and start a new event with those dates.
 * The event filter does the work: it notes the cell pressed, waits until the view has handled the
 * release, and takes the view's selection as the other end. selectRange orders the two dates and
 * showRange writes them to the labels. The labels are blank during a press, and LaunchEvent
 * refuses to go on while they are, so they also serve as the test for a finished choice.
 */
#include "schedule/frmcalendar.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/commandids.h"
#include "core/commands.h"
#include "data/records.h"
#include "event/frmevent.h"
#include "platform/dialogs.h"

namespace cmd = core::cmd;

namespace schedule {

frmCalendar::frmCalendar(QWidget* parent) : core::Card(parent) {
  setObjectName(QStringLiteral("frmCalendar"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Календарь"));
  auto* lay = new QVBoxLayout(this);
  const QString create = QStringLiteral("Создать новое соревнование");
  auto* l0 =
      new QLabel(QStringLiteral("Вы можете создать новое соревнование прямо из календаря!"), this);
  auto* l1 = new QLabel(
      QStringLiteral(
          "Для этого  выберите нужную дату, или диапазон дат (не отпуская левую кнопку мыши, "
          "возможен переход на другой месяц) и нажмите \"") +
          create + QLatin1Char('"'),
      this);
  l0->setObjectName(QStringLiteral("Label1(0)"));
  l1->setObjectName(QStringLiteral("Label1(1)"));
  l1->setWordWrap(true);
  QFont bold = l0->font();
  bold.setBold(true);
  l0->setFont(bold);
  lay->addWidget(l0);
  lay->addWidget(l1);
  MonthView1 = new QCalendarWidget(this);
  MonthView1->setObjectName(QStringLiteral("MonthView1"));
  MonthView1->setGridVisible(true);
  MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  lay->addWidget(MonthView1);
  auto* frame = new QGroupBox(QStringLiteral("Выбранный период:"), this);
  auto* fl = new QHBoxLayout(frame);
  for (int i = 0; i < 3; ++i) {
    Label2[i] = new QLabel(frame);
    Label2[i]->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    Label2[i]->setAlignment(Qt::AlignCenter);
  }
  Label2[2]->setText(QStringLiteral("-"));
  fl->addWidget(Label2[0], 1);
  fl->addWidget(Label2[2]);
  fl->addWidget(Label2[1], 1);
  lay->addWidget(frame);
  auto* buttons = new QHBoxLayout;
  Command2 = new QPushButton(create, this);
  Command1 = new QPushButton(QStringLiteral("Выход"), this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1->setObjectName(QStringLiteral("Command1"));
  for (QPushButton* b : {Command2, Command1}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  lay->addLayout(buttons);
  lay->setSizeConstraint(QLayout::SetFixedSize);

  // The buttons act on a released mouse button only: the keyboard does not
  // start an event by accident.
  Command1->installEventFilter(this);
  Command2->installEventFilter(this);
  Command2->setFocusPolicy(Qt::NoFocus);
  // The mouse events of the grid arrive at the viewport of the table inside QCalendarWidget, not
  // at the calendar itself.
  if (auto* view = MonthView1->findChild<QTableView*>()) view->viewport()->installEventFilter(this);
  // Opens with today as a range of one day, so an event can be started without touching the
  // calendar.
  first_ = last_ = QDate::currentDate();
  MonthView1->setSelectedDate(first_);
  showRange();
}

// Works out the date under a point from the number in the cell and its row, since the cell's text
// has no month. Returns an invalid date for a point off the cells, a weekday name or a date
// outside the calendar's limits.
QDate frmCalendar::cellDate(const QPoint& pos) const {
  auto* view = MonthView1->findChild<QTableView*>();
  if (!view) return {};
  const QModelIndex i = view->indexAt(pos);
  bool ok = false;
  const int d = i.data(Qt::DisplayRole).toInt(&ok);
  if (!i.isValid() || !ok || d < 1) return {};  // the weekday header
  // The grid shows the tail of the month before in its first week and the
  // head of the month after in its last two.
  bool firstRowIsDays = false;
  // Row 0 holds weekday names when the header is shown and days when it is not. Trying to read it
  // as a number tells which, so that week 0 is the first row of days either way.
  view->model()->index(0, i.column()).data(Qt::DisplayRole).toString().toInt(&firstRowIsDays);
  const int week = i.row() - (firstRowIsDays ? 0 : 1);
  // With March shown, a 27 in week 0 belongs to February and a 3 in week 4 or 5 to April. The
  // shown month has at most day 7 in week 0 and is past day 20 by week 4, so the limits do not
  // catch its own days.
  QDate month(MonthView1->yearShown(), MonthView1->monthShown(), 1);
  if (week == 0 && d > 7)
    month = month.addMonths(-1);
  else if (week >= 4 && d < 15)
    month = month.addMonths(1);
  const QDate date(month.year(), month.month(), d);
  if (!date.isValid() || date < MonthView1->minimumDate() || date > MonthView1->maximumDate())
    return {};
  return date;
}

// Depends on pressing_, so callers set that before calling.
void frmCalendar::showRange() {
  const bool shown = !pressing_;
  Label2[0]->setText(shown ? data::dateText(first_) : QString());
  Label2[1]->setText(shown ? data::dateText(last_) : QString());
}

// A drag may run backwards: from the 12th to the 9th gives the 9th to the 12th. The view keeps the
// day where the drag ended selected.
void frmCalendar::selectRange(const QDate& first, const QDate& last) {
  first_ = std::min(first, last);
  last_ = std::max(first, last);
  MonthView1->setSelectedDate(last);
  pressing_ = false;
  showRange();
}

bool frmCalendar::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == Command1) {
      close();
      return true;
    }
    if (o == Command2) {
      LaunchEvent();
      return true;
    }
  }
  if (o == Command1 || o == Command2) {
    // Their clicks do nothing; the release above acts.
    return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress;
  }
  // The month view: the first day is the cell pressed (the view moves its
  // selection only on release), the last the selection after the release.
  if (e->type() == QEvent::MouseButtonPress) {
    const auto* me = static_cast<QMouseEvent*>(e);
    // A press with another button, or off the days, leaves no valid first day, so the release will
    // keep the old range.
    pressed_ = me->button() == Qt::LeftButton ? cellDate(me->position().toPoint()) : QDate();
    pressing_ = true;
    showRange();
  } else if (e->type() == QEvent::MouseButtonRelease && pressing_) {
    const auto* me = static_cast<QMouseEvent*>(e);
    const bool onDay = pressed_.isValid() && me->button() == Qt::LeftButton &&
                       cellDate(me->position().toPoint()).isValid();
    // The filter sees the release before the view does, so selectedDate() is still the old one
    // here. The queued call runs after the view has moved its selection.
    QMetaObject::invokeMethod(
        this,
        [this, onDay] {
          if (onDay) {
            selectRange(pressed_, MonthView1->selectedDate());
          } else {
            // Not a day pressed and released: the range stays as it was.
            pressing_ = false;
            showRange();
          }
        },
        Qt::QueuedConnection);
  }
  return QDialog::eventFilter(o, e);
}

// Returns true only when the user confirms. The dates are handed over before the new-event command
// runs, so that they are set by the time it starts.
bool frmCalendar::LaunchEvent() {
  if (Label2[0]->text().isEmpty() || Label2[1]->text().isEmpty()) {
    platform::msgBox(QStringLiteral("Не выбран диапвзон дат!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString(), this);
    return false;
  }
  const auto a =
      platform::msgBox(QStringLiteral("Создать новое соревнование с ") + Label2[0]->text() +
                           QStringLiteral(" по ") + Label2[1]->text() + QLatin1Char('?'),
                       platform::Buttons::YesNo, platform::Icon::Question, QString(), this);
  if (a != platform::Answer::Yes) return false;
  event::presetNewEventDates(first_, last_);
  core::commands().run(cmd::frmMain_mnuNewEvent_Click);
  close();
  return true;
}

}  // namespace schedule
