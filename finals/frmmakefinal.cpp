/*
 * Shows the window that collects the options of a final and has makeFinal build it. The
 * constructor only lays out the widgets; Form_Load must follow before the window is shown, as it
 * checks the source event, decides which kinds are open and fills in the saved choices. The create
 * button stores those choices, turns them into FinalOptions and runs the build with a progress
 * bar. While it runs, a flag keeps the window from closing and from starting a second run. After a
 * success the tree is rebuilt, the new event is selected and the window closes; after an error it
 * stays open for another try.
 */
#include "finals/frmmakefinal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/mainstate.h"
#include "core/settingkeys.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/dialogs/frmwait.h"
#include "finals/final.h"
#include "groups/building/draw.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/textbox.h"
#include "tree/competitiontree.h"

namespace finals {

using data::Table;
namespace keys = core::keys;
namespace settings = platform::settings;

namespace {

// The position in this list is the grade index passed to makeFinal, which derives the group's
// grade number from it. Reordering or inserting a grade would therefore select other groups.
const char* const kGrades[] = {"3-й", "2-й", "1-й", "КМС", "МС"};
// Stands in Text2 in place of a number when all gymnasts qualify. Form_Load and saveSettings
// compare with it so that it is neither overwritten nor stored as a limit.
const char* const kAll = "-Все-";

void plain(const QString& text, QWidget* owner) {
  platform::msgBox(text, platform::Buttons::Ok, platform::Icon::None, QString(), owner);
}

}  // namespace

frmMakeFinal::frmMakeFinal(core::Context& c, const QString& sourceKey, QWidget* parent)
    : QDialog(parent), c_(c), sourceKey_(sourceKey) {
  setObjectName(QStringLiteral("frmMakeFinal"));
  setWindowTitle(
      QStringLiteral("Создать соревнование на основании выбранного (только для Художественной "
                     "гимнастики!)"));
  setModal(true);
  // Held as a callable and invoked at each run, so that each final draws with a generator made for
  // it.
  generator_ = [] { return groups::building::drawGenerator(); };
  build();
}

void frmMakeFinal::build() {
  auto* top = new QVBoxLayout(this);
  // Gives back the widget as a plain QWidget*, which is why the other calls use it only for its
  // side effect and UpDown1 takes the result.
  auto named = [](QWidget* w, const QString& n) {
    w->setObjectName(n);
    return w;
  };

  auto* src = new QGroupBox(
      QStringLiteral("Выбранное соревнование (Соревнование №1 квалификация или многоборье)"));
  auto* sg = new QVBoxLayout(src);
  // Fields 0 to 2 show the name, city and dates of the source and cannot be edited; field 3, made
  // further down, is the name of the new event.
  for (int i = 0; i < 3; ++i) {
    Text1[size_t(i)] = new QLineEdit;
    named(Text1[size_t(i)], QStringLiteral("Text1(%1)").arg(i));
    Text1[size_t(i)]->setReadOnly(true);
    platform::showFromStart(Text1[size_t(i)]);
    sg->addWidget(Text1[size_t(i)]);
  }
  top->addWidget(src);

  auto* kind = new QGroupBox(
      QStringLiteral("Тип создаваемого соревнования (данная схема применима только для гимнасток, "
                     "выступающих по программе I разряда, КМС, МС)"));
  auto* kg = new QVBoxLayout(kind);
  const QString captions[3] = {
      QStringLiteral("Соревнование №1 (многоборье) допускаются все гимнастки, прошедшие "
                     "квалификацию в Соревновании №1"),
      QStringLiteral("Соревнование №2 (финал многоборья) допускаются гимнастки с наивысшими "
                     "результатами в многоборье Соревнования №1"),
      QStringLiteral("Соревнование №3 (финалы в отдельных видах) допускаются с наивысшими "
                     "результатами  в отдельных видах многоборья Соревнования №1")};
  // The three buttons share one parent, so Qt lets only one of them be checked at a time.
  for (int i = 0; i < 3; ++i) {
    Option1[size_t(i)] = new QRadioButton(captions[i]);
    named(Option1[size_t(i)], QStringLiteral("Option1(%1)").arg(i));
    kg->addWidget(Option1[size_t(i)]);
  }
  top->addWidget(kind);

  auto* row = new QHBoxLayout;
  auto* nameBox = new QGroupBox(QStringLiteral("Название создаваемого соревнования"));
  auto* ng = new QVBoxLayout(nameBox);
  Text1[3] = new QLineEdit;
  named(Text1[3], QStringLiteral("Text1(3)"));
  ng->addWidget(Text1[3]);
  row->addWidget(nameBox, 3);
  auto* dateBox = new QGroupBox(QStringLiteral("Дата соревнования"));
  auto* dg = new QVBoxLayout(dateBox);
  DTPicker1 = new QDateEdit(QDate::currentDate());
  named(DTPicker1, QStringLiteral("DTPicker1"));
  DTPicker1->setCalendarPopup(true);
  DTPicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dg->addWidget(DTPicker1);
  row->addWidget(dateBox, 1);
  top->addLayout(row);

  auto* row2 = new QHBoxLayout;
  auto* gradeBox = new QGroupBox(QStringLiteral("Учитывать разряды"));
  auto* gg = new QHBoxLayout(gradeBox);
  for (int i = 0; i < 2; ++i) {
    Combo1[size_t(i)] = new QComboBox;
    named(Combo1[size_t(i)], QStringLiteral("Combo1(%1)").arg(i));
    gg->addWidget(new QLabel(i == 0 ? QStringLiteral("с") : QStringLiteral("по")));
    gg->addWidget(Combo1[size_t(i)]);
  }
  row2->addWidget(gradeBox);
  auto* best = new QGroupBox(QStringLiteral("Высшие результаты"));
  auto* bg = new QHBoxLayout(best);
  Label2 = new QLabel(
      QStringLiteral("Кол-во спортсменов в группе, переходящих в Финал с наивысшими результатами "
                     "(указано в Регламенте):"));
  named(Label2, QStringLiteral("Label2"));
  Label2->setWordWrap(true);
  bg->addWidget(Label2, 1);
  Text2 = new QLineEdit;
  named(Text2, QStringLiteral("Text2"));
  Text2->setFixedWidth(48);
  bg->addWidget(Text2);
  // A plain widget holding the two arrow buttons, so that Form_Load can disable both at once.
  UpDown1 = named(new QWidget, QStringLiteral("UpDown1"));
  auto* ud = new QVBoxLayout(UpDown1);
  ud->setContentsMargins(0, 0, 0, 0);
  ud->setSpacing(0);
  upButton = new QToolButton;
  upButton->setArrowType(Qt::UpArrow);
  downButton = new QToolButton;
  downButton->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {upButton, downButton}) {
    b->setFixedSize(18, 12);
    ud->addWidget(b);
  }
  connect(upButton, &QToolButton::clicked, this, [this] { upDown(1); });
  connect(downButton, &QToolButton::clicked, this, [this] { upDown(-1); });
  bg->addWidget(UpDown1);
  row2->addWidget(best, 2);
  top->addLayout(row2);

