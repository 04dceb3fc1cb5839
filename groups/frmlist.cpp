/*
 * Runs the window in which a competition group is built: age range, discipline settings, exercise
 * list and the numbered list of athletes or teams. The constructor builds the widgets, then fills
 * the combos, wires the signals, applies the stored defaults and, when an existing group is being
 * changed, loads that group over them. After that, most edits go through small handlers that
 * update dependent fields and end in CalcLabels. The row actions change list_ by row index, and
 * the exercise actions change exercises_ and then redraw its view. Closing is routed through
 * closeStep, which asks before an unsaved, non-empty list is dropped.
 */
#include "groups/frmlist.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/flowlogic.h"
#include "groups/frmlist_p.h"
#include "groups/saving/builderwindow.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

// Static, so the value is shared by every instance and outlives the window. closeStep asks for
// confirmation only while this is false and the list has rows.
bool frmList::SaveDone = false;

namespace listcard {

// Replaces the items of a combo and selects one, or selects nothing (-1) when there are no items
// to choose from.
void fill(QComboBox* c, const QStringList& items, int choose) {
  const bool b = c->blockSignals(true);
  c->clear();
  c->addItems(items);
  // The earlier blocking state returns before the choice is made, so listeners are not called
  // while the combo is half filled and can hear only of the final selection.
  c->blockSignals(b);
  c->setCurrentIndex(items.isEmpty() ? -1 : choose);
}

}  // namespace listcard

namespace {

using listcard::fill;
using listcard::named;
using listcard::S;

// Birth years, newest first, from y - 4 down to y - 20. For y = 2024 that is 2020 to 2004, 17
// entries, so index 0 is the youngest and index 16 the oldest.
QStringList years(int y) {
  QStringList out;
  for (int v = y - 4; v >= y - 20; --v) out << QString::number(v);
  return out;
}

// The order matters: Form_Load turns st.Prog 1 to 8 into index 0 to 7 of the combo filled from
// this array, so moving an entry would open the wrong discipline.
const char* const kDisciplines[8] = {"ХГ Индивидуальные", "ХГ Групповые",     "ОФП",
                                     "Эстет. Гимнастика", "Спорт. Аэробика",  "ХГ Мужчины",
                                     "ката Киокусинкай",  "Спорт. Гимнастика"};

}  // namespace

frmList::frmList(QWidget* parent) : core::Card(parent) {
  setObjectName(QStringLiteral("frmList"));
  setWindowTitle(S("Создание групп и потоков"));
  // Read once before Form_Load, which builds the year lists and age tables from it. The handlers
  // use the same field later, so a window left open over New Year keeps consistent ranges.
  year_ = QDate::currentDate().year();
  build();
  Form_Load();
}

frmList::~frmList() {
  // The view reads the list, which goes before the window's children do.
  delete ListView1;
}

// ---------------------------------------------------------------- opening

