/*
 * Runs the card on which an athlete or a team is added to the builder's list or edited there. The
 * constructor takes the card's kind and row from the builder, build makes the widgets for all
 * kinds, and Form_Load shows what the kind needs and fills it. Texts pass between the boxes and
 * the card logic through input and setInput; Saving composes the name, checks, writes the row and
 * refreshes the builder. Typing goes from eventFilter through keyUp to InpName, which share the
 * current box, its candidate list and a tag. names_ and lists_.names must keep the same order.
 */
#include "groups/import/frmlistgirl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/settingkeys.h"
#include "data/database.h"
#include "groups/frmlist.h"
#include "groups/import/frmopengroupfile.h"
#include "groups/import/importlogic.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "platform/twips.h"
#include "tree/icons.h"

namespace groups {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::twips;

namespace {

using platform::S;

void warn(const QString& text, QWidget* parent) {
  platform::msgBox(text, Buttons::Ok, Icon::Exclamation, QString(), parent);
}

QComboBox* editableCombo(const QStringList& items, const QString& name, const QString& allowed) {
  auto* c = new QComboBox;
  c->setObjectName(name);
  core::keepTypedText(*c);
  c->addItems(items);
  // A combo box selects its first item when items are added; this makes it start with none.
  c->setCurrentIndex(-1);
  if (!allowed.isEmpty())
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), c));
  return c;
}

}  // namespace

