/*
 * Edits one judge of an event in a dialog over the event card's ListView1, either adding judges
 * one after another or stepping through the existing rows. The constructor fills the drop-down
 * lists first and then blanks the fields or loads the current row, because filling a list also
 * changes the box's text. Saving checks two required fields, writes to the database, and only then
 * updates the list row, so a refused write leaves the list as it was. The filling_ flag marks text
 * set by code, so that it does not count as a user's change.
 */
#include "event/frmeventjudge.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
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
#include "data/database.h"
#include "data/fields.h"
#include "event/frmevent.h"
#include "event/judges.h"
#include "platform/dialogs.h"

namespace event {

using data::Table;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
// Indexes into Combo1, which also appear in the object names, e.g. Combo1(4) for the name. They
// differ from the JudgeColumn numbers (the role is 1 here but column 3 in the list) and from the
// order of rows on the form.
enum { cGrade = 0, cRole = 1, cCity = 2, cRegion = 3, cName = 4, cRank = 5 };
}

// The mode is read from owner->addNew once, so the owner must set that before creating the dialog.
frmEventJudge::frmEventJudge(frmEvent* owner) : core::Card(owner), ev_(owner), add_(owner->addNew) {
  setObjectName(QStringLiteral("frmEventJudge"));
  setWindowTitle(QStringLiteral("Судья"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);

  auto tool = [&](const QString& name, const QString& tip, QStyle::StandardPixmap pic) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(style()->standardIcon(pic));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    return b;
  };
  auto* bar = new QHBoxLayout;
  core::SaveExitLook look;
  look.saveText = look.saveTip;
  look.exitText = QStringLiteral("Выход");
  look.flat = true;
  core::addSaveExit(*bar, Command1, look);
  Check1 = new QCheckBox(QStringLiteral("Подписывает протоколы"));
  Check1->setObjectName(QStringLiteral("Check1"));
  bar->addSpacing(16);
  bar->addWidget(Check1);
  bar->addStretch();
  top->addLayout(bar);

  auto* frame = new QGroupBox;
  auto* form = new QFormLayout(frame);
  form->setLabelAlignment(Qt::AlignRight);
  for (int i = 0; i < 6; ++i) {
    auto* c = new QComboBox;
    c->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    c->setEditable(true);
    // Typed text is not added to the list by the box itself; SaveCard adds new grades and roles
    // after a successful edit.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(32);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1[size_t(i)] = c;
  }
  form->addRow(QStringLiteral("Ф.И.О (обязательное поле)"), Combo1[cName]);
  form->addRow(QStringLiteral("Город"), Combo1[cCity]);
  form->addRow(QStringLiteral("Область (Регион)"), Combo1[cRegion]);
  form->addRow(QStringLiteral("Категория"), Combo1[cGrade]);
  form->addRow(QStringLiteral("Роль\\Бригада (обязательное поле)"), Combo1[cRole]);
  form->addRow(QStringLiteral("Звание"), Combo1[cRank]);
  top->addWidget(frame);

  auto* nav = new QHBoxLayout;
  Command3[2] =
      tool(QStringLiteral("Command3(2)"), QStringLiteral("Первая"), QStyle::SP_MediaSkipBackward);
  Command3[0] = tool(QStringLiteral("Command3(0)"), QStringLiteral("Предыдущая"),
                     QStyle::SP_MediaSeekBackward);
  Command3[1] =
      tool(QStringLiteral("Command3(1)"), QStringLiteral("Следующая"), QStyle::SP_MediaSeekForward);
  Command3[3] =
      tool(QStringLiteral("Command3(3)"), QStringLiteral("Последняя"), QStyle::SP_MediaSkipForward);
  Label13 = new QLabel;
  Label13->setObjectName(QStringLiteral("Label13"));
  Label13->setAlignment(Qt::AlignCenter);
  Label13->setMinimumWidth(120);
  Label13->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  nav->addStretch();
  nav->addWidget(Command3[2]);
  nav->addWidget(Command3[0]);
  nav->addWidget(Label13);
  nav->addWidget(Command3[1]);
  nav->addWidget(Command3[3]);
  nav->addStretch();
  top->addLayout(nav);

  for (int i = 0; i < 6; ++i) {
    // editTextChanged fires for setEditText as well as for typing, hence the filling_ test.
    connect(Combo1[size_t(i)], &QComboBox::editTextChanged, this, [this] {
      if (!filling_) setChanged();
    });
    // activated comes only from a user's choice, never from code setting the text, so loading a
    // row cannot start a name lookup.
    connect(Combo1[size_t(i)], &QComboBox::activated, this, [this, i] {
      if (filling_) return;
      setChanged();
      if (i == cName) nameLookup(i);
    });
  }
  connect(Check1, &QCheckBox::toggled, this, [this] {
    if (!filling_) setChanged();
  });
  connect(Command1[0], &QToolButton::clicked, this, [this] { save(); });
  // close() sends the same close event as the title bar's button, so both ways out behave alike.
  connect(Command1[1], &QToolButton::clicked, this, [this] { close(); });
  for (int i = 0; i < 4; ++i)
    connect(Command3[size_t(i)], &QToolButton::clicked, this, [this, i] { Command3_Click(i); });

  filling_ = true;
  // A database error is reported but the dialog still opens; the boxes are editable, so values can
  // be typed without their lists.
  try {
    FillCombo();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
  }
  // Stays 0 when adding, since addJudge supplies the id; LoadCard replaces it when editing.
  id_ = 0;
  if (add_) {
    for (QToolButton* b : Command3) b->setEnabled(false);
    clearFields();
  } else {
    LoadCard();
    setNavigation();
  }
  filling_ = false;
  setChanged(false);
}