  auto* row3 = new QHBoxLayout;
  Frame5 = new QGroupBox(QStringLiteral("Оценки"));
  named(Frame5, QStringLiteral("Frame5"));
  auto* f5 = new QVBoxLayout(Frame5);
  Check1 = new QCheckBox(QStringLiteral("Копировать оценки за квалификацию"));
  named(Check1, QStringLiteral("Check1"));
  f5->addWidget(Check1);
  row3->addWidget(Frame5);
  auto* grp = new QGroupBox(QStringLiteral("Групповые"));
  auto* g2 = new QVBoxLayout(grp);
  Check2 = new QCheckBox(QStringLiteral("Включать групповые упражнения"));
  named(Check2, QStringLiteral("Check2"));
  g2->addWidget(Check2);
  row3->addWidget(grp);
  auto* drawBox = new QGroupBox(QStringLiteral("Жеребьевка"));
  auto* g3 = new QVBoxLayout(drawBox);
  Check3 = new QCheckBox(QStringLiteral("Провести жеребьевку *"));
  named(Check3, QStringLiteral("Check3"));
  g3->addWidget(Check3);
  row3->addWidget(drawBox);
  top->addLayout(row3);

  auto* prog = new QGroupBox(QStringLiteral("Прогресс"));
  auto* pg = new QHBoxLayout(prog);
  ProgressBar1 = new QProgressBar;
  named(ProgressBar1, QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  Label3 = new QLabel(QStringLiteral("0%"));
  named(Label3, QStringLiteral("Label3"));
  Label3->setMinimumWidth(40);
  pg->addWidget(ProgressBar1, 1);
  pg->addWidget(Label3);
  top->addWidget(prog);

  auto* note = new QLabel(
      QStringLiteral("* Без проведения жеребьевки гимнастки будут отсортированы в порядке места, "
                     "занятого в квалификации или в многоборье "));
  note->setWordWrap(true);
  top->addWidget(note);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  const QString texts[2] = {QStringLiteral("Создать соревнование"), QStringLiteral("Закрыть")};
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)] = new QPushButton(texts[i]);
    named(Command1[size_t(i)], QStringLiteral("Command1(%1)").arg(i));
    // Without this, pressing Enter in a text field could trigger a button of the dialog and start
    // the run.
    Command1[size_t(i)]->setAutoDefault(false);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    buttons->addWidget(Command1[size_t(i)]);
  }
  top->addLayout(buttons);
  // A height of 0 asks for the smallest one; the layout's minimum size decides the real height.
  resize(640, 0);
}

