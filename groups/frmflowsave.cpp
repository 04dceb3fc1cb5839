// The group settings window's row: loaded into the controls, the start time check, saved.
#include "groups/frmflow.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/app.h"
#include "core/commandids.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/frmflow_p.h"
#include "groups/rotation.h"
#include "platform/dialogs.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

namespace cmd = core::cmd;

namespace groups {

using data::Table;
using data::Where;
using platform::Buttons;
using platform::Icon;

namespace {

using flowcard::S;
using flowcard::setDisabledLook;

}  // namespace

// ---------------------------------------------------------------- load

void frmFlow::Form_Load() {
  // Stays set while the controls are filled, because setting them from code fires their reactions
  // too. It has to be cleared again at the end.
  loading_ = true;
  core::MainState& st = core::state();
  data::Database& db = core::db();

  // The group's row first: its discipline decides which name every reaction
  // of the load builds, and its own values describe it (the main window's
  // may still hold an earlier group's).
  std::optional<data::Row> row;
  // With AddFlow set no row is looked up. A CurKey that matches no group leaves row empty in the
  // same way.
  const bool edit = !st.AddFlow;
  if (edit) row = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, st.CurKey));
  if (row) {
    d_ = core::Discipline::fromFlow(*row);
    // Set only when a row was found. An empty FlowKey is how SaveFlow and hasUnsavedChanges know
    // that there is nothing to save into.
    FlowKey = row->text(fld::FLOW_KEY);
  } else {
    // Without a row the card shows the rhythmic settings, men's when the
    // main window's group is.
    d_ = st.discipline;
    if (!d_.is(core::Sport::MAN)) d_.sport = core::Sport::Rhythmic;
  }

  // The lists have to be filled before loadRow, which checks each stored index against the list's
  // count and skips what doesn't fit.
  for (QComboBox* c : ImageCombo1) setOrderList(c, standardOrderItems());
  fillCombo(Combo6, maxDItems());
  // Index 2 stands for 20 and remains chosen when the row holds something other than 8, 10 or 20.
  Combo6->setCurrentIndex(2);
  fillCombo(Combo1, gradeItems());
  Combo1->setCurrentIndex(0);
  fillCombo(Combo2, vidItems());
  Combo2->setCurrentIndex(0);
  fillCombo(Combo5, letterItems());
  Combo5->setCurrentIndex(0);
  for (QComboBox* c : Combo3) fillCombo(c, birthYearItems(year_));
  if (st.TimeCheck) {
    setDisabledLook(Text2[1], false);
    setDisabledLook(Text3[1], false);
  }
  // The box is filled in the order of ageGroups_, so its index also addresses that vector;
  // SaveFlow relies on this to find the group's name.
  ageGroups_ = rhythmicAgeGroups(year_);
  {
    QStringList items;
    for (const AgeItem& a : ageGroups_) items << a.text;
    fillCombo(Combo23, items);
  }
  ChangeVID();

  if (row) loadRow(*row);
  // A card without a group row has nothing to save into.
  Command1[0]->setEnabled(bool(row));
  MakeHeader();
  // Filling the controls has marked the card as changed, so the flags are cleared only now.
  // Clearing them earlier would bring up the unsaved-changes question on an untouched card.
  DataChanged = false;
  OFPChanged = false;
  loading_ = false;
}