void frmList::Form_Load() {
  core::MainState& st = core::state();
  if (core::MainWindow* mw = core::mainWindow())
    if (auto* l = mw->widget()->findChild<QLabel*>(QStringLiteral("sbDatabase")))
      Label7->setText(l->text());
  // Raised while the controls get their first values. The stage handler below checks it and does
  // not rename the group until it is lowered again.
  HoldCalc = true;
  for (QComboBox* c : ImageCombo1) fill(c, standardOrderItems());
  for (int i = 0; i < 8; ++i) ImageCombo2->addItem(S(kDisciplines[i]));
  ImageCombo2->setCurrentIndex(0);
  // The two year combos share one list but start at opposite ends: the range opens from the oldest
  // year (index 16) to the youngest (index 0).
  fill(Combo1, years(year_), 16);
  fill(Combo2, years(year_), 0);
  fill(Combo21, {S("Команда 5 гимнасток и более"), S("Дуэты"), S("Трио")});
  fill(Combo3,
       {QString(), S("1 вид"), S("2 вида"), S("3 вида"), S("4 вида"), S("5 видов"), S("6 видов")});
  fill(Combo8, {S("8 баллов"), S("10 баллов"), S("нет")}, 2);
  fill(Combo4, gradeItems());
  fill(Combo5, letterItems());
  fill(Combo22, {S("Квалификация"), S("Финал"), S("В один этап")}, 2);
  QStringList ages;
  for (const AgeItem& a : rhythmicAgeGroups(year_)) ages << a.text;
  fill(Combo23, ages);
  fill(Combo12, {S("Индивидуальные"), S("Смешанные пары"), S("Групповые")});
  ApparatusCount = 0;
  CountStartTime();
  FillCombo();
  BuildList();
  EnableOrderCombos();
  QStringList est;
  for (const EstItem& e : estCategories(year_)) est << e.text;
  fill(Combo9, est);
  QStringList kat;
  for (const AgeItem& a : katAgeGroups(year_)) kat << a.text;
  fill(Combo13, kat);
  fill(Combo14, {S("Индивидуальные"), S("Ката-группа")});
  fill(Combo15, {QStringLiteral("2"), QStringLiteral("3")});
  for (QComboBox* c : Combo16) fill(c, QStringList{QString()} + kataNames());
  // The combo has no connection yet at this point, so its handler is called by hand to bring the
  // dependent state in line with the first item.
  Combo15_Click();
  fill(Combo17, {S("Мужчины"), S("Женщины")});
  fill(Combo20, artGradeItems());
  for (QComboBox* c : Combo19) fill(c, years(year_));
  artCategories();
  Option5[0]->setChecked(true);
  Option2[2]->setEnabled(false);
  Option2[0]->setChecked(true);
  Option3[0]->setChecked(true);
  Text10->setText(QStringLiteral("2.0"));
  if (st.ART_FIG) Option6[0]->setChecked(true);
  Option4[0]->setChecked(true);
  fill(Combo10, aerKinds());
  QStringList aer;
  for (const AgeItem& a : aerAgeGroups(year_)) aer << a.text;
  fill(Combo11, aer);
  // Copies the chosen category's bounds into the Text8 boxes. An index outside the table, such as
  // -1 for no selection, leaves the boxes and the note as they were.
  auto showEst = [this] {
    const auto items = estCategories(year_);
    const int i = Combo9->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Text8[0]->setText(QString::number(items[size_t(i)].from));
    Text8[1]->setText(QString::number(items[size_t(i)].to));
    Label11->setText(items[size_t(i)].note);
  };
  for (QLineEdit* e : Text8)
    connect(e, &QLineEdit::textChanged, this, [this] {
      // The two boxes are written one after the other, so the first signal may pair a new lower
      // bound with the old upper one. The second signal then puts both combos right, unless the
      // upper bound did not change and was correct already.
      if (Check6->isChecked() || core::state().EST) {
        Combo1->setCurrentText(Text8[0]->text());
        Combo2->setCurrentText(Text8[1]->text());
      }
    });
  auto showKat = [this] {
    const auto items = katAgeGroups(year_);
    const int i = Combo13->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Label15[0]->setText(QString::number(items[size_t(i)].from));
    Label15[1]->setText(QString::number(items[size_t(i)].to));
    // The labels follow the combo in any discipline, but the group's own year range is touched
    // only when kata is the active one.
    if (discipline() == 7) setYears(items[size_t(i)].from, items[size_t(i)].to);
  };
  showKat();
  auto showAer = [this] {
    const auto items = aerAgeGroups(year_);
    const int i = Combo11->currentIndex();
    if (i < 0 || i >= int(items.size())) return;
    Label12[0]->setText(QString::number(items[size_t(i)].from));
    Label12[1]->setText(QString::number(items[size_t(i)].to));
  };
  showEst();
  showAer();
  connect(Combo9, &QComboBox::currentIndexChanged, this, [this, showEst] {
    showEst();
    CalcLabels();
  });
  connect(Combo11, &QComboBox::currentIndexChanged, this, [this, showAer] {
    showAer();
    aerCaptions();
    // The range is read back from the labels, so showAer has to run first. With the order reversed
    // the group would get the previous age group's years.
    if (discipline() == 5) setYears(Label12[0]->text().toInt(), Label12[1]->text().toInt());
    CalcLabels();
  });
  connect(Combo10, &QComboBox::currentIndexChanged, this, [this] { Combo10_Click(); });
  connect(Combo12, &QComboBox::currentIndexChanged, this, [this] {
    MemberSlots = groups::memberSlots(teamSettings());
    // No selection (-1) counts as individual, the same as item 0.
    const bool one = Combo12->currentIndex() <= 0;
    setHeader(1, one ? S("Имя спортсмена") : S("Состав Команды"));
    Frame1->setTitle(one ? S("Список спортсменов") : S("Список команд"));
    CalcLabels();
  });
  connect(Combo15, &QComboBox::currentIndexChanged, this, [this] { Combo15_Click(); });
  connect(Combo14, &QComboBox::currentIndexChanged, this, [this](int i) {
    MemberSlots = 3;
    // Individual kata take a boy or a girl, a kata group the group option.
    Option4[0]->setEnabled(i == 0);
    Option4[1]->setEnabled(i == 0);
    Option4[2]->setEnabled(i == 1);
    // Keeps the checked option among the enabled ones. Going to a kata group forces option 2;
    // coming back replaces option 2 with option 0, while a choice of 0 or 1 is left alone.
    if (i == 1)
      Option4[2]->setChecked(true);
    else if (Option4[2]->isChecked())
      Option4[0]->setChecked(true);
    setHeader(1, i == 1 ? S("Состав Команды") : S("Имя спортсмена"));
    Frame1->setTitle(i == 1 ? S("Список команд") : S("Список спортсменов"));
    KAT_MakeKat();
    CalcLabels();
  });
  connect(Combo13, &QComboBox::currentIndexChanged, this, [this, showKat] {
    showKat();
    const auto c = katSexCaptions(Combo13->currentIndex());
    Option4[0]->setText(c[0]);
    Option4[1]->setText(c[1]);
    KAT_MakeKat();
    CalcLabels();
  });
  for (QRadioButton* o : Option4)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      // Switching between radio buttons emits toggled twice, once for the button going off and
      // once for the one going on. Acting only on the latter gives one recalculation per change.
      if (!on) return;
      KAT_MakeKat();
      CalcLabels();
    });
  for (QRadioButton* o : Option2)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      AER_CalcD();
      MakeName();
      CalcLabels();
    });
  // A stage only renames the group.
  for (QRadioButton* o : Option3)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !HoldCalc) MakeName();
    });
  connect(Combo17, &QComboBox::currentIndexChanged, this, [this] {
    artCategories();
    CalcLabels();
  });
  connect(Combo18, &QComboBox::currentIndexChanged, this, [this] {
    Combo18_Click();
    CalcLabels();
  });
  for (QComboBox* c : Combo19)
    connect(c, &QComboBox::currentTextChanged, this, [this] {
      // The Combo19 boxes drive the group's year range only in discipline 8. In the others a
      // change here must not overwrite years set elsewhere.
      if (discipline() != 8) return;
      Combo1->setCurrentText(Combo19[0]->currentText());
      Combo2->setCurrentText(Combo19[1]->currentText());
      CalcLabels();
    });
  connect(Combo20, &QComboBox::currentIndexChanged, this, [this] { CalcLabels(); });
  for (QRadioButton* o : Option5)
    connect(o, &QRadioButton::toggled, this, [this](bool on) {
      if (on) CalcLabels();
    });
  connect(Combo21, &QComboBox::currentIndexChanged, this, [this] {
    if (Check3->isChecked()) MemberSlots = groups::memberSlots(teamSettings());
    CalcLabels();
  });
  connect(Check7, &QCheckBox::toggled, this, [this] {
    if (discipline() == 4) ImageCombo2_Click();
  });
  connect(Combo23, &QComboBox::currentIndexChanged, this, [this] { Combo23_Click(); });
  // activated fires on a user's choice and not on setCurrentText. Picking a first year therefore
  // narrows the range to that single year, while setYears can set two different bounds without the
  // second being overwritten.
  connect(Combo1, &QComboBox::activated, this, [this] {
    Combo2->setCurrentText(Combo1->currentText());
    CalcLabels();
  });
  connect(Combo2, &QComboBox::activated, this, [this] { CalcLabels(); });
  connect(Combo3, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Item 0 is blank, so index 6 is "6 видов". That choice clears Check1, and the user may tick
    // it again afterwards.
    if (i == 6) Check1->setChecked(false);
    CalcLabels();
  });
  for (QCheckBox* c : {Check1, Check5, Check4})
    connect(c, &QCheckBox::toggled, this, [this] { CalcLabels(); });
  for (QComboBox* c : ImageCombo1)
    connect(c, &QComboBox::activated, this, [this] { CalcLabels(); });
  connect(Combo4, &QComboBox::currentIndexChanged, this, [this] { CalcLabels(); });
  connect(Combo5, &QComboBox::currentTextChanged, this, [this] { CalcLabels(); });
  for (QLineEdit* e : SecBox) connect(e, &QLineEdit::textChanged, this, [this] { CalcLabels(); });
  for (int i = 0; i < 2; ++i)
    connect(UpDown1[size_t(i)], &QSpinBox::valueChanged, this, [this, i](int v) {
      Text6[size_t(i)]->setText(QString::number(v));
      CalcLabels();
    });
  for (QCheckBox* c : {Check2, Check3, Check6})
    connect(c, &QCheckBox::toggled, this, [this] { flagsChanged(); });
  // Both directions of the toggle are wanted here, so the handler does not test the new state.
  connect(Option1[1], &QRadioButton::toggled, this, [this] { CalcLabels(); });
  connect(ImageCombo2, &QComboBox::activated, this, [this] { ImageCombo2_Click(); });
  connect(Combo6, &QComboBox::activated, this, [this](int i) { Combo6_Click(i); });
  connect(Combo7, &QComboBox::activated, this, [this](int i) { Combo7_Click(i); });
  Check5->setText(S("\"Вертушка\""));
  Combo23->setCurrentIndex(0);
  // Item 0 is normally current since the combo was filled, and selecting the current index emits
  // nothing. The direct call makes sure the years and grade are set.
  Combo23_Click();
  aerCaptions();
  KAT_MakeKat();
  FillTime();
  MixDone = false;
  // Lowered before the defaults are written, so the seconds boxes and spin boxes below already run
  // their change handlers.
  HoldCalc = false;

  defaults_ = BuilderDefaults::read();
  // Position i goes into SecBox[i]. ESTsec and ESTsecShort, for example, land in boxes 3 and 4, so
  // an entry inserted in the middle would shift those after it.
  const QString secs[9] = {defaults_.INDsec, defaults_.GRsec,       defaults_.OFPsec,
                           defaults_.ESTsec, defaults_.ESTsecShort, defaults_.AERsec,
                           defaults_.MANsec, defaults_.KATsec,      defaults_.ARTsec};
  for (int i = 0; i < 9; ++i) SecBox[size_t(i)]->setText(secs[i]);
  // Text6 is written directly as well as through the spin boxes, because a spin box that already
  // holds the value emits no change and would leave the text unset.
  Text6[0]->setText(QString::number(defaults_.sfNum));
  Text6[1]->setText(QString::number(defaults_.sfMin));
  UpDown1[0]->setValue(defaults_.sfNum);
  UpDown1[1]->setValue(defaults_.sfMin);
  // A new group starts from the default exercise list. When a group is being changed the defaults
  // are not copied in, and LoadGroup is called further down.
  if (!st.ChangeFlow) {
    exercises_ = defaults_.exercises;
    showExercises();
  }
  OFP_CheckExN();
  if (!st.ChangeFlow && st.Prog > 0 && st.Prog <= 8) {
    ImageCombo2->setCurrentIndex(st.Prog - 1);
    // setCurrentIndex does not emit activated, the only signal of this combo that is connected
    // here, so the discipline switch has to be called explicitly.
    ImageCombo2_Click();
  } else {
    // Discipline item 1 without the switch: its panels as the list shows them.
    for (QGroupBox* f : {FrameOFP, FrameEST, FrameAER, FrameKAT, FrameART}) f->hide();
    for (int i = 0; i < 9; ++i) FrameSec[size_t(i)]->setVisible(i == 0);
    Combo21->hide();
    Combo12->hide();
  }
  // Runs after the defaults and the panel setup, so that the stored group has the last word, and
  // before the final CalcLabels, which then works on the loaded values.
  if (st.ChangeFlow) saving::LoadGroup(*this);
  CalcLabels();
}

