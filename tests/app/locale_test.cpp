/*
 * Checks that the calendar form and a date editor show Russian text and a Monday week start. A US
 * English default is set first, then app::useRussianLocale() has to override it before the widgets
 * are built.
 */
#include <gtest/gtest.h>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>
#include <QToolButton>

#include "app/startup.h"
#include "schedule/frmcalendar.h"

// The program's calendars and date pickers speak Russian and start the week
// on Monday, whatever the machine's language.
TEST(Locale, CalendarsAndDatePickersAreRussian) {
  // Kept because the default locale belongs to the whole process; the last line puts it back for
  // later tests.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  app::useRussianLocale();

  schedule::frmCalendar cal;
  cal.MonthView1->setCurrentPage(2026, 12);
  EXPECT_EQ(cal.MonthView1->firstDayOfWeek(), Qt::Monday);
  auto* month = cal.MonthView1->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_TRUE(month);
  EXPECT_EQ(month->text().toLower(), QStringLiteral("декабрь"));
  auto* view = cal.MonthView1->findChild<QTableView*>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->model()->index(0, 0).data().toString().toLower(), QStringLiteral("пн"));

  QDateEdit edit(QDate(2026, 12, 15));
  edit.setCalendarPopup(true);
  edit.setDisplayFormat(QStringLiteral("d MMMM yyyy"));
  EXPECT_EQ(edit.text(), QStringLiteral("15 декабря 2026"));
  EXPECT_EQ(edit.calendarWidget()->firstDayOfWeek(), Qt::Monday);

  QLocale::setDefault(before);
}