// Puts the row into the controls: first the common fields, then caption and icon, then the panel
// of the discipline. It expects d_ to be set and the common lists to be filled by Form_Load. Null
// or unusable values mostly leave the default in place.
void frmFlow::loadRow(const data::Row& r) {
  data::Database& db = core::db();
  DayKey = r.text(fld::FLOW_PARENT);
  ResultsDay = data::kindOf(DayKey) == QLatin1Char('V');

  // Set as edit text because the subgroup may be a name that isn't in the list. An empty one keeps
  // the list's first entry.
  if (!r.text(fld::FLOW_LETTER).isEmpty()) Combo5->setEditText(r.text(fld::FLOW_LETTER));
  if (!r.text(fld::FLOW_VID).isEmpty()) {
    const int i = Combo2->findText(r.text(fld::FLOW_VID));
    if (i >= 0) Combo2->setCurrentIndex(i);
  }
  FlowDate = r.text(fld::FLOW_DATE);
  Text2[0]->setText(r.text(fld::FLOW_HOUR_FROM));
  Text3[0]->setText(r.text(fld::FLOW_MIN_FROM));
  Text2[1]->setText(r.text(fld::FLOW_HOUR_TO));
  Text3[1]->setText(r.text(fld::FLOW_MIN_TO));
  Check1->setChecked(r.integer(fld::FLOW_GROUP) == 1);
  // The column holds text, so its leading number is compared: 1 ticks the box, 0 clears it.
  Check2->setChecked(leadingInt(r.text(fld::FLOW_WA)) != 0);
  FlowFullKey = r.text(fld::FLOW_FULLKEY);
  // The stored name has the times in front, as SaveFlow puts it together; the box takes the name
  // alone.
  Text5->setText(nameOfFullName(r.text(fld::FLOW_FULLNAME)));
  switch (r.integer(fld::FLOW_MAX_D)) {
    case 8: Combo6->setCurrentIndex(0); break;
    case 10: Combo6->setCurrentIndex(1); break;
    case 20: Combo6->setCurrentIndex(2); break;
    default: break;
  }
  for (int i = 0; i < 6; ++i) {
    const char* f = fld::FLOW_V_N[i];
    if (r.isNull(f)) continue;
    // The list runs one ahead of the stored number: -1 selects item 0 and 0 selects item 1.
    // Results outside the list are ignored, as are null columns.
    const int item = int(r.integer(f)) + 1;
    if (item >= 0 && item < ImageCombo1[i]->count()) ImageCombo1[i]->setCurrentIndex(item);
  }
  // Null means that no age group was chosen, which is the free range. A number outside the list
  // changes nothing.
  if (r.isNull(fld::FLOW_AGE_GROUP_NUM))
    Combo23->setCurrentIndex(kFreeRange);
  else if (const int g = int(r.integer(fld::FLOW_AGE_GROUP_NUM)); g >= 0 && g < Combo23->count())
    Combo23->setCurrentIndex(g);
  if (!r.isNull(fld::FLOW_STEP_NUM)) {
    const int g = int(r.integer(fld::FLOW_STEP_NUM));
    if (g >= 0 && g < Combo1->count()) Combo1->setCurrentIndex(g);
  }
  // Kept aside because later changes to the age boxes can replace the years shown. The men's and
  // artistic branches put these stored values back once their lists are set.
  const QString storedFrom = r.text(fld::FLOW_AGE_FROM), storedTo = r.text(fld::FLOW_AGE_TO);
  setBirthYears(storedFrom, storedTo);
  if (!r.isNull(fld::FLOW_VERT)) Check5->setChecked(r.integer(fld::FLOW_VERT) != 0);
  auto minutes = [&](const char* h, const char* m) {
    return int(leadingInt(r.text(h)) * 60 + leadingInt(r.text(m)));
  };
  // The stored length in minutes: 10:30 to 11:15 gives 675 - 630 = 45. CheckTiming later passes it
  // on beside the newly calculated length.
  OldLength = minutes(fld::FLOW_HOUR_TO, fld::FLOW_MIN_TO) -
              minutes(fld::FLOW_HOUR_FROM, fld::FLOW_MIN_FROM);
  FlowLength = OldLength;
  if (!r.isNull(fld::FLOW_SEC)) Text4->setText(QString::number(r.integer(fld::FLOW_SEC)));
  (leadingInt(r.text(fld::FLOW_PROG)) == 1 ? Option1[0] : Option1[1])->setChecked(true);

  ArtTeam = d_.is(core::Sport::ART) && core::isMixedArtGroup(r.integer(fld::FLOW_ART_AGE_NUMBER));
  if (ArtTeam) Text5->setText(nameOfFullName(r.text(fld::FLOW_FULLNAME)));

  // Seconds caption.
  const bool team = (d_.is(core::Sport::AER) && d_.AER_CAT > 0) ||
                    (d_.is(core::Sport::MAN) && d_.MAN_CAT == 2) || Check1->isChecked() ||
                    d_.is(core::Sport::EST);
  // A team outranks a pair, so men's category 1 with the group box ticked gets the team caption.
  // Check1 must already be set from the row here.
  Label1_5->setText(team ? S("Время выступления команды:")
                    : d_.is(core::Sport::MAN) && d_.MAN_CAT == 1
                        ? S("Время выступления пары:")
                        : S("Время выступления спортсмена:"));

  // Caption and icon.
  {
    // A branch may leave either one empty, and then the window keeps what it has. Artistic groups,
    // for instance, set only an icon.
    QString caption;
    QIcon icon;
    const int size = 16;
    // Tested before the disciplines, so a group exercise gets this caption and icon whatever its
    // sport.
    if (Check1->isChecked()) {
      caption = S("Настройки группы (групповые упражнения)");
      icon = tree::treeIcon(16, size);
    } else if (d_.is(core::Sport::OFP)) {
      caption = S("Настройки группы (ОФП)");
      icon = tree::treeIcon(26, size);
    } else if (d_.is(core::Sport::EST)) {
      caption = S("Настройки группы (Эст. гимнастика)");
      icon = tree::listIcon(60);
    } else if (d_.is(core::Sport::AER)) {
      static const char* const k[] = {
          "индивидуальные упражнения", "смешанные пары",          "трио", "группа-5",
          "танцевальная гимнастика",   "гимнастическая платформа"};
      if (d_.AER_CAT >= 0 && d_.AER_CAT <= 5)
        caption = S("Настройки группы (") + S(k[d_.AER_CAT]) + QLatin1Char(')');
      icon = tree::treeIcon(29, size);
    } else if (d_.is(core::Sport::MAN)) {
      if (d_.MAN_CAT == 0) {
        caption = S("Настройки группы (индивидуальные упражнения, мужчины )");
        icon = tree::listIcon(61);
      } else if (d_.MAN_CAT == 1) {
        caption = S("Настройки группы (смешанные пары)");
        icon = tree::listIcon(62);
      } else if (d_.MAN_CAT == 2) {
        caption = S("Настройки группы (групповые упражнения, мужчины)");
        icon = tree::listIcon(63);
      }
    } else if (d_.is(core::Sport::KAT)) {
      if (d_.KAT_TYPE == 0) {
        caption = S("Настройки группы (индивидуальные упражнения)");
        icon = tree::treeIcon(33, size);
      } else if (d_.KAT_TYPE == 1) {
        caption = S("Настройки группы (ката-группа)");
        icon = tree::treeIcon(34, size);
      }
    } else if (d_.is(core::Sport::ART)) {
      icon = tree::treeIcon(d_.ART_MAN ? (d_.ART_YG ? 39 : 37) : (d_.ART_YG ? 40 : 38), size);
    } else {
      caption = S("Настройки группы (индивидуальные упражнения)");
      icon = tree::treeIcon(12, size);
    }
    if (!caption.isEmpty()) setWindowTitle(caption);
    if (!icon.isNull()) setWindowIcon(icon);
    if (d_.is(core::Sport::MAN) && !Check1->isChecked()) {
      // Men's individual groups are always a free range; the stored years stay.
      Combo23->setCurrentIndex(kFreeRange);
      setDisabledLook(Combo23, false);
      setBirthYears(storedFrom, storedTo);
    }
  }

  // Needs DayKey and the start boxes, which were filled further up.
  FillTime();
  CalcGirlsInSF();
  CalcMyLen();
  EnableOrderCombos();

  auto showPanel = [this](QGroupBox* p) {
    // Shows the given panel and hides the other four; the three rhythmic frames appear only for a
    // null argument. Both loops are needed, as panels and frames occupy the same place.
    for (QGroupBox* f : {FrameOFP, FrameEST, FrameAER, FrameKAT, FrameART}) f->setVisible(f == p);
    for (QGroupBox* f : {Frame23, FrameVid, FrameOrder}) f->setVisible(p == nullptr);
  };

  if (d_.is(core::Sport::OFP)) {
    // A stored count outside 0 to 15 is pulled back into that range, and the loop below is also
    // held to the number of exercise columns.
    OFPExCount = std::clamp(int(r.integer(fld::FLOW_OFP_N)), 0, 15);
    showPanel(FrameOFP);
    FrameProg->setEnabled(false);
    ListView2->clear();
    for (int i = 0; i < OFPExCount && i < int(std::size(fld::FLOW_OFP_EX_N)); ++i)
      ListView2->addItem(r.text(fld::FLOW_OFP_EX_N[i]));
    if (ListView2->count() > 0) ListView2->setCurrentRow(0);
    Label10->setText(QString::number(OFPExCount));
    Label1_5->setText(S("Время выступления:"));
    // True as soon as one entry in the group's branch has a result other than 0.
    MarksExist = db.count(Table::GIRLS, data::branchOf(Table::GIRLS, FlowFullKey) &&
                                            Where(QStringLiteral("GIRL_RESULT <> 0"))) > 0;
  } else if (d_.is(core::Sport::EST)) {
    const int cat = int(r.integer(fld::FLOW_EST_GR));
    showPanel(FrameEST);
    estItems_ = estCategories(year_);
    QStringList items;
    for (const EstItem& e : estItems_) items << e.text;
    fillCombo(Combo9, items);
    if (cat >= 0 && cat < Combo9->count()) Combo9->setCurrentIndex(cat);
    for (QComboBox* c : Combo3) setDisabledLook(c, false);
    // The note has the same index as the category. A number outside the list leaves the label as
    // it is.
    if (cat >= 0 && cat < int(estItems_.size())) Label11->setText(estItems_[size_t(cat)].note);
    Check7->setChecked(r.integer(fld::FLOW_EST_SHORT) != 0);
    // The stored subgroup and grade stay part of the name.
    MakeFlowName();
  } else if (d_.is(core::Sport::AER)) {
    showPanel(FrameAER);
    fillCombo(Combo7, aerKinds());
    if (d_.AER_CAT >= 0 && d_.AER_CAT < Combo7->count()) Combo7->setCurrentIndex(d_.AER_CAT);
    choose(Option2, 3, d_.AER_SEX);
    aerAges_ = aerAgeGroups(year_);
    QStringList items;
    for (const AgeItem& a : aerAges_) items << a.text;
    fillCombo(Combo8, items);
    if (d_.AER_AGE >= 0 && d_.AER_AGE < Combo8->count()) Combo8->setCurrentIndex(d_.AER_AGE);
    // A null column leaves the box alone. The step through float cuts the value to single
    // precision before it is turned into text.
    if (!r.isNull(fld::FLOW_AER_DD_K))
      Text6->setText(coefficientText(double(float(r.real(fld::FLOW_AER_DD_K)))));
    // Aerobics years aren't typed: the boxes are locked and then filled from the two labels beside
    // the age group.
    for (QComboBox* c : Combo3) {
      c->lineEdit()->setReadOnly(true);
      c->setEnabled(false);
    }
    setBirthYears(Label12[0]->text(), Label12[1]->text());
    Option3[r.yes(fld::FLOW_AER_FINAL) ? 1 : 0]->setChecked(true);
    AER_Name();
  } else if (d_.is(core::Sport::KAT)) {
    showPanel(FrameKAT);
    QStringList kata = kataNames();
    // The blank entry makes index 0 mean no kata, so the first real kata is stored as 1. SaveFlow
    // writes the same index back.
    kata.prepend(QString());
    for (int i = 0; i < 3; ++i) {
      fillCombo(Combo16[i], kata);
      const int k = int(r.integer(fld::FLOW_KAT_KATA_IND_N[i]));
      Combo16[i]->setCurrentIndex(k >= 0 && k < Combo16[i]->count() ? k : 0);
    }
    fillCombo(Combo10, {QStringLiteral("2"), QStringLiteral("3")});
    // The column is a real number, so 3.0 goes through an integer to match the text 3. If nothing
    // matches, index 1 is taken, which is three rounds.
    const int rounds = Combo10->findText(QString::number(qint64(r.real(fld::FLOW_KAT_EX))));
    Combo10->setCurrentIndex(rounds >= 0 ? rounds : 1);
    katAges_ = katAgeGroups(year_);
    QStringList items;
    for (const AgeItem& a : katAges_) items << a.text;
    fillCombo(Combo11, items);
    const int age = int(r.integer(fld::FLOW_KAT_AGE));
    if (age >= 0 && age < Combo11->count()) Combo11->setCurrentIndex(age);
    // Individual kata offers boys or girls, group kata only the group. The choice is made below,
    // after the buttons have been enabled.
    if (d_.KAT_TYPE == 0) {
      Option4[0]->setEnabled(true);
      Option4[1]->setEnabled(true);
      Option4[2]->setEnabled(false);
    } else if (d_.KAT_TYPE == 1) {
      Option4[0]->setEnabled(false);
      Option4[1]->setEnabled(false);
      Option4[2]->setEnabled(true);
    }
    choose(Option4, 3, int(r.integer(fld::FLOW_KAT_SEX)));
    KAT_MakeKat();
  } else if (d_.is(core::Sport::ART)) {
    showPanel(FrameART);
    setDisabledLook(Combo1, false);
    // The name of an artistic group can be typed only for a mixed team group or on a results day;
    // otherwise it is read-only.
    Text5->setReadOnly(!(ArtTeam || ResultsDay));
    // Filling and setting the lists below runs reactions that may change ArtTeam, so the row's
    // answer is held here and joined back in afterwards.
    const bool team = ArtTeam;
    // The ages offered depend on whether the group is men's. With a null column the list isn't
    // filled here, and the bounds check below guards the stored index.
    if (!r.isNull(fld::FLOW_ART_MAN)) fillCombo(Combo12, artAgeItems(r.yes(fld::FLOW_ART_MAN)));
    fillCombo(Combo13, artGradeItems());
    const int age = int(r.integer(fld::FLOW_ART_AGE_NUMBER));
    if (age >= 0 && age < Combo12->count()) Combo12->setCurrentIndex(age);
    ArtTeam = team || ArtTeam;
    const int grade = int(r.integer(fld::FLOW_ART_GRADE_NUMBER));
    if (grade >= 0 && grade < Combo13->count()) Combo13->setCurrentIndex(grade);
    setBirthYears(storedFrom, storedTo);
    Option5[r.yes(fld::FLOW_ART_TYPE) ? 0 : 1]->setChecked(true);
    ART_MakeName();
  } else {
    showPanel(nullptr);
    FrameProg->setEnabled(true);
  }
}