// Grades and roles combine the fixed values, those stored in the database and those in the open
// list. Note that the role box is backed by JUDGE_CATEGORY, while the box labelled "Категория"
// uses JUDGE_GRADE.
void frmEventJudge::FillCombo() {
  data::Database& db = core::db();
  auto distinctOf = [&](const char* field) {
    QStringList out;
    for (const QVariant& v : db.distinct(Table::JUDGES, QLatin1String(field))) out << v.toString();
    return out;
  };
  auto listColumn = [&](int col) {
    QStringList out;
    for (int i = 0; i < ev_->ListView1->topLevelItemCount(); ++i)
      out << ev_->ListView1->topLevelItem(i)->text(col);
    return out;
  };
  auto fill = [&](int box, const QStringList& items) {
    Combo1[size_t(box)]->clear();
    Combo1[size_t(box)]->addItems(items);
  };
  fill(cGrade, mergeDistinct(mergeDistinct(fixedGrades(), distinctOf(fld::JUDGE_GRADE)),
                             listColumn(jcGrade)));
  fill(cRole, mergeDistinct(mergeDistinct(fixedRoles(), distinctOf(fld::JUDGE_CATEGORY)),
                            listColumn(jcRole)));
  fill(cRank, fixedRanks());
  fill(cCity, distinctOf(fld::JUDGE_CITY));
  fill(cRegion, distinctOf(fld::JUDGE_REGION));
  fill(cName, distinctOf(fld::JUDGE_NAME));
}

void frmEventJudge::clearFields() {
  for (QComboBox* c : Combo1) c->setEditText(QString());
  Check1->setChecked(false);
  Label13->clear();
}

// Takes both the fields and id_ from the list's current row, not from the database. With no
// current row it changes nothing.
void frmEventJudge::LoadCard() {
  QTreeWidget* lv = ev_->ListView1;
  QTreeWidgetItem* it = lv->currentItem();
  if (!it) return;
  // The previous value is restored rather than false, because callers may already have filling_
  // set and still need it afterwards.
  const bool was = filling_;
  filling_ = true;
  const Judge j = judgeOfItem(it);
  id_ = j.id;
  Combo1[cName]->setEditText(j.name);
  Combo1[cCity]->setEditText(j.city);
  Combo1[cRegion]->setEditText(j.region);
  Combo1[cGrade]->setEditText(j.grade);
  Combo1[cRole]->setEditText(j.role);
  Combo1[cRank]->setEditText(j.rank);
  Check1->setChecked(j.sign);
  // Rows count from 0, so index 2 of 5 rows shows as "3-я из 5".
  Label13->setText(QString::number(lv->indexOfTopLevelItem(it) + 1) + QStringLiteral("-я из ") +
                   QString::number(lv->topLevelItemCount()));
  filling_ = was;
}

// With 3 rows and the first current (i = 0), next and last are enabled, previous and first are
// not. A single row disables all four.
void frmEventJudge::setNavigation() {
  QTreeWidget* lv = ev_->ListView1;
  const int i = lv->indexOfTopLevelItem(lv->currentItem());
  const int n = lv->topLevelItemCount();
  Command3[1]->setEnabled(i < n - 1);
  Command3[3]->setEnabled(i < n - 1);
  Command3[0]->setEnabled(i > 0);
  Command3[2]->setEnabled(i > 0);
}