// Fills the day combo for the event that holds the tree's current node. The last letter of the
// node's key tells its level, and from that the event and day keys are found among its ancestors.
// With no node, no database or no event key, both the combo and DayKeys stay empty.
void frmList::FillCombo() {
  core::MainWindow* mw = core::mainWindow();
  QTreeWidget* tv = mw ? mw->treeView() : nullptr;
  QTreeWidgetItem* n = tv ? tv->currentItem() : nullptr;
  Combo6->clear();
  DayKeys.clear();
  if (!n || !core::hasDb()) return;
  auto key = [](QTreeWidgetItem* i) { return i ? tree::nodeKey(i) : QString(); };
  // Climbs k levels and yields null when the tree ends sooner. key then turns null into an empty
  // string, which the check on event catches.
  auto up = [](QTreeWidgetItem* i, int k) {
    while (i && k-- > 0) i = i->parent();
    return i;
  };
  const QString own = key(n);
  const QChar kind = own.isEmpty() ? QChar() : own.back();
  QString event, day;
  // An S node lies two levels below its day and three below its event. F and B nodes lie one level
  // higher, and D and V nodes are themselves the day.
  if (kind == QLatin1Char('S')) {
    event = key(up(n, 3));
    day = key(up(n, 2));
  } else if (kind == QLatin1Char('F') || kind == QLatin1Char('B')) {
    event = key(up(n, 2));
    day = key(up(n, 1));
  } else if (kind == QLatin1Char('D') || kind == QLatin1Char('V')) {
    event = key(up(n, 1));
    day = own;
  } else {
    event = own;
  }
  if (event.isEmpty()) return;
  int chosen = -1;
  for (const data::Row& r : core::db().select(
           data::Table::DATES, data::Where::keyPrefix(QLatin1StringView(fld::DATE_FULLKEY), event),
           QLatin1StringView(fld::DATE_NAME).toString())) {
    const QString k = r.text(QLatin1StringView(fld::DATE_KEY));
    QString text = r.text(QLatin1StringView(fld::DATE_VALUE));
    if (k.endsWith(QLatin1Char('V'))) text += S(" Итоги");
    Combo6->addItem(text);
    // DayKeys runs parallel to the combo: entry i is the key of item i. Adding, skipping or
    // sorting items on one side only would attach the wrong day.
    DayKeys.push_back(k);
    if (k == day) chosen = int(DayKeys.size()) - 1;
  }
  // When the selected node is the event itself, or its day was not found, the first day is taken.
  if (!DayKeys.empty()) Combo6->setCurrentIndex(chosen < 0 ? 0 : chosen);
}