// AddListGirl and the selected row are read once, here, so the builder must set them before it
// creates the card. Form_Load follows build because it fills the widgets made there.
frmListGirl::frmListGirl(frmList* builder)
    : core::Card(builder, S("Данные изменены, сохранить изменения?")), builder_(builder) {
  setObjectName(QStringLiteral("frmListGirl"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  kind_ = cardKind(builder_->teamSettings());
  if (!builder_->AddListGirl) row_ = builder_->selectedRow();
  build();
  Form_Load();
}

frmListGirl::~frmListGirl() = default;

// All 15 member rows are created whatever the kind; Form_Load hides the ones not needed. That lets
// the other methods index the boxes without null tests.
void frmListGirl::build() {
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  core::addSaveExit(*bar, Command1, S("Сохранить"));
  Command2[0] =
      core::barButton(QStringLiteral("Command2(0)"), S("Загрузить состав команды из файла Excel"),
                      QStyle::SP_DialogOpenButton);
  Command2[1] =
      core::barButton(QStringLiteral("Command2(1)"), S("Очитстить состав"), QStyle::SP_TrashIcon);
  bar->addSpacing(12);
  bar->addWidget(Command2[0]);
  bar->addWidget(Command2[1]);
  bar->addStretch();
  Check1 = new QCheckBox(S("Использовать подсказки при вводе"));
  Check1->setObjectName(QStringLiteral("Check1"));
  bar->addWidget(Check1);
  root->addLayout(bar);

  auto* g = new QGridLayout;
  Label1[0] = new QLabel;
  Label1[0]->setObjectName(QStringLiteral("Label1(0)"));
  // The first label is null because the name has its own label, Label1[0]; the loop leaves its
  // pass for i = 0 before reading it.
  const char* labels[4] = {nullptr, "Город (страна)", "Клуб", "Тренер:"};
  // The name's label can be long ("Состав команды (…)"): it stands above.
  g->addWidget(Label1[0], 0, 0, 1, 4);
  for (int i = 0; i < 4; ++i) {
    Text1[size_t(i)] = new QLineEdit;
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    Text1[size_t(i)]->installEventFilter(this);
    if (i == 0) {
      g->addWidget(Text1[0], 1, 0, 1, 4);
      continue;
    }
    g->addWidget(new QLabel(S(labels[i])), i + 1, 0);
    g->addWidget(Text1[size_t(i)], i + 1, 1, 1, 3);
  }
  Combo1[0] = editableCombo(cardGradeItems(), QStringLiteral("Combo1(0)"), QString());
  // The pattern admits digits, dot, slash and minus, so a full date such as 12.05.2010 can be
  // typed as well as a year.
  Combo1[1] = editableCombo(cardYearItems(QDate::currentDate().year()), QStringLiteral("Combo1(1)"),
                            QStringLiteral("[0-9./-]*"));
  Combo1[1]->setMinimumContentsLength(6);
  g->addWidget(new QLabel(S("Разряд:")), 5, 0);
  g->addWidget(Combo1[0], 5, 1);
  g->addWidget(new QLabel(S("Год рождения:")), 5, 2, Qt::AlignRight);
  g->addWidget(Combo1[1], 5, 3);
  g->setColumnStretch(1, 1);
  root->addLayout(g);

  Frame2 = new QGroupBox(S("Состав команды"));
  Frame2->setObjectName(QStringLiteral("Frame2"));
  auto* mg = new QGridLayout(Frame2);
  mg->setVerticalSpacing(2);
  mg->addWidget(new QLabel(S("Имя")), 0, 1);
  mg->addWidget(new QLabel(S("Год")), 0, 2);
  mg->addWidget(new QLabel(S("Разряд")), 0, 3);
  const QStringList years = cardYearItems(QDate::currentDate().year());
  for (int k = 0; k < kCardMemberRows; ++k) {
    Label5[size_t(k)] = new QLabel(QString::number(k + 1) + QLatin1Char('.'));
    Label5[size_t(k)]->setObjectName(QStringLiteral("Label5(%1)").arg(k));
    Text2[size_t(k)] = new QLineEdit;
    Text2[size_t(k)]->setObjectName(QStringLiteral("Text2(%1)").arg(k));
    Text2[size_t(k)]->installEventFilter(this);
    Combo2[size_t(k)] =
        editableCombo(years, QStringLiteral("Combo2(%1)").arg(k), QStringLiteral("[0-9./]*"));
    Combo2[size_t(k)]->setMinimumContentsLength(8);
    Combo3[size_t(k)] = editableCombo(cardGradeItems(), QStringLiteral("Combo3(%1)").arg(k), {});
    mg->addWidget(Label5[size_t(k)], k + 1, 0);
    mg->addWidget(Text2[size_t(k)], k + 1, 1);
    mg->addWidget(Combo2[size_t(k)], k + 1, 2);
    mg->addWidget(Combo3[size_t(k)], k + 1, 3);
  }
  mg->setColumnStretch(1, 1);
  root->addWidget(Frame2);

  Frame3 = new QGroupBox(S("Постановщик композиции (для представления команды)"));
  Frame3->setObjectName(QStringLiteral("Frame3"));
  Text3 = new QLineEdit;
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->installEventFilter(this);
  (new QVBoxLayout(Frame3))->addWidget(Text3);
  root->addWidget(Frame3);
  root->addStretch();

  // Every change of a box marks the card, its own fillings too.
  auto mark = [this] { setChanged(true); };
  for (QLineEdit* e : Text1) connect(e, &QLineEdit::textChanged, this, mark);
  for (QLineEdit* e : Text2) connect(e, &QLineEdit::textChanged, this, mark);
  connect(Text3, &QLineEdit::textChanged, this, mark);
  // Both signals are needed: typing or setCurrentText in an editable box changes the text and can
  // leave the index as it was.
  auto markCombo = [this, mark](QComboBox* c) {
    connect(c, &QComboBox::editTextChanged, this, mark);
    connect(c, &QComboBox::currentIndexChanged, this, mark);
  };
  for (QComboBox* c : Combo1) markCombo(c);
  for (QComboBox* c : Combo2) markCombo(c);
  for (QComboBox* c : Combo3) markCombo(c);

  connect(Command1[0], &QToolButton::clicked, this, [this] { Saving(); });
  // Leaves through reject(), which also stores the state of the hints box.
  connect(Command1[1], &QToolButton::clicked, this, [this] { reject(); });
  connect(Command2[0], &QToolButton::clicked, this, [this] { LoadMembers(); });
  connect(Command2[1], &QToolButton::clicked, this, [this] { ClearMembers(); });
}

// Fits the widgets to kind_, then fills them from the edited row or prepares a new entry.
void frmListGirl::Form_Load() {
  Combo1[0]->setCurrentIndex(0);
  Check1->setChecked(platform::settings::read(core::keys::UsePrompt, QStringLiteral("0")) ==
                     QLatin1String("1"));
  setWindowTitle(kind_.caption);
  setWindowIcon(tree::listIcon(kind_.icon));
  Label1[0]->setText(kind_.nameLabel);
  // Saving overwrites a composed name with the member names, so typing into it would be lost.
  Text1[0]->setReadOnly(kind_.composed);
  Combo1[1]->setEnabled(kind_.yearEnabled);
  if (!kind_.yearEnabled) {
    QPalette p = Combo1[1]->palette();
    // The edit field gets the button colour so that it looks disabled too.
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    Combo1[1]->setPalette(p);
  }
  Frame2->setVisible(kind_.team);
  Frame3->setVisible(kind_.team);
  for (QToolButton* b : Command2) b->setVisible(kind_.team);
  for (int k = 0; k < kCardMemberRows; ++k) {
    // An athlete's card has no members, so all rows are hidden; a trio shows rows 0 to 2.
    const bool on = k < kind_.members;
    for (QWidget* w : std::initializer_list<QWidget*>{Label5[size_t(k)], Text2[size_t(k)],
                                                      Combo2[size_t(k)], Combo3[size_t(k)]})
      w->setVisible(on);
  }
  if (row_ >= 0 && row_ < builder_->list().count()) {
    setInput(cardInputOf(builder_->list().rows()[size_t(row_)], kind_));
  } else {
    // A row outside the list also ends here. From now on -1 means adding, which Saving and
    // SaveCardToList test.
    row_ = -1;
    if (kind_.composed) Text1[0]->setText(composedPlaceholder());
  }
  LoadLists();
  adjustSize();
  // adjustSize has fitted the card to its visible rows; this widens it to the minimum for the kind
  // without cutting anything off.
  resize(std::max(width(), twips(7000)), std::max(height(), twips(kind_.height)));
  // Has to stay last: the fillings above set off the change signals, and an untouched card would
  // count as changed.
  setChanged(false);
}

// Without a database, or after a failed read, the lists are empty and the card still opens. names_
// is rebuilt together with lists_ because InpName uses a position found in one to read the other.
void frmListGirl::LoadLists() {
  lists_ = {};
  if (core::hasDb()) {
    try {
      lists_ = loadTypeAhead(core::db());
    } catch (const data::DbError&) {
      // The card works without completions; nothing of it is stored here.
      lists_ = {};
    }
  }
  names_ = namesOf(lists_);
}

// Reads the boxes as they stand, hidden member rows included, so members has 15 entries. The
// checks and cardRow look no further than the kind's team size.
CardInput frmListGirl::input() const {
  CardInput in;
  in.name = Text1[0]->text();
  in.city = Text1[1]->text();
  in.club = Text1[2]->text();
  in.coach = Text1[3]->text();
  in.grade = Combo1[0]->currentText();
  in.year = Combo1[1]->currentText();
  for (int k = 0; k < kCardMemberRows; ++k)
    in.members.push_back({Text2[size_t(k)]->text(), Combo2[size_t(k)]->currentText(),
                          Combo3[size_t(k)]->currentText()});
  in.author = Text3->text();
  return in;
}

// Each text that differs from the box marks the card as changed; a caller that loads stored data
// has to reset the mark afterwards.
void frmListGirl::setInput(const CardInput& in) {
  Text1[0]->setText(in.name);
  Text1[1]->setText(in.city);
  Text1[2]->setText(in.club);
  Text1[3]->setText(in.coach);
  Combo1[0]->setCurrentText(in.grade);
  Combo1[1]->setCurrentText(in.year);
  for (int k = 0; k < kCardMemberRows && k < int(in.members.size()); ++k) {
    Text2[size_t(k)]->setText(in.members[size_t(k)].name);
    Combo2[size_t(k)]->setCurrentText(in.members[size_t(k)].birth);
    Combo3[size_t(k)]->setCurrentText(in.members[size_t(k)].grade);
  }
  Text3->setText(in.author);
}

// ---------------------------------------------------------------- saving

bool frmListGirl::Saving() {
  // Cleared first, so a refused save after a successful one reads as not saved. openListGirl
  // therefore compares the row count too and notices rows added earlier.
  saved_ = false;
  if (kind_.composed) {
    const CardInput in = input();
    // The question appears when the kind asks and a slot is empty. Any answer but Yes leaves the
    // boxes and the list as they were.
    if (kind_.askIncomplete && composeName(in.members, kind_.members, false).firstEmpty >= 0 &&
        platform::msgBox(S("Введен не весь состав команды. Все равно сохранить?"), Buttons::YesNo,
                         Icon::Question, QString(), this) != Answer::Yes)
      return false;
    // Replaces the placeholder too: with no member filled in the name becomes empty and checkCard
    // refuses it. With "A", "", "B" a kind that asks stores "A", the others "A, B".
    Text1[0]->setText(composeName(in.members, kind_.members, kind_.askIncomplete).name);
  }
  // The boxes are read again because the composed name has just been put into one of them.
  if (const CardRefusal r = checkCard(input(), kind_)) {
    warn(r.text, this);
    switch (r.box) {
      case CardRefusal::Name: Text1[0]->setFocus(); break;
      case CardRefusal::Year:
        // A disabled box cannot take the focus.
        if (Combo1[1]->isEnabled()) Combo1[1]->setFocus();
        break;
      case CardRefusal::MemberName: Text2[size_t(r.row)]->setFocus(); break;
      case CardRefusal::MemberYear: Combo2[size_t(r.row)]->setFocus(); break;
      case CardRefusal::None: break;
    }
    return false;
  }
  // The row goes into the list before the flows are split and the list is shown, so both work with
  // the new content. The row is selected again after the list has been redrawn.
  SaveCardToList();
  builder_->SplitToFlows();
  builder_->MixDone = false;
  builder_->showList();
  if (row_ >= 0) builder_->selectRow(row_);
  // Comes after SaveCardToList, whose writing back and clearing of boxes marks the card as
  // changed.
  setChanged(false);
  saved_ = true;
  // An edited row is finished with, so the card closes. After adding it stays open for the next
  // entry, and while closing_ is set the dialog is already on its way out.
  if (row_ >= 0 && !closing_) {
    writePrompt();
    finish(QDialog::Accepted);
  }
  return true;
}

void frmListGirl::SaveCardToList() {
  BuilderRow r = cardRow(input(), kind_);
  // The cleaned texts go back into the boxes, so the user sees what was stored.
  Text1[0]->setText(r.name);
  Text1[1]->setText(r.city);
  Text1[2]->setText(r.club);
  Text1[3]->setText(r.coach);
  BuilderList& list = builder_->list();
  // After adding, name, members and author are emptied, while city, club, coach, grade and year
  // remain for the next entry.
  if (row_ < 0) {
    list.add(r);
    builder_->CalcLabels();
    for (int k = 0; k < kind_.members; ++k) {
      Text2[size_t(k)]->clear();
      Combo2[size_t(k)]->setCurrentText(QString());
      Combo3[size_t(k)]->setCurrentText(QString());
    }
    Text3->clear();
    // A composed card gets its placeholder back and the focus goes to the first member, as its
    // name box is read-only.
    Text1[0]->setText(kind_.composed ? composedPlaceholder() : QString());
    (kind_.composed ? Text2[0] : Text1[0])->setFocus();
    return;
  }
  // An athlete row keeps the members text it had.
  if (!kind_.team) r.members = list.rows()[size_t(row_)].members;
  list.edit(row_, r);
}

// Empties hidden rows as well. A composed name keeps its old text until the next save builds it
// anew.
void frmListGirl::ClearMembers() {
  for (int k = 0; k < kCardMemberRows; ++k) {
    Text2[size_t(k)]->clear();
    Combo2[size_t(k)]->setCurrentText(QString());
    Combo3[size_t(k)]->setCurrentText(QString());
  }
}

void frmListGirl::LoadMembers() {
  frmOpenGroupFile w(
      memberLimit(builder_->teamSettings()),
      [this](const std::vector<Member>& members, int limit) {
        // Slots the file did not fill are blanked, so no earlier member is left among them: with a
        // limit of 5 and three members read, rows 3 and 4 become empty.
        for (int k = 0; k < limit && k < kCardMemberRows; ++k) {
          const Member m = k < int(members.size()) ? members[size_t(k)] : Member{};
          Text2[size_t(k)]->setText(m.name);
          Combo2[size_t(k)]->setCurrentText(m.birth);
          Combo3[size_t(k)]->setCurrentText(m.grade);
        }
      },
      this);
  w.exec();
}

// ---------------------------------------------------------------- closing

void frmListGirl::writePrompt() {
  // Form_Load compares the stored text with "1", so the two must use the same form.
  platform::settings::write(core::keys::UsePrompt,
                            Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

bool frmListGirl::saveChanges() {
  // Keeps Saving from finishing the dialog itself while it is being closed. The result is false
  // when the user declines or a check refuses the card.
  closing_ = true;
  const bool ok = Saving();
  closing_ = false;
  return ok;
}

void frmListGirl::reject() {
  // Written before the base class acts, so the hints setting is kept even if the changes to the
  // card are dropped.
  writePrompt();
  core::Card::reject();
}

void frmListGirl::closeEvent(QCloseEvent* e) {
  writePrompt();
  core::Card::closeEvent(e);
}

// ---------------------------------------------------------------- type-ahead

bool frmListGirl::eventFilter(QObject* o, QEvent* e) {
  auto* box = qobject_cast<QLineEdit*>(o);
  if (!box) return core::Card::eventFilter(o, e);
  // On release the box already holds the typed character; on press InpName would still see the
  // text without it.
  if (e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    keyUp(box, k->key(), k->text());
  } else if (e->type() == QEvent::FocusIn) {
    const TeamSettings t = builder_->teamSettings();
    if (box == Text1[0] && t.discipline == 5 && t.aerKind > 0) {
      // Such a team is named after its members: typing starts there.
      QTimer::singleShot(0, Text2[0], [this] { Text2[0]->setFocus(); });
      return false;
    }
    // Delayed until the event is over, since the click that gave the focus would otherwise set the
    // cursor and undo the selection. With the box as context the call is dropped if the box is
    // gone.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  return core::Card::eventFilter(o, e);
}

// From the name Enter leads to city, club, coach and then the grade box; from Text3 it leads back
// to the name.
void frmListGirl::focusAfterEnter(QLineEdit* box) {
  for (int i = 0; i < 4; ++i)
    if (box == Text1[size_t(i)]) {
      if (i < 3)
        Text1[size_t(i + 1)]->setFocus();
      else
        Combo1[0]->setFocus();
      return;
    }
  for (int k = 0; k < kCardMemberRows; ++k)
    if (box == Text2[size_t(k)]) {
      if (k <= 4)
        Text2[size_t(k + 1)]->setFocus();
      else
        Text3->setFocus();
      return;
    }
  if (box == Text3) Text1[0]->setFocus();
}

void frmListGirl::keyUp(QLineEdit* box, int key, const QString& text) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    focusAfterEnter(box);
    return;
  }
  // Only a key that types a visible character completes: not Backspace,
  // Delete, Space, arrows or the modifiers.
  if (text.isEmpty() || text[0].unicode() <= 32 || text[0].unicode() == 127) return;
  // From here on the shared state for InpName is set: the box, the list to search and the tag.
  // Tags that begin with "List1" stand for names_, and InpName depends on that prefix.
  current_ = box;
  for (int i = 0; i < 4; ++i)
    if (box == Text1[size_t(i)]) {
      const QStringList* src[4] = {&names_, &lists_.cities, &lists_.clubs, &lists_.coaches};
      const char* tags[4] = {"List1.Text1(0)", "List2.Text1(1)", "List3.Text1(2)",
                             "List4.Text1(3)"};
      candidates_ = src[i];
      tag_ = QString::fromLatin1(tags[i]);
    }
  for (int k = 0; k < kCardMemberRows; ++k)
    if (box == Text2[size_t(k)]) {
      candidates_ = &names_;
      // Tells InpName which row's year and grade belong to the completed name.
      memberRow_ = k;
      tag_ = QStringLiteral("List1.Text2");
    }
  if (box == Text3) {
    candidates_ = &lists_.authors;
    tag_ = QStringLiteral("List5.Text3");
  }
  InpName();
}

// Puts the first entry that begins with the typed text into the box and fills the boxes that
// depend on it. Nothing happens when hints are off or no entry matches.
void frmListGirl::InpName() {
  if (!Check1->isChecked() || !current_ || !candidates_) return;
  const QString typed = current_->text();
  const std::optional<int> hit = matchPrefix(*candidates_, typed);
  if (!hit) return;
  const QString entry = (*candidates_)[*hit];
  current_->setText(entry);
  // Selects the proposed part, so the next key replaces it: for "Ив" and "Иванова Анна" the
  // selection starts at 2 and is 10 long.
  current_->setSelection(int(typed.size()), int(entry.size() - typed.size()));
  // The position found is valid in lists_.names for name lists alone; for a city or a club it
  // would point at an unrelated person.
  if (!tag_.startsWith(QLatin1String("List1"))) return;
  const NameEntry& e = lists_.names[size_t(*hit)];
  if (tag_ == QLatin1String("List1.Text2")) {
    Combo3[size_t(memberRow_)]->setCurrentText(e.grade);
    Combo2[size_t(memberRow_)]->setCurrentText(e.birth);
    return;
  }
  // The known data replaces what was in these boxes, also where the entry has an empty text.
  Text1[1]->setText(e.city);
  Text1[2]->setText(e.club);
  Text1[3]->setText(e.coach);
  Combo1[0]->setCurrentText(e.grade);
  if (Combo1[1]->isEnabled()) Combo1[1]->setCurrentText(e.birth);
  // The builder's Check3 decides whether the author and the stored team are brought in along with
  // the name.
  if (!builder_->Check3->isChecked()) return;
  // Cleared before the team is read, so a name without a stored team does not keep the previous
  // one's members. Six is the number of slots storedTeam returns.
  for (int k = 0; k < 6; ++k) {
    Text2[size_t(k)]->clear();
    Combo2[size_t(k)]->setCurrentText(QString());
    Combo3[size_t(k)]->setCurrentText(QString());
  }
  Text3->setText(e.author);
  if (!core::hasDb()) return;
  std::vector<Member> team;
  try {
    team = storedTeam(core::db(), e.key);
  } catch (const data::DbError&) {
    // A completion is a proposal; without the team the rows stay empty.
    return;
  }
  // storedTeam returns nothing for an empty key or an entry without a team; the rows then stay
  // blank.
  for (int k = 0; k < int(team.size()) && k < 6; ++k) {
    Text2[size_t(k)]->setText(team[size_t(k)].name);
    Combo2[size_t(k)]->setCurrentText(team[size_t(k)].birth);
    Combo3[size_t(k)]->setCurrentText(team[size_t(k)].grade);
  }
}

}  // namespace groups