// Copies the details of a found namesake into the other boxes; if none is found, they keep their
// text. id_ and the signing mark are untouched, so a later save still applies to the same judge.
void frmEventJudge::nameLookup(int) {
  const QString name = Combo1[cName]->currentText();
  std::optional<data::Row> r;
  try {
    r = lastJudgeNamed(core::db(), name);
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return;
  }
  if (!r) return;
  const bool was = filling_;
  filling_ = true;
  auto put = [&](int box, const char* field) {
    // A null field blanks the box, so that no value of the previous judge remains beside the new
    // name.
    Combo1[size_t(box)]->setEditText(
        r->isNull(QLatin1String(field)) ? QString() : r->text(QLatin1String(field)));
  };
  put(cCity, fld::JUDGE_CITY);
  put(cRegion, fld::JUDGE_REGION);
  put(cGrade, fld::JUDGE_GRADE);
  put(cRole, fld::JUDGE_CATEGORY);
  put(cRank, fld::JUDGE_RANK);
  filling_ = was;
}

// Returns true only when the data was written. On failure the text and the changed mark stay, so
// the user can correct and retry.
bool frmEventJudge::save() {
  auto missing = [&](const QString& field) {
    platform::msgBox(
        QStringLiteral("Не заполнено обязательное поле \"") + field + QStringLiteral("\"!"),
        Buttons::Ok, Icon::Exclamation, QString(), this);
  };
  if (Combo1[cName]->currentText().isEmpty()) {
    missing(QStringLiteral("Ф.И.О."));
    Combo1[cName]->setFocus();
    return false;
  }
  if (Combo1[cRole]->currentText().isEmpty()) {
    missing(QStringLiteral("Роль\\Бригада"));
    Combo1[cRole]->setFocus();
    return false;
  }
  try {
    SaveCard();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return false;
  }
  setChanged(false);
  return true;
}

// Lets DbError pass to save(). When editing, id_ and the list's current row must belong to the
// same judge, since one selects the record and the other the row to refresh.
void frmEventJudge::SaveCard() {
  Judge j;
  j.id = id_;
  j.name = Combo1[cName]->currentText();
  j.city = Combo1[cCity]->currentText();
  j.region = Combo1[cRegion]->currentText();
  j.grade = Combo1[cGrade]->currentText();
  j.role = Combo1[cRole]->currentText();
  j.rank = Combo1[cRank]->currentText();
  j.sign = Check1->isChecked();
  data::Database& db = core::db();
  if (add_) {
    // Positions count from 1: with 3 rows present the new judge gets 4.
    const int pos = ev_->ListView1->topLevelItemCount() + 1;
    j.id = addJudge(db, core::state().CurKey, j, pos);
    ev_->appendJudge(j);
    filling_ = true;
    // Empties the card for the next judge; the dialog stays in add mode.
    clearFields();
    filling_ = false;
  } else {
    updateJudge(db, j);
    if (QTreeWidgetItem* it = ev_->ListView1->currentItem()) {
      // The row only mirrors what was just stored, so its change signals must not reach the list's
      // handlers.
      const QSignalBlocker b(ev_->ListView1);
      setItemJudge(it, j);
    }
    ev_->setCheck2(j.sign);
    filling_ = true;
    // FillCombo is not run again here, so a new grade or role is added by hand. The match is
    // case-sensitive: a different spelling in case becomes its own entry.
    for (const auto& [box, text] : {std::pair{cGrade, j.grade}, std::pair{cRole, j.role}})
      if (!text.isEmpty() &&
          Combo1[size_t(box)]->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        Combo1[size_t(box)]->addItem(text);
        Combo1[size_t(box)]->setEditText(text);
      }
    filling_ = false;
  }
}

void frmEventJudge::Command3_Click(int index) {
  if (add_) return;
  // Must come before the row moves, while the fields and the current row still match.
  if (askUnsaved() == Choice::Stay) return;
  QTreeWidget* lv = ev_->ListView1;
  const int n = lv->topLevelItemCount();
  const int i = lv->indexOfTopLevelItem(lv->currentItem());
  int to = i;
  // 0 is previous, 1 next, 2 first, 3 last. At either end the target stays the current row; in an
  // empty list the range check below rejects 0 and -1.
  switch (index) {
    case 0: to = i > 0 ? i - 1 : i; break;
    case 1: to = i < n - 1 ? i + 1 : i; break;
    case 2: to = 0; break;
    case 3: to = n - 1; break;
    default: break;
  }
  if (to >= 0 && to < n && to != i) {
    if (QTreeWidgetItem* old = lv->currentItem()) old->setSelected(false);
    lv->setCurrentItem(lv->topLevelItem(to));
  }
  filling_ = true;
  // Reloads even if the row did not move, which replaces edits the user chose not to keep.
  LoadCard();
  filling_ = false;
  setNavigation();
  // Brings the event card's own check box in line with the newly current judge.
  ev_->setCheck2(Check1->isChecked());
  setChanged(false);
}

}  // namespace event