// Steps the number of finalists and keeps it within 1 to 100: 8 becomes 9 or 7, while 100 stays at
// 100 on the way up. Text that is no number becomes 1. The bounds hold for the arrows only, as a
// typed number is not limited here.
void frmMakeFinal::upDown(int delta) {
  bool ok = false;
  const int n = Text2->text().toInt(&ok);
  Text2->setText(QString::number(std::clamp(ok ? n + delta : 1, 1, 100)));
}

// Returns false when the event cannot be read or is not a suitable source, and the caller then
// does not open the window. It appends the grades to the combos, so it must run once per window.
bool frmMakeFinal::Form_Load() {
  std::optional<data::Row> ev;
  try {
    ev = c_.database().first(Table::EVENTS, data::keyIs(Table::EVENTS, sourceKey_));
  } catch (const data::DbError&) {
    // Loading goes on without the event, as every load step does.
  }
  if (!ev) return false;
  // EVENT_PARENT holds the kind of the event as text. Null or blank means it carries no kind, and
  // 2 or 3 means it is itself an all-around or apparatus final; each gets a message and a refusal.
  const QVariant kind = ev->value(fld::EVENT_PARENT);
  const QString k = kind.isNull() ? QString() : kind.toString().trimmed();
  if (kind.isNull() || k.isEmpty()) {
    plain(QStringLiteral("Данный функционал применим только для соревнований, созданных в "
                         "программе Dravenka 25!"),
          parentWidget());
    return false;
  }
  if (k == QLatin1String("2") || k == QLatin1String("3")) {
    plain(QStringLiteral("Финальные соревнования создаются только на основе Соревнования №1 "
                         "(квалификации или многоборья)!"),
          parentWidget());
    return false;
  }
  // A source of kind 0 can only lead to competition No.1, which takes all ranked gymnasts. The
  // limit fields are closed for that reason, and copying the marks is offered.
  if (k == QLatin1String("0")) {
    Option1[0]->setChecked(true);
    Option1[1]->setEnabled(false);
    Option1[2]->setEnabled(false);
    Text2->setEnabled(false);
    Text2->setText(QString::fromUtf8(kAll));
    Label2->setEnabled(false);
    UpDown1->setEnabled(false);
    Frame5->setEnabled(true);
    Check1->setEnabled(true);
  } else if (k == QLatin1String("1")) {
    // A source of kind 1 leads to No.2 or No.3, with No.2 preselected. The marks box is closed and
    // stays unticked, since its saved value is loaded only into an enabled box.
    Option1[0]->setEnabled(false);
    Option1[1]->setChecked(true);
    Frame5->setEnabled(false);
    Check1->setEnabled(false);
  }
  const QString name = ev->text(fld::EVENT_NAME);
  sourceCity_ = ev->text(fld::EVENT_CITY);
  const QString start = ev->text(fld::EVENT_START), end = ev->text(fld::EVENT_END);
  for (const char* g : kGrades)
    for (QComboBox* cb : Combo1) cb->addItem(QString::fromUtf8(g));
  int count = 0;
  try {
    count = int(c_.database().count(Table::GIRLS, data::branchOf(Table::GIRLS, sourceKey_)));
  } catch (const data::DbError&) {
    // The bar simply has no steps.
  }
  // The upper end is at least 1, because a QProgressBar with the range 0 to 0 shows an endless
  // busy animation.
  ProgressBar1->setRange(0, std::max(count, 1));
  ProgressBar1->setValue(0);
  Text1[0]->setText(name);
  Text1[1]->setText(sourceCity_);
  // A one-day event shows its date once instead of a span.
  Text1[2]->setText(start == end ? start : start + QStringLiteral(" - ") + end);
  Text1[3]->setText(name);
  // Proposes the day after the source event ends. If the end date cannot be read, the picker keeps
  // today's date.
  if (const QDate d = data::parseDateText(end.trimmed()); d.isValid())
    DTPicker1->setDate(d.addDays(1));
  // Must come after the kind was handled above, as the text set there tells whether a saved limit
  // may be filled in.
  if (Text2->text() != QString::fromUtf8(kAll))
    Text2->setText(settings::read(keys::MaxGirls, QStringLiteral("8")));
  if (Check1->isEnabled()) Check1->setChecked(settings::readInt(keys::CopyMarks, 0) != 0);
  Check2->setChecked(settings::readInt(keys::AddGroup, 0) != 0);
  Check3->setChecked(settings::readInt(keys::MakeRanges, 0) != 0);
  const int from = settings::readInt(keys::GradeFrom, 2), to = settings::readInt(keys::GradeTo, 4);
  // A stored index outside 0 to 4 leaves the combo without a selection instead of pointing at a
  // grade that is not in the list.
  Combo1[0]->setCurrentIndex(from >= 0 && from < 5 ? from : -1);
  Combo1[1]->setCurrentIndex(to >= 0 && to < 5 ? to : -1);
  return true;
}