// ---------------------------------------------------------------- start time

void frmFlow::FillTime() {
  // Rebuilds the list of start times and finds the group's own row in it. Runs at load and again
  // after each save, because the day's times may have moved by then.
  Combo4->clear();
  // With no day there is no list, and -1 records that no row is the group's own.
  OldTimeIndex = -1;
  if (DayKey.isEmpty()) return;
  for (int t : schedule::dayStartTimes(core::db(), DayKey)) Combo4->addItem(schedule::listTime(t));
  // Built in the same form as the list's rows, since the search below needs an exact match.
  const QString own =
      padHour(Text2[0]->text()) + QStringLiteral(" : ") + padMinute(Text3[0]->text());
  // SaveFlow compares the row shown at saving with this one to tell whether the user moved the
  // group, and in which direction.
  OldTimeIndex = Combo4->findText(own, Qt::MatchExactly);
  Combo4->setCurrentIndex(OldTimeIndex);
  // Must follow setCurrentIndex, which replaces the edit text: with -1 the box would otherwise end
  // up blank.
  Combo4->setEditText(own);
}

// Collects the group's times in minutes from the controls and asks the schedule whether the day
// still fits. It reads the boxes and not the row, so unsaved changes count.
bool frmFlow::CheckTiming() {
  data::Database& db = core::db();
  if (!db.first(Table::DATES, data::keyIs(Table::DATES, DayKey)))
    return true;  // nothing to keep inside
  schedule::TimingInput in;
  in.dayKey = DayKey;
  in.ownKey = FlowKey;
  // Minutes since midnight: 10 and 30 give 630. An empty box is expected to count as 0.
  in.start = int(leadingInt(Text2[0]->text()) * 60 + leadingInt(Text3[0]->text()));
  in.duration = int(leadingInt(Text1[0]->text()) * 60 + leadingInt(Text1[1]->text()));
  in.durationAtLoad = OldLength;
  if (!schedule::CheckTiming(db, in)) {
    platform::msgBox(S("При текущих настройках группы время окончания соревнований ") + FlowDate +
                         S(" выходит за пределы даты. (позже 24.00). Проверьте настройки!"),
                     Buttons::Ok, Icon::Exclamation, QString(), this);
    // Set here because SaveFlow returns at once on a refusal, without passing through its own
    // refuse helper.
    SaveFailed = true;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- save

bool frmFlow::SaveFlow() {
  // Cleared first, so that a refusal of an earlier attempt doesn't cling to this one.
  SaveFailed = false;
  core::MainState& st = core::state();
  // Shows the message, moves the focus to the control at fault and returns false, so a check can
  // refuse in a single return statement.
  auto refuse = [this](const char* text, QWidget* focus) {
    platform::msgBox(S(text), Buttons::Ok, Icon::Exclamation, QString(), this);
    if (focus) focus->setFocus();
    SaveFailed = true;
    return false;
  };
  // Without a group row the save fails silently; the Save button is disabled in that case.
  if (FlowKey.isEmpty()) {
    SaveFailed = true;
    return false;
  }
  if (d_.is(core::Sport::OFP)) {
    // Fitness tests need at least one exercise. Rhythmic groups need an apparatus or the ticked
    // box instead, where index 0 and -1 both count as nothing chosen.
    if (ListView2->count() == 0) return refuse("Не указан ни один элемент ОФП!", ListView2);
  } else if (d_.rhythmic() && Combo2->currentIndex() <= 0 && !Check2->isChecked()) {
    return refuse("Не выбран ни один вид!", Combo2);
  }
  if (d_.rhythmic() || d_.is(core::Sport::ART))
    for (int i = 0; i < 4; ++i)
      if (ImageCombo1[i]->isEnabled() && ImageCombo1[i]->currentIndex() <= 0)
        return refuse("Не указан порядок выступлений!", ImageCombo1[i]);

  data::Database& db = core::db();
  try {
    // The row and its entries belong together, so both are written before the one commit below.
    // The returns in between leave without committing.
    data::Transaction tr(db);
    if (!CheckTiming()) return false;

    // A later pick in the start-time list puts the group just after that row,
    // an earlier one just before.
    const int picked = Combo4->findText(Combo4->currentText(), Qt::MatchExactly);
    if (picked != OldTimeIndex) {
      const auto [h, m] = shiftStart(int(leadingInt(Text2[0]->text())),
                                     int(leadingInt(Text3[0]->text())), picked, OldTimeIndex);
      Text2[0]->setText(QString::number(h));
      Text3[0]->setText(QString::number(m));
    }

    // Read after the shift above, so that the time columns and the full name carry the same start.
    const QString hourFrom = padHour(Text2[0]->text()), minFrom = padMinute(Text3[0]->text());
    const QString hourTo = padHour(Text2[1]->text()), minTo = padMinute(Text3[1]->text());
    if (st.TimeCheck) {
      Text2[1]->setText(Text2[0]->text());
      Text3[1]->setText(Text3[0]->text());
    }
    // An empty name is replaced by the discipline's own; MakeFlowName is the second attempt if
    // that leaves the box empty.
    if (Text5->text().trimmed().isEmpty()) rebuildName();
    if (Text5->text().trimmed().isEmpty()) MakeFlowName();
    // Typed straight quotes become « and », as in every name.
    if (const QString q = data::typographQuotes(Text5->text()); q != Text5->text())
      Text5->setText(q);
    // Gives a text such as 10:30-11:15, the word for group and the name. loadRow takes the name
    // out of this form again, so the two must change together.
    const QString fullName = hourFrom + QLatin1Char(':') + minFrom + QLatin1Char('-') + hourTo +
                             QLatin1Char(':') + minTo + S(" Группа: ") + Text5->text();
    if (leadingInt(Text4->text()) == 0) Text4->setText(QStringLiteral("0"));

    // How many exercises one entry performs. Rhythmic: list index 2 with the box ticked gives 3.
    // Artistic: women 4, men 6, or 3 at the first grade in the list. Other disciplines keep 1.
    int ex = 1;
    if (d_.rhythmic())
      ex = Combo2->currentIndex() + (Check2->isChecked() ? 1 : 0);
    else if (d_.is(core::Sport::ART))
      ex = d_.ART_MAN ? (Combo13->currentIndex() != 0 ? 6 : 3) : 4;

    // Collected first and written by a single update. Columns of a particular sport are added only
    // for that sport, so those of other disciplines stay as stored.
    data::FieldValues v = {
        {fld::FLOW_AGE_FROM, Combo3[0]->currentText()},
        {fld::FLOW_AGE_TO, Combo3[1]->currentText()},
        {fld::FLOW_CATEGORY, Combo1->currentText()},
        {fld::FLOW_VID, Combo2->currentText()},
        {fld::FLOW_DATE, FlowDate},
        {fld::FLOW_HOUR_FROM, hourFrom},
        {fld::FLOW_MIN_FROM, minFrom},
        {fld::FLOW_HOUR_TO, hourTo},
        {fld::FLOW_MIN_TO, minTo},
        {fld::FLOW_FULLNAME, fullName},
        {fld::FLOW_GROUP, Check1->isChecked() ? 1 : 0},
        {fld::FLOW_WA, Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
        {fld::FLOW_STEP_NUM, Combo1->currentIndex()},
        {fld::FLOW_SEC, leadingInt(Text4->text())},
    };
    if (d_.is(core::Sport::ART)) {
      v.emplace_back(fld::FLOW_ART_AGE_NUMBER, Combo12->currentIndex());
      v.emplace_back(fld::FLOW_ART_AGE_NAME, Combo12->currentText());
      v.emplace_back(fld::FLOW_ART_GRADE_NUMBER, Combo13->currentIndex());
      v.emplace_back(fld::FLOW_ART_GRADE_NAME, Combo13->currentText());
      v.emplace_back(fld::FLOW_ART_TYPE, Option5[0]->isChecked());
    }
    v.emplace_back(fld::FLOW_EX, ex);
    v.emplace_back(fld::FLOW_LETTER, Combo5->currentText());
    v.emplace_back(fld::FLOW_PROG,
                   Option1[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    static const int kMaxD[] = {8, 10, 20};
    if (const int d = Combo6->currentIndex(); d >= 0 && d <= 2)
      v.emplace_back(fld::FLOW_MAX_D, kMaxD[d]);
    // Kept for a second use: the same numbers go into the group's row here and into its entries
    // further down.
    std::array<int, 6> order;
    for (int i = 0; i < 6; ++i) {
      order[size_t(i)] = apparatusValue(i);
      v.emplace_back(fld::FLOW_V_N[i], order[size_t(i)]);
    }
    v.emplace_back(fld::FLOW_VERT, Check5->isChecked() ? 1 : 0);
    // The index is checked against ageGroups_ because it is used to address it. If it doesn't fit,
    // the stored age group stays.
    if (d_.rhythmic() && Combo23->currentIndex() >= 0 &&
        Combo23->currentIndex() < int(ageGroups_.size())) {
      v.emplace_back(fld::FLOW_AGE_GROUP_NUM, Combo23->currentIndex());
      v.emplace_back(fld::FLOW_AGE_GROUP_NAME, ageGroups_[size_t(Combo23->currentIndex())].name);
    }
    // An untouched exercise list isn't rewritten, so the stored count and names remain.
    if (OFPChanged) {
      v.emplace_back(fld::FLOW_OFP_N, ListView2->count());
      for (int i = 0; i < ListView2->count() && i < int(std::size(fld::FLOW_OFP_EX_N)); ++i)
        v.emplace_back(fld::FLOW_OFP_EX_N[i], ListView2->item(i)->text());
    }
    if (d_.is(core::Sport::EST)) {
      v.emplace_back(fld::FLOW_EST_GR, Combo9->currentIndex());
      v.emplace_back(fld::FLOW_EST_SHORT, Check7->isChecked() ? 1 : 0);
    }
    // Declared outside the branch because the main window's discipline takes it too after the
    // commit. It stays empty when the box is empty or can't be parsed, and then neither place is
    // changed.
    std::optional<double> cfD;
    if (d_.is(core::Sport::AER)) {
      v.emplace_back(fld::FLOW_AER_CAT, Combo7->currentIndex());
      v.emplace_back(fld::FLOW_AER_AGE, Combo8->currentIndex());
      if (!Text6->text().isEmpty()) cfD = parseCoefficient(normaliseCoefficient(Text6->text()));
      if (cfD) v.emplace_back(fld::FLOW_AER_DD_K, *cfD);
      v.emplace_back(fld::FLOW_AER_FINAL, Option3[1]->isChecked());
      if (const int s = checkedOf(Option2, 3); s >= 0) v.emplace_back(fld::FLOW_AER_SEX, s);
      if (auto y = aerYearText(Combo8->currentIndex(), Label12[0]->text(), Label12[1]->text()))
        v.emplace_back(fld::FLOW_AER_YEAR, *y);
    }
    if (d_.is(core::Sport::KAT)) {
      v.emplace_back(fld::FLOW_KAT_AGE, Combo11->currentIndex());
      if (const int s = checkedOf(Option4, 3); s >= 0) v.emplace_back(fld::FLOW_KAT_SEX, s);
      v.emplace_back(fld::FLOW_KAT_NAME, Text5->text());
      // The leading number of the text, 2 or 3, saved as a real number; loadRow converts it back
      // to find the entry.
      v.emplace_back(fld::FLOW_KAT_EX, double(leadingInt(Combo10->currentText())));
      for (int i = 0; i < 3; ++i) {
        v.emplace_back(fld::FLOW_KAT_KATA_NAME_N[i], Combo16[i]->currentText());
        v.emplace_back(fld::FLOW_KAT_KATA_IND_N[i], Combo16[i]->currentIndex());
      }
    }
    st.CurKey = FlowKey;
    // No row updated means that the group is gone, so the save fails before its entries are
    // touched.
    if (db.updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey), v) == 0) {
      SaveFailed = true;
      return false;
    }

    // Every entry of the group gets the group's order, turned on by one
    // apparatus per entry within each flow when "Вертушка" is ticked.
    std::vector<qint64> ids;
    // Runs parallel to ids: position i in both is the same entry. Start number decides the order,
    // with the id settling ties, and the rotation depends on that order.
    std::vector<QString> parents;
    for (auto c = db.cursor(Table::GIRLS, data::branchOf(Table::GIRLS, FlowFullKey),
                            QStringLiteral("GIRL_START_N, GIRL_ID"),
                            {QLatin1StringView(fld::GIRL_PARENT)});
         c.next();) {
      ids.push_back(c.id());
      parents.push_back(c.text(fld::GIRL_PARENT));
    }
    if (!ids.empty()) {
      // The number of apparatus in use: the ticked box plus list index 3 gives 4. An index of -1
      // counts as 0, and the total is held to the six columns.
      const int n =
          std::min(6, (Check2->isChecked() ? 1 : 0) + std::max(0, Combo2->currentIndex()));
      // Returns one order per entry, in the sequence of parents, so given[i] belongs to ids[i].
      const auto given = rotationLayout(parents, {Check5->isChecked() ? 1 : 0, n, order});
      for (size_t i = 0; i < ids.size(); ++i) {
        data::FieldValues gv;
        for (int k = 0; k < 6; ++k) gv.emplace_back(fld::GIRL_V_N[k], given[i][size_t(k)]);
        db.update(Table::GIRLS, ids[i], gv);
      }
    }
    // Committed before the main window is brought up to date, so what it reads from the database
    // is the saved state.
    tr.commit();

    if (d_.is(core::Sport::AER)) {
      // Changed as a copy and handed over whole through setDiscipline. Values without a valid
      // choice keep what the main window had.
      core::Discipline sd = st.discipline;
      if (const int s = checkedOf(Option2, 3); s >= 0) sd.AER_SEX = s;
      sd.AER_CAT = Combo7->currentIndex();
      sd.AER_AGE = Combo8->currentIndex();
      if (cfD) sd.AER_cfD = float(*cfD);
      sd.AER_FINAL = Option3[1]->isChecked();
      // Read back from the row because the column may have been left out of the update; the main
      // window then gets the year that is actually stored.
      if (auto y = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey), {},
                            {QLatin1StringView(fld::FLOW_AER_YEAR)});
          y && !y->isNull(fld::FLOW_AER_YEAR))
        sd.AER_YEAR = y->text(fld::FLOW_AER_YEAR);
      st.setDiscipline(sd);
    }
    // The tree may be absent or may not hold the group; then there is nothing to rename. Text and
    // tag both carry the full name and are changed together.
    if (core::MainWindow* mw = core::mainWindow(); mw && mw->treeView())
      if (QTreeWidgetItem* node = tree::FindNode(*mw->treeView(), FlowKey)) {
        node->setText(0, fullName);
        node->setData(0, core::kNodeTagRole, fullName);
      }
  } catch (const data::DbError& e) {
    // The change flags stay set after a database error, so the card still counts as unsaved.
    core::errorBox(e, this);
    SaveFailed = true;
    return false;
  }
  followMainWindow();
  return true;
}

// Refreshes what depends on the group after a successful save. It has its own error handling: a
// database error here is shown, but the group is already stored and SaveFlow still returns true.
void frmFlow::followMainWindow() {
  core::MainState& st = core::state();
  core::MainWindow* mw = core::mainWindow();
  try {
    if (mw) mw->CalcGirls();
    if (st.TimeCheck) {
      core::commands().run(cmd::TimeControll);
      core::commands().run(cmd::TimeControll);
    }
    if (mw && mw->treeView()) tree::SortTree(*mw->treeView());
    core::commands().run(cmd::FillLabels);
    if (mw && mw->SelectNode(FlowKey)) mw->tvTreeView_NodeClick();
    // The refresh may have moved the group's start, so it is read again before FillTime looks for
    // the matching row. With the old time, the next save would compare against the wrong row.
    if (auto r = core::db().first(Table::FLOWS, data::keyIs(Table::FLOWS, FlowKey))) {
      Text2[0]->setText(r->text(fld::FLOW_HOUR_FROM));
      Text3[0]->setText(r->text(fld::FLOW_MIN_FROM));
    }
    FillTime();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  // Has to come last, because setting the time boxes above marks the card as changed again.
  DataChanged = false;
  OFPChanged = false;
}

// ---------------------------------------------------------------- closing

bool frmFlow::tryClose() { return leave(); }

}  // namespace groups