void frmList::BuildList() {
  const char* headers[16] = {"№",     "Имя спортсмена", "Год",  "Город", "Клуб", "Тренер", "Разряд",
                             "Поток", "Время потока",   "Вид1", "Вид2",  "Вид3", "Вид4",   "Вид5",
                             "Вид6",  "Состав группы"};
  // Widths are in twips and are converted to pixels below. The three columns measured afterwards
  // may only grow beyond these values, since each takes the larger of the two.
  const int widths[16] = {600,  2150, 700, 1500, 1000, 1000, 800, 700,
                          1300, 700,  700, 700,  700,  700,  700, 0};
  for (int i = 0; i < 16; ++i) setHeader(i, S(headers[i]));
  for (int i = 0; i < 16; ++i) ListView1->setColumnWidth(i, twips(widths[i]));
  // Room for three-digit numbers beside the row's picture and for a whole
  // flow time.
  const QFontMetrics fm = ListView1->fontMetrics();
  const int cell = 2 * ListView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
  ListView1->setColumnWidth(
      0, std::max(ListView1->columnWidth(0),
                  fm.horizontalAdvance(QStringLiteral("999")) +
                      ListView1->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4 + cell));
  ListView1->setColumnWidth(8,
                            std::max(ListView1->columnWidth(8),
                                     fm.horizontalAdvance(QStringLiteral("00:00 - 00:00")) + cell));
  // The flow column is headed "Команда" in artistic groups.
  const QHeaderView* head = ListView1->header();
  ListView1->setColumnWidth(
      7, std::max(ListView1->columnWidth(7),
                  head->fontMetrics().horizontalAdvance(S("Команда")) +
                      2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8));
  // The group members column carries data but is not shown. fitNameColumn leaves hidden columns
  // out of its sum.
  ListView1->setColumnHidden(15, true);
}

