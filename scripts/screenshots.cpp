// Pictures of the main window and the cards for a look by eye: the real
// program started in-process on a small competition, each window grabbed.
//   screenshots <folder> [width ...]   (default widths 900 1280 1920)
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "app/frmhelpres.h"
#include "app/frmmain.h"
#include "core/app.h"
#include "core/mainstate.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "event/frmevent.h"
#include "event/frmeventjudge.h"
#include "groups/frmflow.h"
#include "platform/settings.h"
#include "realprogram.h"
#include "tree/frmsetcolumns.h"

using data::Table;

namespace {

// What main needs after the program has taken over the database: the keys of the rows that fill
// added, so that the same rows can be selected and opened later.
struct Made {
  QString event, group;
  std::vector<std::pair<QString, QString>> cards;  // picture name, group key
};

// Builds the tree from the top down, one event, one day and eight groups, because each row is
// added under its parent's fullKey. The shorter key is what gets handed back, and the judge's row
// refers to its event by that one too.
Made fill(data::Database& db) {
  Made m;
  const auto ev = data::addTreeRow(
      db, Table::EVENTS, 'R', QString(),
      {{fld::EVENT_FULLNAME,
        QStringLiteral("Открытое первенство города по художественной гимнастике "
                       "памяти заслуженного тренера России")},
       {fld::EVENT_NAME, QStringLiteral("Открытое первенство города по художественной гимнастике")},
       {fld::EVENT_CITY, QStringLiteral("Казань")},
       {fld::EVENT_PLACE, QStringLiteral("Дворец спорта")},
       {fld::EVENT_ORGANIZER, QStringLiteral("Федерация художественной гимнастики")}});
  m.event = ev.key;
  db.insert(Table::JUDGES, {{fld::JUDGE_EVENT, ev.key},
                            {fld::JUDGE_NAME, QStringLiteral("Сидорова Наталья Викторовна")},
                            {fld::JUDGE_POS, 1},
                            {fld::JUDGE_CITY, QStringLiteral("Казань")}});
  const auto day =
      data::addTreeRow(db, Table::DATES, 'D', ev.fullKey,
                       {{fld::DATE_NAME, QStringLiteral("1-й день")}, {fld::DATE_N, 1}});
  // Adds a group under the one day and gives back its key. The fields come by value, so the name
  // can be appended without touching the caller's list.
  auto group = [&](const QString& name, data::FieldValues f) {
    f.emplace_back(fld::FLOW_FULLNAME, name);
    return data::addTreeRow(db, Table::FLOWS, 'F', day.fullKey, f).key;
  };
  // Made ahead of the list because it serves twice: selected in the main window, and opened as the
  // "rhythmic" card.
  m.group =
      group(QStringLiteral("2012 г.р., мастера спорта"), {{fld::FLOW_GROUP, 0},
                                                          {fld::FLOW_VID, QStringLiteral("4 вида")},
                                                          {fld::FLOW_V1, 1},
                                                          {fld::FLOW_V2, 2}});
  // A braced list is evaluated left to right, so the groups are added to the day in the order
  // written here.
  m.cards = {
      {QStringLiteral("rhythmic"), m.group},
      {QStringLiteral("aerobics"),
       group(QStringLiteral("Аэробика"), {{fld::FLOW_AER, true}, {fld::FLOW_AER_CAT, 0}})},
      {QStringLiteral("trio"),
       group(QStringLiteral("Трио"), {{fld::FLOW_GROUP, 1},
                                      {fld::FLOW_GROUP_TYPE, 2},
                                      {fld::FLOW_VID, QStringLiteral("2 вида")},
                                      {fld::FLOW_V1, 1}})},
      {QStringLiteral("fitness"),
       group(QStringLiteral("ОФП"), {{fld::FLOW_OFP, true},
                                     {fld::FLOW_OFP_N, 2},
                                     {fld::FLOW_OFP_EX1, QStringLiteral("Бег 30 м")},
                                     {fld::FLOW_OFP_EX2, QStringLiteral("Прыжок в длину")}})},
      {QStringLiteral("aesthetic"),
       group(QStringLiteral("Эстетическая"), {{fld::FLOW_EST, true}, {fld::FLOW_EST_GR, 1}})},
      {QStringLiteral("kata"),
       group(QStringLiteral("Ката"), {{fld::FLOW_KAT, true}, {fld::FLOW_KAT_SEX, 0}})},
      {QStringLiteral("artistic"),
       group(QStringLiteral("Спортивная"), {{fld::FLOW_ART, true}, {fld::FLOW_ART_AGE_NUMBER, 6}})},
      {QStringLiteral("men"),
       group(QStringLiteral("Мужчины"), {{fld::FLOW_MAN, true}, {fld::FLOW_MAN_CAT, 1}})},
  };
  return m;
}

// Pending events are run between showing and grabbing, so the picture has the window laid out and
// painted.
void save(QWidget& w, const QString& file) {
  w.show();
  QApplication::processEvents();
  w.grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform while QApplication is constructed, so this has to come first. A platform
  // already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TARVEX_NO_OPEN", "1");
  QApplication a(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  if (args.isEmpty()) {
    fprintf(stderr, "usage: screenshots <folder> [width ...]\n");
    return 2;
  }
  // Made absolute, so a later change of the working directory can't move the output.
  const QString out = QDir(args.takeFirst()).absolutePath();
  QDir().mkpath(out);
  if (args.isEmpty())
    args = {QStringLiteral("900"), QStringLiteral("1280"), QStringLiteral("1920")};

  // Each width starts a new program and fills its own database, so the keys in m hold for one pass
  // only. m is declared before p because the fill callback writes to it by reference.
  for (const QString& w : args) {
    Made m;
    const int px = w.toInt();
    RealProgram p([&](data::Database& db) { m = fill(db); }, {},
                  [px] {
                    // The size is stored at fifteen units a pixel, with the height at 9/16 of the
                    // width: 1280 gives 19200 and 10800, which is 720 pixels. Multiplying before
                    // the integer division keeps the rounding below one unit.
                    platform::settings::write(QStringLiteral("MainWidth"),
                                              QString::number(px * 15));
                    platform::settings::write(QStringLiteral("MainHeight"),
                                              QString::number(px * 15 * 9 / 16));
                  });
    if (!p.started()) return 1;
    p.main().SelectNode(m.group);
    QApplication::processEvents();
    p.main().grab().save(out + QStringLiteral("/main_%1.png").arg(w));
    // The cards are taken on the first width only; the later passes add just their main window
    // picture.
    if (w != args.front()) continue;

    // The cards, once.
    tree::frmSetColumns cols(*p.main().listView(), &p.main());
    save(cols, out + QStringLiteral("/columns.png"));
    // The card's constructor gets no key, so the shared state must name the event, and say that it
    // isn't a new one, before the card is built.
    core::state().AddEvent = false;
    core::state().CurKey = m.event;
    {
      event::frmEvent c;
      c.show();
      for (int t = 0; t < c.SSTab1->count(); ++t) {
        c.SSTab1->setCurrentIndex(t);
        QApplication::processEvents();
        c.grab().save(out + QStringLiteral("/event%1.png").arg(t));
      }
      // The loop above left the last tab open. The judge card is built on the event card, so it is
      // declared after it and destroyed before it.
      c.SSTab1->setCurrentIndex(1);
      c.addNew = false;
      event::frmEventJudge card(&c);
      save(card, out + QStringLiteral("/judge.png"));
    }
    {
      // A rules file that is not there: the message, then the window.
      core::MainState missing;
      // A state of its own, so the shared one the other cards use isn't switched to this
      // discipline.
      missing.KAT = true;
      auto* rules = new app::frmHelpRes(missing, &p.main());
      save(*rules, out + QStringLiteral("/rules_missing.png"));
      rules->close();
    }
    for (const auto& [name, key] : m.cards) {
      // Set again for each group before its card is constructed, as with the event; each card is
      // gone before the next key is set.
      core::state().AddFlow = false;
      core::state().CurKey = key;
      groups::frmFlow c;
      save(c, out + QStringLiteral("/flow_%1.png").arg(name));
    }
  }
  return 0;
}