// The counterpart of the loading in Form_Load. Values of fields that are closed for this kind of
// source are not written, so the choice stored for the other kind survives.
void frmMakeFinal::saveSettings() {
  if (Text2->text() != QString::fromUtf8(kAll)) settings::write(keys::MaxGirls, Text2->text());
  if (Check1->isEnabled()) settings::writeInt(keys::CopyMarks, Check1->isChecked() ? 1 : 0);
  settings::writeInt(keys::GradeFrom, Combo1[0]->currentIndex());
  settings::writeInt(keys::GradeTo, Combo1[1]->currentIndex());
  settings::writeInt(keys::AddGroup, Check2->isChecked() ? 1 : 0);
  settings::writeInt(keys::MakeRanges, Check3->isChecked() ? 1 : 0);
}

void frmMakeFinal::Command1_Click(int index) {
  // Covers both buttons: during a run neither a second start nor closing gets through.
  if (running_) return;
  if (index == 1) {
    QDialog::reject();
    return;
  }
  // Stored before the build starts, so the choices are kept even when the run fails.
  saveSettings();
  MakeFinal();
}

void frmMakeFinal::reject() {
  // The close box and Esc wait while a final is being made.
  if (!running_) QDialog::reject();
}

// Turns the fields into options, runs the build and afterwards updates the main window. Errors are
// shown through `failed`, and the window then stays open with the entries as they were.
void frmMakeFinal::MakeFinal() {
  auto failed = [this](const QString& number, const QString& text) {
    platform::msgBox(QStringLiteral("При создании соревнования возникла ошибка ") + number +
                         QStringLiteral(", ") + text,
                     platform::Buttons::Ok, platform::Icon::Critical, QString(), this);
  };
  FinalOptions o;
  o.sourceKey = sourceKey_;
  o.sourceCity = sourceCity_;
  // The indexes must match FinalOptions::kindIndex; with neither the second nor the third button
  // checked it is 0.
  o.kindIndex = Option1[1]->isChecked() ? 1 : Option1[2]->isChecked() ? 2 : 0;
  o.gradeFrom = Combo1[0]->currentIndex();
  o.gradeTo = Combo1[1]->currentIndex();
  if (o.kindIndex == 0) {
    // Text2 holds "-Все-" for this kind and would not convert to a number, so it is not read.
    o.limit = 1000;
  } else {
    bool ok = false;
    const int n = Text2->text().trimmed().toInt(&ok);
    // The number must fit a signed 16-bit integer; other text is reported as a type mismatch and
    // nothing is started. Zero and negative numbers pass and mean no limit, because Run::fill
    // stops only at a limit above 0.
    if (!ok || n < -32768 || n > 32767) {
      failed(QStringLiteral("13"), QStringLiteral("Несоответствие типа"));
      return;
    }
    o.limit = n;
  }
  o.name = Text1[3]->text();
  o.date = DTPicker1->date();
  o.groupExercises = Check2->isChecked();
  o.copyMarks = Check1->isChecked();
  o.draw = Check3->isChecked();

  // Set before makeFinal because its progress callback processes events; from here on
  // Command1_Click and reject do nothing.
  running_ = true;
  for (QPushButton* b : Command1) b->setEnabled(false);
  FinalResult r;
  bool ok = false;
  try {
    std::mt19937_64 rng = generator_();
    r = makeFinal(c_.database(), o, rng, [this](int counter, int maximum) {
      // The bar's range was counted when the window was loaded, while `maximum` is counted by the
      // run itself, so the value is held to the bar's own end.
      ProgressBar1->setValue(std::min(counter, ProgressBar1->maximum()));
      Label3->setText(QString::number(documents::waitPercent(counter, maximum)) + QLatin1Char('%'));
      // Keeps the bar and the percentage moving while the build blocks this thread; user input
      // waits until later.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Reached only when makeFinal has returned, that is, after its commit.
    ok = true;
  } catch (const data::DbError& e) {
    failed(QString::number(e.code()), e.message());
  } catch (const FinalError& e) {
    // FinalError carries a message but no code, so a fixed number is shown with it.
    failed(QStringLiteral("5"), e.message());
  }
  // Reset on success and failure alike and before the early return, so that the window can be used
  // again after an error.
  running_ = false;
  for (QPushButton* b : Command1) b->setEnabled(true);
  if (!ok) return;

  // The run often ends below the maximum, as skipped groups and gymnasts beyond the limit are not
  // counted. The bar therefore jumps to just before its end while the main window is updated.
  ProgressBar1->setValue(std::max(ProgressBar1->maximum() - 1, 0));
  Label3->setText(QStringLiteral("99%"));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  core::MainState* st = c_.st;
  // Must come first: the new group and event keys can be selected only once the tree has been
  // built again from the database.
  c_.rebuildTree();
  if (c_.tv) {
    // The lock is held over all the selections below so that they do not set off the node
    // handling, and its earlier value is put back at the end.
    const bool locked = st && st->NodeClickLock;
    if (st) st->NodeClickLock = true;
    // Without copied marks the new entries have no results, so there is nothing to rank.
    if (o.kindIndex == 0 && o.copyMarks)
      for (const QString& g : r.groupKeys) {
        // The copied results are ranked anew in each final group.
        tree::SelectNode(*c_.tv, g);
        // Set by hand for CalcPosition, since the locked selection does not run the node handling.
        if (st) st->FlowKey = g;
        core::commands().run(core::cmd::CalcPosition);
      }
    tree::SelectNode(*c_.tv, r.eventKey);
    c_.timeControll();
    c_.timeControll();
    c_.sortTree();
    c_.calcGirls();
    c_.fillLabels();
    // Opens the new event and its days, so that the groups just made can be seen at once.
    if (QTreeWidgetItem* ev = tree::FindNode(*c_.tv, r.eventKey)) {
      ev->setExpanded(true);
      for (int i = 0; i < ev->childCount(); ++i) ev->child(i)->setExpanded(true);
    }
    if (st) st->NodeClickLock = locked;
  }
  ProgressBar1->setValue(ProgressBar1->maximum());
  Label3->setText(QStringLiteral("100%"));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (st) st->tmpKey.clear();
  platform::msgBox(
      QStringLiteral("Соревнование \"") + o.name + QStringLiteral("\" создано успешно."),
      platform::Buttons::Ok, platform::Icon::Information, QString(), this);
  // Closes the window directly with the accepted result, without passing through the guarded
  // reject().
  accept();
}

}  // namespace finals