// Sets both bounds as text. The year combos are editable, so a year outside their lists is
// accepted too.
void frmList::setYears(int from, int to) {
  Combo1->setCurrentText(QString::number(from));
  Combo2->setCurrentText(QString::number(to));
}

void frmList::Combo23_Click() {
  const auto items = rhythmicAgeGroups(year_);
  const int i = Combo23->currentIndex();
  if (i < 0 || i >= int(items.size())) return;
  const int d = discipline();
  if (d == 1 || d == 2) setYears(items[size_t(i)].from, items[size_t(i)].to);
  if (d != 1 && d != 2) return;
  // The flag is true for a fixed age range and false for the free one at kFreeRange.
  yearsBackground(i != kFreeRange);
  // A negative result means the age group implies no grade, and the user's present grade is kept.
  const int g = gradeOfAgeGroup(i);
  if (g >= 0) Combo4->setCurrentIndex(g);
  CalcLabels();
}

// ---------------------------------------------------------------- the list

void frmList::showList() {
  // The row number is remembered across the refresh and clamped to the new length. If row 4 of
  // five was selected and one row has gone, min(4, 3) selects the new last row.
  const int sel = selectedRow();
  listModel_->refresh(tree::listIcon(RowIcon), RowIcon);
  const int n = list_.count();
  if (sel >= 0 && n > 0) selectRow(std::min(sel, n - 1));
}

