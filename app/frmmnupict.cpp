/*
 * Builds the program's popup menus from one static table and runs the command tied to the item the
 * user chooses. The constructor turns each table row into a QAction and keeps two maps, from name
 * to action and from action to its table row. A choice travels from the action's signal to
 * choose(), which finds the row again and passes its target and argument to core::commands().
 * Around each opening, items whose command is not available are disabled and then given back their
 * state. Other code reaches menus by number and items by name.
 */
#include "app/frmmnupict.h"

#include <QAction>
#include <QMenu>
#include <exception>

#include "app/icons.h"
#include "app/mainsettings.h"
#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "data/database.h"
#include "platform/dialogs.h"

namespace cmd = core::cmd;

namespace app {
namespace {

using D = PopupItemDef;
// A null name is what marks a separator, and the constructor branches on it. The separator's own
// name goes into the last field, so it can still be looked up and hidden, as happens with mnuSep3.
D sep(const char* name) { return D{nullptr, nullptr, -1, nullptr, 0, false, name}; }
// An ordinary item, whose command gets the argument 0. A picture of -1 means no icon, and quiet
// makes choose() drop errors without a message.
D it(const char* name, const char* caption, int pic, const char* target, bool quiet = false) {
  return D{name, caption, pic, target, 0, quiet, nullptr};
}
// For items that share one command and differ by argument: "mnuOFP(1)" runs frmFlow_mnuOFP_Click
// with 1, while "mnuOFP(2)" runs the same command with 2. These items always report their errors.
D idx(const char* name, const char* caption, int pic, const char* target, int arg) {
  return D{name, caption, pic, target, arg, false, nullptr};
}

// The place in the outer list is the popup's number less one, so a new menu belongs at the end;
// put in the middle, it would shift the numbers that popup() answers to. Names must be unique
// across all menus, separators included, because they share one map: a repeated name would hide
// the earlier item, and choosing that item would run the later one's command. Hence pairs such as
// mnuDetalies and mnuDetalies1.
std::vector<std::vector<D>> build() {
  return {
      // 1: event node of the tree
      {it("mnuEventEdit", "Настройки соревнования", 0, cmd::frmMain_mnuEditEvent_Click),
       it("mnuNewEvent", "Новое соревнование", 1, cmd::frmMain_mnuNewEvent_Click),
       it("mnuDelEvent", "Удалить соревнование", 2, cmd::frmMain_mnuDelEvent_Click), sep("Sep1"),
       it("mnuAddDate1", "Добавить дату", 3, cmd::frmMain_mnuAddDate1_Click), sep("Sep_2"),
       it("mnuInfo1", "Общая информация", 4, cmd::frmMain_mnuInfo1_Click, true),
       it("mnuProg1", "Программа соревнований", 4, cmd::frmMain_mnuProg1_Click, true),
       it("mnuListOfGirls1", "Список спортсменов", 4, cmd::frmMain_mnuListOfGirls1_Click, true),
       it("mnuJudges1", "Судейская бригада", 4, cmd::frmMain_mnuJudges1_Click, true), sep("Sep3"),
       it("mnuEnsureVisible", "Развернуть все соревнование", 5,
          cmd::frmMain_mnuEnsureVisible_Click),
       it("mnuCollapse", "Свернуть все соревнование", 6, cmd::frmMain_mnuCollaps_Click),
       sep("mnuSep10"), it("mnuUnloadEvent1", "Выгрузить соревнование", 30, cmd::frmEventUnload),
       sep("Sep50"),
       it("mnuMakeFinal", "Создать Финальное соревнование", 60, cmd::frmMain_mnuMakeFinal_Click)},
      // 2: group node
      {it("mnuEditFlow", "Настройки группы", 7, cmd::frmMain_mnuEditFlow_Click),
       it("mnuNewFlow", "Добавить группу", 8, cmd::frmMain_mnuNewFlow_Click),
       it("mnuChangeGroup", "Пересоздать группу", 9, cmd::frmMain_mnuChangeGroup_Click),
       it("mnuChangeFlDate", "Изменить дату/время выступления", 43,
          cmd::frmMain_mnuChangeFlDate_Click),
       it("mnuAddFlDate", "Копировать на другую дату/время", 44, cmd::frmMain_mnuAddFlDate_Click),
       it("mnuDelFlow", "Удалить группу", 10, cmd::frmMain_mnuDelFlow_Click), sep("Sep4"),
       it("mnuAddBreakF", "Добавить событие", 11, cmd::frmMain_mnuAddBreakF_Click),
       it("mnuAddSubflowDate", "Добавить поток", 12, cmd::frmMain_mnuAddSubflowDate_Click),
       sep("Sep5"), it("mnuSvod2", "Итоговый протокол", 4, cmd::frmMain_mnuSvod2_Click)},
      // 3: day node
      {it("mnuEditTime", "Настройки даты", 13, cmd::frmMain_mnuEditTime_Click),
       it("mnuAddDate", "Добавить дату", 3, cmd::frmMain_mnuAddDate_Click),
       it("mnuDelDate", "Удалить дату", 14, cmd::frmMain_mnuDelDate_Click), sep("Sep6"),
       it("mnuNewFlow3", "Добавить группу", 8, cmd::frmMain_mnuNewFlow3_Click),
       it("mnuAddBreak", "Добавить событие", 11, cmd::frmMain_mnuAddBreak_Click), sep("Sep7"),
       it("mnuStartProt3", "Стартовый протокол", 4, cmd::frmMain_mnuStartProt3_Click, true),
       sep("Sep16"),
       it("mnuEnsureVisibleDate", "Развернуть весь день", 5,
          cmd::frmMain_mnuEnsureVisibleDate_Click),
       it("mnuCollapsDate", "Свернуть весь день", 6, cmd::frmMain_mnuCollapsDate_Click),
       sep("mnuSep1"),
       it("mnuCalcRes", "Распределить по категориям", 54, cmd::frmMain_mnuCalcResults_Click)},
      // 4: schedule item
      {it("mnuEditBrake", "Настройки события", 15, cmd::frmMain_mnuEditBrake_Click),
       it("mnuAddBrake", "Добавить событие", 11, cmd::frmMain_mnuAddBrake_Click),
       it("mnuDelBrake", "Удалить событие", 16, cmd::frmMain_mnuDelBrake_Click)},
      // 5: participant list
      {it("mnuEditGirl", "Карточка спортсмена", 20, cmd::frmMain_mnuEditGirl_Click),
       it("mnuAddGirl5", "Добавьть спортсмена", 17, cmd::frmMain_mnuAddGirl5_Click),
       sep("Sep8"),
       it("mnuCutGirl", "Перенести в другую группу/поток", 21, cmd::frmMain_mnuCutGirl_Click),
       it("mnuCopyGirl", "Копировать в другую группу/поток", 22, cmd::frmMain_mnuCopyGirl_Click),
       it("mnuPasteGirl", "Вставить из другой группы/потока", 23, cmd::frmMain_mnuPasteGirl_Click),
       sep("mnuFileBar5"),
       it("mnuDelGirl", "Удалить спортсмена", 24, cmd::frmMain_mnuDelGirl_Click),
       it("mnuDelClub", "Удалить/восстановить всех спортсменов из Клуба", 56,
          cmd::frmMain_mnuDelClub_Click),
       it("mnuDelCity", "Удалить/восстановить всех спортсменов из Города", 57,
          cmd::frmMain_mnuDelCity_Click),
       it("mnuDelCoach", "Удалить/восстановить всех спортсменов от Тренера", 58,
          cmd::frmMain_mnuDelCoach_Click),
       sep("Sep12"),
       it("mnuPredst1", "Представление команды (групп.)", 4, cmd::frmMain_mnuPredst1_Click, true),
       it("mnuSetCol", "Настройка колонок", 25, cmd::frmMain_mnuSetCol_Click),
       sep("Sep13"),
       it("mnuMusicPath", "Установить музыку для вида", 26, cmd::frmMain_mnuMusicPath_Click),
       it("mnuDelMusic", "Отменить музыку для вида", 27, cmd::frmMain_mnuDelMusic_Click),
       sep("Sep__1"),
       it("mnuChangeClub", "Изменить название Клуба", 31, cmd::frmMain_mnuChangeClub_Click),
       it("mnuChangeCity", "Изменить название Города", 31, cmd::frmMain_mnuChangeCity_Click),
       it("mnuChangeCoach", "Изменить имя Тренера", 31, cmd::frmMain_mnuChangeCoach_Click),
       it("mnuChangeCategory", "Изменить название Разряда", 31,
          cmd::frmMain_mnuChangeCategory_Click)},
      // 6: flow node
      {it("mnuEditSubflow", "Настройки потока", 19, cmd::frmMain_mnuEditSubflow_Click),
       it("mnuAddSubflow", "Добавить поток", 12, cmd::frmMain_mnuAddSubflow_Click),
       it("mnuDelSubflow", "Удалить поток", 18, cmd::frmMain_mnuDelSubflow_Click), sep("Sep9"),
       it("mnuAddBrake6", "Добавить событие", 11, cmd::frmMain_mnuAddBrake6_Click), sep("Sep10"),
       it("mnuAddGirl", "Добавить спортсмена", 17, cmd::frmMain_mnuAddGirl_Click)},
      // 7: apparatus picture of the score panel
      {it("mnuCopyApp", "Копировать изображение", 41, cmd::frmMain_mnuCopyApp_Click), sep("Sep14"),
       it("mnuMusicPath1", "Установить музыку для вида", 26, cmd::frmMain_mnuMusicPath1_Click),
       it("mnuDelMusic1", "Отменить музыку для вида", 27, cmd::frmMain_mnuDelMusic1_Click),
       sep("Sep15"),
       it("mnuBeep", "Звуковой сигнал при выборе вида с музыкой", -1, cmd::frmMain_mnuBeep_Click),
       sep("Sep40"),
       it("nmuCopyBalls", "Копировать оценки за вид", 28, cmd::frmMain_mnuCopyBalls_Click),
       it("mnuMoveBalls", "Вырезать оценки за вид", 51, cmd::frmMain_mnuMoveBalls_Click),
       it("mnuPasteBalls", "Вставить оценки за вид", 52, cmd::frmMain_mnuPasteBalls_Click),
       it("mnuDelBalls", "Удалить оценки за вид", 42, cmd::frmMain_mnuDelBalls_Click)},
      // 8: results window list
      {it("mnuDetalies", "Таблица оценок", 32, cmd::frmResults_mnuDetalies_Click),
       it("mnuShow", "Показать в соревновании", 33, cmd::frmResults_mnuShow_Click), sep("Sep2"),
       it("mnuFind", "Состав команды (командный зачет)", 34, cmd::frmResults_mnuFind_Click)},
      // 9: search window list
      {it("mnuDetalies1", "Таблица оценок", 32, cmd::frmFind_mnuDetalies_Click),
       it("mnuShow1", "Показать в соревновании", 33, cmd::frmFind_mnuShow_Click), sep("Sep_2_1"),
       it("mnuClearAll", "Сброс параметров", 35, cmd::frmFind_mnuClearAll_Click)},
      // 10: judges list of the event card
      {it("mnuAddJ", "Добавить судью", 38, cmd::frmEvent_mnuAddJ_Click),
       it("mnuEditJ", "Изменить данные судьи", 37, cmd::frmEvent_mnuEditJ_Click),
       it("mnuDelJ", "Удалить судью из списка", 36, cmd::frmEvent_mnuDelJ_Click)},
      // 11: logo of the event card
      {it("mnuLoadL", "Загрузить из файла", 39, cmd::frmEvent_mnuLoad_Click),
       it("mnuPasteL", "Вставить из буфера", 40, cmd::frmEvent_mnuPaste_Click),
       it("mnuCopyL", "Копировать в буфер", 41, cmd::frmEvent_mnuCopy_Click),
       it("mnuClearL", "Очистить изображение", 42, cmd::frmEvent_mnuClear_Click)},
      // 12: fitness-test exercises of the group card
      {idx("mnuOFP(0)", "Добавить элемент", 46, cmd::frmFlow_mnuOFP_Click, 0),
       idx("mnuOFP(1)", "Изменить название", 47, cmd::frmFlow_mnuOFP_Click, 1),
       idx("mnuOFP(2)", "Удалить элемент", 48, cmd::frmFlow_mnuOFP_Click, 2)},
      // 13: the same in the group builder
      {idx("mnuOFP1(0)", "Добавить элемент", 46, cmd::frmList_mnuOFP_Click, 0),
       idx("mnuOFP1(1)", "Изменить название", 47, cmd::frmList_mnuOFP_Click, 1),
       idx("mnuOFP1(2)", "Удалить элемент", 48, cmd::frmList_mnuOFP_Click, 2)},
      // 14: apparatus row of the artistic panel
      {it("mnuCopyCell", "Копировать оценки в строке", 50, cmd::frmMain_mnuCopyCell_Click),
       it("mnuCutCell", "Вырезать оценки в строке", 51, cmd::frmMain_mnuCutCell_Click),
       it("mnuPasteCell", "Вставить оценки в строку", 52, cmd::frmMain_mnuPasteCell_Click),
       it("mnuDelCell", "Удалить оценки из строки", 53, cmd::frmMain_mnuDelCell_Click)},
      // 15, 16: medal table and regional statistics
      {it("mnuChangeName", "Изменить название", 31, cmd::frmMedals_mnuChangeName_Click)},
      {it("mnuChangeNameR", "Изменить название", 31, cmd::frmRegions_mnuChangeName_Click)},
      // 17: results day node
      {it("mnuDelRes", "Удалить Итоги", 55, cmd::frmMain_mnuDelRes_Click), sep("mnuSep2"),
       it("mnuReculcRes", "Перераспределить по категориям", 54, cmd::frmMain_mnuCalcResults_Click)},
      // 18: judge field of the network window
      {it("mnuSend", "Отправить сообщение", 59, cmd::frmWinsock_mnuSend_Click)},
      // 19: journal of received marks
      {it("nmuDelMarK", "Удалить запись", 53, cmd::frmResTable_mnuDelMark_Click)},
      // 20: column captions of the rhythmic panel
      {it("mnuCopyAllMarks", "Копировать все оценки", 50, cmd::frmMain_CopyAllMarks),
       it("mnuCutAllMarks", "Вырезать все оценки", 51, cmd::frmMain_CutAllMarks),
       it("mnuPasteAllMarks", "Вставить все оценки", 52, cmd::frmMain_PasteAllMarks),
       it("mnuDelAllMarks", "Удалить все оценки", 53, cmd::frmMain_DelAllMarks), sep("mnuSep3"),
       it("mnuCalcD_WA", "Расчет оценки D для упражнений БП", 54, cmd::frmMain_CalcD_WA)},
  };
}

// Main window procedures that only open another subsystem's window: they
// are live when that window is.
QString requiredFor(const QString& target) {
  // Used only to decide whether an item is live; choose() still runs the item's own target. For
  // mnuNewEvent the test is therefore made on cmd::frmEvent, not on the procedure that opens it.
  // Any target without an entry here stands for itself.
  if (target == QLatin1String(cmd::frmMain_mnuNewEvent_Click))
    return QString::fromLatin1(cmd::frmEvent);
  if (target == QLatin1String(cmd::frmMain_mnuSetCol_Click))
    return QString::fromLatin1(cmd::frmSetColumns);
  return target;
}

}  // namespace

// Built at the first call and then kept until the program ends. The popup window stores pointers
// to its rows, so the table must stay in place and unchanged, which the const reference helps to
// ensure.
const std::vector<std::vector<PopupItemDef>>& popupTable() {
  static const auto t = build();
  return t;
}

// The order matters: the menus and maps are filled first, then the starting states are set through
// the maps, and the icons come last.
frmMnuPict::frmMnuPict() {
  setObjectName(QStringLiteral("frmMnuPict"));
  setWindowTitle(QStringLiteral("frmMnuPict"));
  // Never on screen, in the task bar or the window switcher.
  setAttribute(Qt::WA_DontShowOnScreen);
  // Must be a reference: a copy would die with the constructor and leave the pointers in defs_
  // dangling.
  const auto& table = popupTable();
  for (size_t n = 0; n < table.size(); ++n) {
    auto* m = new QMenu(this);
    // Numbered from 1 like popup(), so the first list becomes mnuPopup1.
    m->setObjectName(QStringLiteral("mnuPopup%1").arg(n + 1));
    m->setTitle(QStringLiteral("Pop%1").arg(n + 1));
    for (const PopupItemDef& d : table[n]) {
      QAction* a = nullptr;
      if (!d.name) {
        a = m->addSeparator();
        // A separator gets a name but no row in defs_ and no connection, which is how choose() and
        // onAboutToShow() tell it from a real item.
        a->setObjectName(QString::fromUtf8(d.sepName));
      } else {
        a = m->addAction(QString::fromUtf8(d.caption));
        a->setObjectName(QString::fromUtf8(d.name));
        defs_.insert(a, &d);
        // The name is captured by value, since the loop variables are gone when the signal
        // arrives. choose() gets the action back from items_ by this name, so later renaming the
        // action object would not change what it runs.
        connect(a, &QAction::triggered, this, [this, name = a->objectName()] { choose(name); });
      }
      items_.insert(a->objectName(), a);
    }
    // The menu is captured too, because these signals do not say which menu sent them and the
    // disabled items are kept per menu.
    connect(m, &QMenu::aboutToShow, this, [this, m] { onAboutToShow(m); });
    connect(m, &QMenu::aboutToHide, this, [this, m] { onAboutToHide(m); });
    popups_.push_back(m);
  }
  // The lookups from here on are used without a null test, so mnuBeep and the names listed below
  // must exist in build(); a rename has to be made in both places. Being checkable makes Qt flip
  // the mark before the item's command runs.
  items_.value(QStringLiteral("mnuBeep"))->setCheckable(true);
  // The host loads after the main window's load, which gave the item the
  // setting when the host was already there.
  items_.value(QStringLiteral("mnuBeep"))->setChecked(readOr(core::keys::doBeep));
  // Hidden together, so that popup 20 does not end in a separator with nothing under it.
  for (const char* n : {"mnuSep3", "mnuCalcD_WA"})
    items_.value(QString::fromLatin1(n))->setVisible(false);
  // The paste items start disabled. Whoever enables one does so on the QAction that item()
  // returns, and that state then lasts from one opening to the next.
  for (const char* n : {"mnuPasteGirl", "mnuPasteBalls", "mnuPasteCell", "mnuPasteAllMarks"})
    items_.value(QString::fromLatin1(n))->setEnabled(false);
  // Stores 28 pictures, with number 7 at place 0 and number 34 at place 27. Picture7() relies on
  // the same bounds and the same shift, so the three must change together.
  for (int i = 7; i <= 34; ++i) pictures_.push_back(icons::apparatusPicture(i));
  // Needs defs_ complete, because it goes through that map to find the icons.
  Form_Load();
}

frmMnuPict::~frmMnuPict() = default;

// Popups count from 1: popup(1) gives the first menu and popup(20) the last, while 0 and 21 give
// null. The menu still belongs to this window, so the caller must not delete it.
QMenu* frmMnuPict::popup(int n) {
  return n >= 1 && n <= int(popups_.size()) ? popups_[size_t(n - 1)] : nullptr;
}

// Finds separators as well as items. An unknown name gives null and, unlike operator[], value()
// does not add an entry for it.
QAction* frmMnuPict::item(const QString& name) { return items_.value(name); }

// Takes the picture's own number, not its place: 10 reads place 3. Outside 7 to 34 the result is
// null. The pointer leads into this window's own list, so it must not be kept beyond the window's
// life.
const QPixmap* frmMnuPict::Picture7(int index) const {
  return index >= 7 && index <= 34 ? &pictures_[size_t(index - 7)] : nullptr;
}

// Picture 0 is a real picture, so the test is for 0 and above; mnuBeep, with -1, is left without
// an icon.
void frmMnuPict::Form_Load() {
  // Pictures belong to the items themselves, so a hidden item keeps its own.
  for (auto i = defs_.cbegin(); i != defs_.cend(); ++i)
    if (i.value()->picture >= 0) i.key()->setIcon(icons::popupPicture(i.value()->picture));
}

// The single way from a chosen item to its command. Failures end here as a message or, for quiet
// items, as nothing at all; an exception of a type outside the two handlers still passes through.
void frmMnuPict::choose(const QString& name) {
  QAction* a = items_.value(name);
  const PopupItemDef* d = a ? defs_.value(a) : nullptr;
  // Covers an unknown name, a separator and an item without a command; each simply does nothing.
  if (!d || !d->target) return;
  const QString target = QString::fromUtf8(d->target);
  try {
    // The command runs to its end inside the try block, so what it throws is handled below while
    // the row is still at hand.
    core::commands().run(target, d->arg);
  } catch (const data::DbError& e) {
    // Handlers are tried from the top, so a database error gets its own message before the general
    // handler can take it. mnuInfo1 is quiet, for example, so its database error is dropped here.
    if (!d->quiet) core::errorBox(e, window());
  } catch (const std::exception& e) {
    if (!d->quiet) platform::errorBox(5, QString::fromUtf8(e.what()), window());
  }
}

void frmMnuPict::onAboutToShow(QMenu* m) {
  // An item whose procedure is not part of this build yet shows disabled
  // for this opening only; the state other windows set stays as it was.
  auto& parked = parked_[m];
  // Starts each opening with an empty list, so nothing left from an earlier one is enabled by
  // mistake.
  parked.clear();
  for (QAction* a : m->actions()) {
    const PopupItemDef* d = defs_.value(a);
    // Items that are already disabled are passed over on purpose. If mnuPasteGirl, disabled from
    // the start, were put on the list, closing the menu would enable it with nothing to paste.
    if (d && d->target && a->isEnabled() &&
        !core::commands().has(requiredFor(QString::fromUtf8(d->target)))) {
      // Disabling and listing belong together: an item disabled here but not listed would stay
      // disabled after the menu closes.
      a->setEnabled(false);
      parked.push_back(a);
    }
  }
}

// Only the listed items are enabled, not the whole menu. A menu without an entry gives an empty
// list, so the call is then harmless.
void frmMnuPict::onAboutToHide(QMenu* m) {
  // Restored after the chosen item's handler has been queued.
  for (QAction* a : parked_.value(m)) a->setEnabled(true);
  // Drops the entry once it is used; the next opening creates it again.
  parked_.remove(m);
}

}  // namespace app