void frmList::setHeader(int column, const QString& text) {
  listModel_->setHeaderData(column, Qt::Horizontal, text, Qt::DisplayRole);
}

QString frmList::headerText(int column) const {
  return listModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int frmList::selectedRow() const {
  const QModelIndex i = ListView1->currentIndex();
  return i.isValid() ? i.row() : -1;
}

// An index outside the model is ignored, so callers may pass -1 or a stale row, and the current
// selection stays.
void frmList::selectRow(int i) {
  if (i >= 0 && i < listModel_->rowCount()) ListView1->setCurrentIndex(listModel_->index(i, 0));
}

void frmList::preparePopup() {
  const bool rows = !list_.empty();
  mnuDel->setEnabled(rows);
  mnuEdit->setEnabled(rows);
  mnuChange->setEnabled(rows);
  const bool team = teamWording(teamSettings());
  mnuAdd->setText(team ? S("Добавить команду") : S("Добавить спортсмена"));
  mnuEdit->setText(team ? S("Изменить данные команды") : S("Изменить данные спортсмена"));
  mnuDel->setText(team ? S("Удалить команду") : S("Удалить спортсмена"));
}

void frmList::mnuDel_Click() {
  if (list_.empty()) return;
  const int i = selectedRow();
  if (i >= 0) {
    // The selected view row is used directly as the index into list_, so the view must show the
    // rows in the list's own order. A sorting proxy would make this delete someone else.
    const QString q = S("Удалить спортсмена \"") + list_.rows()[size_t(i)].name + S("\" ?");
    if (platform::msgBox(q, Buttons::YesNo, Icon::Question, QString(), this) == Answer::Yes) {
      list_.remove(i);
      CalcLabels();
    }
  }
  SaveDone = false;
}

void frmList::mnuClear_Click() {
  if (list_.empty()) return;
  if (platform::msgBox(S("Очистить список участников группы?"), Buttons::YesNo, Icon::Question,
                       QString(), this) == Answer::Yes)
    list_.clear();
  CalcLabels();
}

void frmList::tlbClear_Click() {
  if (list_.empty()) return;
  if (platform::msgBox(S("Очистить список участников группы?"), Buttons::YesNo, Icon::Question,
                       QString(), this) != Answer::Yes)
    return;
  list_.clear();
  CalcLabels();
}

void frmList::G_Move(int d) {
  if (auto to = list_.move(selectedRow(), d)) {
    // The refresh puts the selection back on the old row number, so the moved row has to be
    // selected after it. In the reverse order the highlight would stay behind.
    showList();
    selectRow(*to);
  }
}

void frmList::mnuChange_Click() {
  if (list_.empty()) return;
  // Moving a row needs another flow to move to, so a group with a single flow stops here with a
  // message.
  if (!list_.severalFlows()) {
    platform::msgBox(S("В группе всего один поток!"), Buttons::Ok, Icon::Exclamation, QString(),
                     this);
    return;
  }
  const int i = selectedRow();
  if (i < 0) return;
  const QStringList choices = list_.flowChoices(i);
  // The dialog lives on the stack and owns its widgets, so they go with it on each return path.
  // The combo may still be read after exec because dlg is alive until the function ends.
  QDialog dlg(this);
  dlg.setObjectName(QStringLiteral("frmChangeSF"));
  dlg.setWindowTitle(S("Изменить поток"));
  auto* v = new QVBoxLayout(&dlg);
  const BuilderRow& r = list_.rows()[size_t(i)];
  v->addWidget(named(new QLabel(r.name + S(", Поток ") + r.flow, &dlg), QStringLiteral("Label1")));
  auto* c = named(new QComboBox(&dlg), QStringLiteral("Combo1"));
  c->addItems(choices);
  v->addWidget(c);
  auto* h = new QHBoxLayout;
  auto* ok = named(new QPushButton(S("ОК"), &dlg), QStringLiteral("Command1(0)"));
  auto* no = named(new QPushButton(S("Отмена"), &dlg), QStringLiteral("Command1(1)"));
  h->addWidget(ok);
  h->addWidget(no);
  v->addLayout(h);
  connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
  connect(no, &QPushButton::clicked, &dlg, &QDialog::reject);
  if (dlg.exec() != QDialog::Accepted || c->currentText().isEmpty()) return;
  // A row can change position when its flow changes. The returned index is selected after the
  // refresh so that the highlight follows the same entry.
  const int at = list_.moveToFlow(i, c->currentText());
  showList();
  selectRow(at);
}

// ---------------------------------------------------------------- exercises

void frmList::showExercises() {
  // Setting a check state here would otherwise be taken for a click by tickChanged, which returns
  // at once while this flag is up.
  tickHold_ = true;
  ListView2->clear();
  for (const Exercise& e : exercises_.items()) {
    auto* it = new QListWidgetItem(e.name, ListView2);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
  }
  if (ListView2->count() > 0) ListView2->setCurrentRow(0);
  tickHold_ = false;
}

void frmList::OFP_CheckExN() { Label9->setText(QString::number(exercises_.ticked())); }

void frmList::tickChanged(QListWidgetItem* it) {
  if (tickHold_) return;
  const int i = ListView2->row(it);
  ListView2->setCurrentRow(i);
  // The model decides whether the tick is accepted. On refusal the message gives the limit of 15,
  // and the box is cleared again so that the view matches the model.
  if (!exercises_.setTicked(i, it->checkState() == Qt::Checked)) {
    platform::msgBox(S("Максимальное количество элементов в зачете - 15!"), Buttons::Ok,
                     Icon::Information, QString(), this);
    // Clearing the box is itself a check change, so the hold keeps it from re-entering this
    // method.
    tickHold_ = true;
    it->setCheckState(Qt::Unchecked);
    tickHold_ = false;
  }
  OFP_CheckExN();
}

void frmList::mnuOFP_Click(int index) {
  // Translates menu positions into Command2_Click codes: the first entry adds (4), the second
  // renames (0) and the third deletes (3).
  const int map[3] = {4, 0, 3};
  if (index >= 0 && index < 3) Command2_Click(map[index]);
}

// Edits the exercise list by code: 0 renames, 1 moves up, 2 moves down, 3 deletes and 4 adds. Each
// change is made in exercises_ first and the view is rebuilt from it.
void frmList::Command2_Click(int index) {
  const int i = ListView2->currentRow();
  switch (index) {
    case 0: {
      if (i < 0) return;
      const QString cur = exercises_.items()[size_t(i)].name;
      if (auto a = platform::inputBox(cur, S("Изменить название элемента"), cur, this))
        exercises_.rename(i, *a);
      showExercises();
      // showExercises puts the selection on the first row, so the edited row is selected again
      // afterwards.
      ListView2->setCurrentRow(i);
      break;
    }
    case 1:
    case 2: {
      const int to = exercises_.move(i, index == 1 ? -1 : +1);
      showExercises();
      ListView2->setCurrentRow(to);
      break;
    }
    case 3:
      // The call with -1 names no row and serves as a test: false brings the message that one
      // element must remain. The removal itself happens below, with a real row and after a Yes.
      if (!exercises_.remove(-1)) {
        platform::msgBox(S("В программе ОФП должен быть хотя бы один элемент!"), Buttons::Ok,
                         Icon::Exclamation, QString(), this);
      } else if (i >= 0 &&
                 platform::msgBox(
                     S("Удалить элемент '") + exercises_.items()[size_t(i)].name + S("'?"),
                     Buttons::YesNo, Icon::Question, QString(), this) == Answer::Yes) {
        exercises_.remove(i);
        showExercises();
      }
      OFP_CheckExN();
      break;
    case 4: {
      const auto a = platform::inputBox(S("Новый Элемент:"), S("Новый элемент"), QString(), this);
      // Cancelling gives no value and confirming a blank box gives an empty one; neither adds
      // anything.
      if (!a || a->isEmpty()) return;
      if (exercises_.contains(*a)) {
        platform::msgBox(S("Элемент '") + *a + S("' уже есть в списке!"), Buttons::Ok,
                         Icon::Exclamation, QString(), this);
        return;
      }
      exercises_.add(*a);
      showExercises();
      ListView2->setCurrentRow(exercises_.count() - 1);
      OFP_CheckExN();
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------- closing

bool frmList::closeStep() {
  // The conditions are tested from left to right, so the question appears only for a non-empty,
  // unsaved list. Any answer but Yes keeps the window open.
  if (!list_.empty() && !SaveDone &&
      platform::msgBox(S("Вы действительно хотите закрыть форму без сохранения?"), Buttons::YesNo,
                       Icon::Question, QString(), this) != Answer::Yes)
    return false;
  finish(QDialog::Rejected);
  return true;
}

void frmList::resizeEvent(QResizeEvent* e) { core::Card::resizeEvent(e); }

void frmList::fitNameColumn() {
  // The name column takes what the list shows beyond the other columns.
  int others = 0;
  for (int c = 0; c < listModel_->columnCount(); ++c)
    if (c != 1 && !ListView1->isColumnHidden(c)) others += ListView1->columnWidth(c);
  // Never narrower than its caption ("Состав Команды" the longest); the
  // list then scrolls sideways.
  const QHeaderView* head = ListView1->header();
  const int caption = head->fontMetrics().horizontalAdvance(S("Название команды")) +
                      2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
  // With a viewport of 900 and 700 taken by the other columns the name gets 200. At 750 only 50
  // would be left, and the caption width is used instead.
  const int w = std::max(ListView1->viewport()->width() - others, caption);
  if (w > 0) ListView1->setColumnWidth(1, w);
}

bool frmList::eventFilter(QObject* o, QEvent* e) {
  // The viewport is watched rather than the window, because its width also changes when a vertical
  // scroll bar comes or goes. Returning false lets the view handle the resize as well.
  if (o == ListView1->viewport() && e->type() == QEvent::Resize) {
    fitNameColumn();
    return false;
  }
  const bool key = e->type() == QEvent::KeyPress;
  auto* k = key ? static_cast<QKeyEvent*>(e) : nullptr;
  const QString t = k ? k->text() : QString();
  const bool printable = !t.isEmpty() && t[0].isPrint();
  if (o == Text10) {
    if (key && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      Text10_KeyPress(QChar(13));
      return true;
    }
    // Printable keys are handed to Text10_KeyPress and withheld from the edit box. Backspace and
    // the arrows are not printable and reach the box as usual.
    if (key && printable) {
      Text10_KeyPress(t[0]);
      return true;
    }
    if (e->type() == QEvent::FocusOut) Text10_LostFocus();
    return false;
  }
  // The year and three of the seconds boxes take digits only.
  const bool digitsOnly = o == Combo1->lineEdit() || o == Combo2->lineEdit() ||
                          o == Combo19[0]->lineEdit() || o == Combo19[1]->lineEdit() ||
                          o == SecBox[0] || o == SecBox[1] || o == SecBox[2];
  // Returning true drops the key. Only printable characters are tested, so editing and navigation
  // keys still work in these boxes.
  if (digitsOnly && key && printable && !t[0].isDigit()) return true;
  // A year box left empty takes the other box's year, giving a one-year range. If both are empty,
  // nothing changes.
  if (e->type() == QEvent::FocusOut) {
    if (o == Combo1->lineEdit() && Combo1->currentText().isEmpty())
      Combo1->setEditText(Combo2->currentText());
    else if (o == Combo2->lineEdit() && Combo2->currentText().isEmpty())
      Combo2->setEditText(Combo1->currentText());
  }
  // Enter on the exercise list renames the current element, the same as code 0 of Command2_Click.
  if (o == ListView2 && key && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
    Command2_Click(0);
    return true;
  }
  return core::Card::eventFilter(o, e);
}

void frmList::closeEvent(QCloseEvent* e) {
  // closeStep has already finished the dialog when it returns true. Ignoring the event is what
  // keeps the window open after a refusal.
  if (closeStep())
    e->accept();
  else
    e->ignore();
}

}  // namespace groups
