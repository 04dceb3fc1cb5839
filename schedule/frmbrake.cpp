/*
 * Shows and saves one schedule item, at day level (a FLOWS row) or inside a group (a SUBFLOWS
 * row). The constructor builds the boxes and loads either defaults for a new item or the stored
 * row. The boxes then hold the state: the steppers, the time list and the type choice write to
 * them, and save reads them back. save checks the day, stores the row, updates the tree and
 * reloads the start, so the card can be saved again. The kind of the selected tree node decides
 * the level, so the selection must stay on the item or its neighbour while the card is open.
 */
#include "schedule/frmbrake.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/app.h"
#include "core/cardbar.h"
#include "core/mainstate.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "platform/dialogs.h"
#include "schedule/brake.h"
#include "schedule/startlist.h"
#include "schedule/timing.h"
#include "schedule/widgets.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"

namespace schedule {

using data::Table;
using platform::Icon;

namespace {

constexpr int kDay = 24 * 60;
// In minutes: 12:55 is 775, the longest duration the steppers reach.
constexpr int kMaxDuration = 12 * 60 + 55;

// The second modulo brings negative values into range: five minutes before midnight's 0 is
// wrap(-5, 1440) = 1435, or 23:55.
int wrap(int t, int range) { return ((t % range) + range) % range; }
// Empty or non-numeric text counts as 0.
int number(const QLineEdit* e) { return e->text().trimmed().toInt(); }
// Rows of these kinds carry the SUBFLOW_ fields and hang under a group, so their day is two levels
// up in the tree.
bool isItemLevelKind(QChar k) { return k == QLatin1Char('S') || k == QLatin1Char('K'); }

}  // namespace

// Changes `host.st` as well as the widgets: editing a group's item sets EditKey to the group.
frmBrake::frmBrake(core::Context host, QWidget* parent)
    : core::Card(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("frmBrake"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("Событие"));
  auto* lay = new QVBoxLayout(this);

  auto* fName = new QGroupBox(QStringLiteral("Название (для протокола)"), this);
  Text1 = new QLineEdit(fName);
  Text1->setObjectName(QStringLiteral("Text1"));
  (new QVBoxLayout(fName))->addWidget(Text1);
  lay->addWidget(fName);

  auto* fType = new QGroupBox(QStringLiteral("Тип события (значок)"), this);
  ImageCombo1 = new QComboBox(fType);
  ImageCombo1->setObjectName(QStringLiteral("ImageCombo1"));
  // Free text is allowed but never becomes a row, so the list stays at the types 1 to 11 in order.
  // Both chooseType's caller and save rely on type being index + 1.
  ImageCombo1->setEditable(true);
  ImageCombo1->setInsertPolicy(QComboBox::NoInsert);
  ImageCombo1->setMaxVisibleItems(kBrakeTypes);
  for (int t = 1; t <= kBrakeTypes; ++t)
    ImageCombo1->addItem(tree::treeIcon(brakeTypePicture(t), 16), brakeTypeText(t), t);
  (new QVBoxLayout(fType))->addWidget(ImageCombo1);
  lay->addWidget(fType);

  auto* times = new QHBoxLayout;
  auto* fStart = new QGroupBox(QStringLiteral("Время начала"), this);
  auto* sl = new QHBoxLayout(fStart);
  for (int i = 0; i < 2; ++i) {
    Text2[i] = timeBox(QStringLiteral("Text2(%1)").arg(i), fStart);
    Text3[i] = timeBox(QStringLiteral("Text3(%1)").arg(i), fStart);
  }
  UpDown1 = new UpDown(QStringLiteral("UpDown1(0)"), fStart);
  UpDown3 = new UpDown(QStringLiteral("UpDown3(0)"), fStart);
  sl->addWidget(new QLabel(QStringLiteral("с:"), fStart));
  sl->addWidget(Text2[0]);
  sl->addWidget(UpDown1);
  sl->addWidget(new QLabel(QStringLiteral("час"), fStart));
  sl->addWidget(Text3[0]);
  sl->addWidget(UpDown3);
  sl->addWidget(new QLabel(QStringLiteral("мин"), fStart));
  // The end is worked out at saving; its boxes are not shown.
  Text2[1]->hide();
  Text3[1]->hide();
  times->addWidget(fStart);
  auto* fList = new QGroupBox(QStringLiteral("Начало события*"), this);
  auto* ll = new QHBoxLayout(fList);
  Combo1 = new QComboBox(fList);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setMinimumWidth(80);
  ll->addWidget(Combo1);
  ll->addWidget(new QLabel(QStringLiteral("час : мин"), fList));
  times->addWidget(fList);
  lay->addLayout(times);

  auto* fDur = new QGroupBox(QStringLiteral("Продолжительность"), this);
  auto* dl = new QHBoxLayout(fDur);
  for (int i = 0; i < 2; ++i) {
    Text4[i] = timeBox(QStringLiteral("Text4(%1)").arg(i), fDur);
    UpDown2[i] = new UpDown(QStringLiteral("UpDown2(%1)").arg(i), fDur);
    dl->addWidget(Text4[i]);
    dl->addWidget(UpDown2[i]);
    dl->addWidget(new QLabel(i == 0 ? QStringLiteral("час") : QStringLiteral("мин"), fDur));
  }
  dl->addStretch();
  lay->addWidget(fDur);

  auto* fNote = new QGroupBox(QStringLiteral("Примечания"), this);
  auto* note = new QLabel(
      QStringLiteral("*После сохранения время начала может быть пересчитано в зависимости от "
                     "времени начала/окончания соседних групп, потоков, событий"),
      fNote);
  note->setWordWrap(true);
  note->setFixedWidth(380);
  (new QVBoxLayout(fNote))->addWidget(note);
  lay->addWidget(fNote);

  DTPicker1 = new QDateEdit(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
  DTPicker1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  // Hidden, but it carries the date that save writes to FLOW_DATE and names in the refusal
  // message.
  DTPicker1->hide();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  core::SaveExitLook look;
  look.saveText = QStringLiteral("Сохранить");
  look.exitText = QStringLiteral("Выход");
  look.pictures = false;
  look.saveFirst = true;
  core::addSaveExit(*buttons, Command1, look);
  // Enter in a text box would otherwise press one of these buttons, as this is a dialog.
  for (QPushButton* b : Command1) b->setAutoDefault(false);
  lay->addLayout(buttons);
  lay->setSizeConstraint(QLayout::SetFixedSize);

  connect(Command1[0], &QPushButton::clicked, this, [this] { save(); });
  connect(Command1[1], &QPushButton::clicked, this, [this] { close(); });
  // Steps work on the whole start, so minutes carry into the hour: 09:55 plus five is 10:00, and
  // 23:30 plus an hour is 00:30.
  connect(UpDown1, &UpDown::stepped, this,
          [this](int d) { setStart(wrap(boxStart() + 60 * d, kDay)); });
  connect(UpDown3, &UpDown::stepped, this,
          [this](int d) { setStart(wrap(boxStart() + 5 * d, kDay)); });
  // Both duration steppers wrap at 780 minutes. An hour added to 12:30 gives 810, which becomes
  // 00:30; five minutes added to 12:55 give zero, and a step down from zero gives 12:55.
  connect(UpDown2[0], &UpDown::stepped, this,
          [this](int d) { setDuration(wrap(boxDuration() + 60 * d, 13 * 60)); });
  connect(UpDown2[1], &UpDown::stepped, this,
          [this](int d) { setDuration(wrap(boxDuration() + 5 * d, kMaxDuration + 5)); });
  connect(ImageCombo1, &QComboBox::activated, this, [this](int i) { chooseType(i + 1); });
  connect(ImageCombo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    if (Text1->text().isEmpty()) Text1->setText(t);
    setChanged();
  });
  connect(Combo1, &QComboBox::activated, this, [this] {
    if (auto t = parseListTime(Combo1->currentText())) setStart(*t);
  });
  // textChanged also fires when the code fills a box, so loading_ holds the mark back until the
  // constructor is done. The hidden end boxes are left out because only save writes them.
  for (QLineEdit* e : {Text1, Text2[0], Text3[0], Text4[0], Text4[1]})
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!loading_) setChanged();
    });

  // Load.
  data::Database& db = host_.database();
  const QString cur = host_.st->CurKey;
  QTreeWidgetItem* sel = host_.tv->currentItem();
  const QString selKey = tree::nodeKey(sel);
  int start = 0, end = 0, type = 1;
  // A new item starts where the selected row ends. With a day selected, it follows the last child
  // in the tree, or takes the day's own start when there is none.
  if (host_.st->AddFlow) {
    const QChar k = data::kindOf(selKey);
    if (k == QLatin1Char('D')) {
      const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, selKey));
      start =
          day ? toMinutes(day->text(fld::DATE_HOUR_FROM), day->text(fld::DATE_MIN_FROM)).value_or(0)
              : 0;
      // If the last child has no FLOWS row or no readable end, the day's start found above stays.
      if (sel->childCount() > 0)
        if (auto f = db.first(
                Table::FLOWS,
                data::keyIs(Table::FLOWS, tree::nodeKey(sel->child(sel->childCount() - 1)))))
          start = toMinutes(f->text(fld::FLOW_HOUR_TO), f->text(fld::FLOW_MIN_TO)).value_or(start);
    } else if (auto r = data::rowByKey(db, selKey)) {
      const QString p = isItemLevelKind(k) ? QStringLiteral("SUBFLOW_") : QStringLiteral("FLOW_");
      start = toMinutes(r->text(p + "HOUR_TO"), r->text(p + "MIN_TO")).value_or(0);
    }
    // A new item is offered fifteen minutes: after a row that ends at 10:40 it runs to 10:55.
    end = start + 15;
    if (auto day = db.first(Table::DATES, data::keyIs(Table::DATES, cur))) {
      DTPicker1->setDate(data::parseDateText(day->text(fld::DATE_VALUE)));
      // Kept for save, which uses it as the parent's full key if the day's row cannot be found
      // then.
      dayFullKey_ = day->text(fld::DATE_FULLKEY);
    }
  } else if (data::kindOf(cur) == QLatin1Char('B')) {
    if (auto f = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, cur))) {
      Text1->setText(f->text(fld::BRAKE_NAME));
      DTPicker1->setDate(data::parseDateText(f->text(fld::FLOW_DATE)));
      type = int(f->integer(fld::BRAKE_TYPE));
      start = toMinutes(f->text(fld::FLOW_HOUR_FROM), f->text(fld::FLOW_MIN_FROM)).value_or(0);
      end = toMinutes(f->text(fld::FLOW_HOUR_TO), f->text(fld::FLOW_MIN_TO)).value_or(start);
    }
  } else {
    // The date of a group's item is taken from the group's FLOWS row, so the parent key is needed
    // before the item itself is read.
    host_.st->EditKey = sel ? tree::nodeKey(sel->parent()) : QString();
    if (auto g = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, host_.st->EditKey)))
      DTPicker1->setDate(data::parseDateText(g->text(fld::FLOW_DATE)));
    if (auto s = db.first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, cur))) {
      Text1->setText(s->text(fld::SUB_BRAKE_NAME));
      type = int(s->integer(fld::SUB_BRAKE_TYPE));
      start =
          toMinutes(s->text(fld::SUBFLOW_HOUR_FROM), s->text(fld::SUBFLOW_MIN_FROM)).value_or(0);
      end = toMinutes(s->text(fld::SUBFLOW_HOUR_TO), s->text(fld::SUBFLOW_MIN_TO)).value_or(start);
    }
  }
  {
    const QSignalBlocker b(ImageCombo1);
    ImageCombo1->setCurrentIndex(std::clamp(type, 1, kBrakeTypes) - 1);
  }
  // A stored type outside 1 to 11 is shown as the nearest valid one: 0 becomes 1.
  type_ = std::clamp(type, 1, kBrakeTypes);
  const bool marker = type == kShiftMarker;
  UpDown2[0]->setEnabled(!marker);
  UpDown2[1]->setEnabled(!marker);
  // The stored times as they are: a start off the five-minute grid is kept
  // unless the secretary changes it.
  setStart(start);
  startAtLoad_ = start;
  // An end before the start counts as no duration. save then asks for one, since it refuses zero.
  durationAtLoad_ = std::max(end - start, 0);
  setDuration(durationAtLoad_);
  // A zero duration leaves the default of 15, so choosing a type later still gives a usable value.
  if (durationAtLoad_ > 0) remembered_ = durationAtLoad_;
  FillTime();
  // Must come after the boxes are filled; from here each change of text marks the card as changed.
  loading_ = false;
  setChanged(false);
}

QChar frmBrake::selKind() const { return data::kindOf(host_.selectedKey()); }

int frmBrake::boxStart() const { return number(Text2[0]) * 60 + number(Text3[0]); }
int frmBrake::boxDuration() const { return number(Text4[0]) * 60 + number(Text4[1]); }

void frmBrake::setStart(int t) {
  Text2[0]->setText(hourText(t));
  Text3[0]->setText(minuteText(t));
}

void frmBrake::setDuration(int d) {
  Text4[0]->setText(twoDigits(d / 60));
  Text4[1]->setText(twoDigits(d % 60));
}

// Keeps the duration across a visit to the marker type: with 30 minutes set, choosing type 11
// shows 5, and choosing type 3 after it brings back 30. type_ still holds the previous type when
// the duration is remembered, so it must be overwritten only afterwards.
void frmBrake::chooseType(int type) {
  {
    const QSignalBlocker b(ImageCombo1);
    ImageCombo1->setCurrentIndex(type - 1);
  }
  // The marker's fixed five minutes are not the secretary's duration.
  if (boxDuration() != 0 && type_ != kShiftMarker) remembered_ = boxDuration();
  type_ = type;
  // The type's text replaces whatever name was in the box.
  Text1->setText(brakeTypeText(type));
  setChanged();
  const bool marker = type == kShiftMarker;
  setDuration(marker ? 5 : remembered_);
  UpDown2[0]->setEnabled(!marker);
  UpDown2[1]->setEnabled(!marker);
}

// Offers the start times of the container the item belongs to: the selected day itself, the parent
// day of a day-level row, or the parent group of a group-level row. Other kinds give an empty
// list. Runs at loading and again after each successful save, because neighbours may have moved.
void frmBrake::FillTime() {
  const QSignalBlocker b(Combo1);
  Combo1->clear();
  QTreeWidgetItem* sel = host_.tv->currentItem();
  const QChar k = selKind();
  QList<int> list;
  if (k == QLatin1Char('D'))
    list = dayStartTimes(host_.database(), host_.selectedKey());
  else if (k == QLatin1Char('B') || k == QLatin1Char('F'))
    list = dayStartTimes(host_.database(), tree::nodeKey(sel->parent()));
  else if (isItemLevelKind(k))
    list = groupStartTimes(host_.database(), tree::nodeKey(sel->parent()));
  // An edited item does not offer the end of the last row.
  if (list.size() > 1 && !host_.st->AddFlow) list.removeLast();
  for (int t : list) Combo1->addItem(listTime(t));
  // The entry that matches the start, or -1 when the start is not in the list. save passes it to
  // fiveMinuteShift together with the current entry, so it must describe the list as last filled.
  refPos_ = Combo1->findText(listTime(boxStart()));
  Combo1->setCurrentIndex(refPos_);
  if (refPos_ < 0) Combo1->setEditText(listTime(boxStart()));
}

// Refuses a zero duration or a day that would run too long, and sets refused_ in both cases. A
// database error also returns false but leaves refused_ false, which is how a caller tells them
// apart.
bool frmBrake::save() {
  refused_ = false;
  data::Database& db = host_.database();
  const int duration = boxDuration();
  const QString date = DTPicker1->date().toString(QStringLiteral("dd.MM.yyyy"));
  if (duration <= 0) {
    platform::msgBox(QStringLiteral("Событие должно иметь продолжительность, отличную от нуля!"),
                     platform::Buttons::Ok, Icon::Exclamation, QString(), this);
    Text4[0]->setFocus();
    refused_ = true;
    return false;
  }
  QTreeWidgetItem* sel = host_.tv->currentItem();
  const QChar k = selKind();
  const bool groupLevel = isItemLevelKind(k);
  const bool isNew = host_.st->AddFlow;
  TimingInput in;
  // A group-level row has the group as parent and the day above it; a day-level row has the day as
  // parent.
  in.dayKey = k == QLatin1Char('D') ? host_.selectedKey()
              : groupLevel          ? tree::nodeKey(sel->parent()->parent())
                                    : tree::nodeKey(sel->parent());
  // For a new item the selected node is its neighbour, not the item, so no own key is passed.
  in.ownKey = isNew ? QString() : host_.selectedKey();
  in.groupLevel = groupLevel;
  in.start = boxStart();
  in.duration = duration;
  in.durationAtLoad = isNew ? 0 : durationAtLoad_;
  const int type = ImageCombo1->currentIndex() + 1;
  try {
    // The check shares the transaction with the writes below because it may itself move another
    // row to make room.
    data::Transaction tx(db);
    if (!CheckTiming(db, in)) {
      platform::msgBox(
          QStringLiteral("При такой длительности события время окончания соревнований ") + date +
              QStringLiteral(" выходит за пределы даты. (позже 24.00). Измените длительность!"),
          platform::Buttons::Ok, Icon::Exclamation, QString(), this);
      refused_ = true;
      return false;
    }
    const int start = fiveMinuteShift(boxStart(), startAtLoad_, refPos_, Combo1->currentIndex());
    // Worked out from the start after fiveMinuteShift, so the duration stays as entered even when
    // the start is adjusted.
    const int end = start + duration;
    // The day's rows made room in CheckTiming; a group's members make it here.
    if (groupLevel && (isNew || start != startAtLoad_))
      makeRoomInGroup(db, tree::nodeKey(sel->parent()), start,
                      isNew ? QString() : host_.selectedKey());
    setStart(start);
    Text2[1]->setText(hourText(end));
    Text3[1]->setText(minuteText(end));
    // With an empty name box, the text of the type box is used, which may be typed text and not
    // one of the listed types.
    const QString name = Text1->text().isEmpty() ? ImageCombo1->currentText() : Text1->text();
    const QString times = start == end ? hourText(start) + QLatin1Char(':') + minuteText(start)
                                       : rangeText(start, end);
    // The same text is stored as the full name and shown in the tree node.
    const QString text = times + QLatin1Char(' ') + name;
    const int picture = brakeTypePicture(type);
    if (isNew) {
      // A reference, so assigning to cur changes the shared CurKey.
      QString& cur = host_.st->CurKey;
      // When a neighbouring row was selected, CurKey is turned into its parent: the day at day
      // level, the group at group level.
      if (data::kindOf(cur) != QLatin1Char('D')) cur = tree::nodeKey(sel->parent());
      QString key, parentKey;
      if (!groupLevel) {
        const auto day = db.first(Table::DATES, data::keyIs(Table::DATES, cur));
        key = data::addTreeRow(db, Table::FLOWS, 'B',
                               day ? day->text(fld::DATE_FULLKEY) : dayFullKey_,
                               {{fld::FLOW_PARENT, cur},
                                {fld::FLOW_DATE, date},
                                {fld::FLOW_HOUR_FROM, hourText(start)},
                                {fld::FLOW_MIN_FROM, minuteText(start)},
                                {fld::FLOW_HOUR_TO, hourText(end)},
                                {fld::FLOW_MIN_TO, minuteText(end)},
                                {fld::FLOW_FULLNAME, text},
                                {fld::BRAKE_NAME, name},
                                {fld::BRAKE_TYPE, type}})
                  .key;
        parentKey = cur;
      } else {
        parentKey = tree::nodeKey(sel->parent());
        const auto grp = db.first(Table::FLOWS, data::keyIs(Table::FLOWS, parentKey));
        key = data::addTreeRow(db, Table::SUBFLOWS, 'K',
                               grp ? grp->text(fld::FLOW_FULLKEY) : QString(),
                               {{fld::SUBFLOW_PARENT, parentKey},
                                {fld::SUBFLOW_HOUR_FROM, hourText(start)},
                                {fld::SUBFLOW_MIN_FROM, minuteText(start)},
                                {fld::SUBFLOW_HOUR_TO, hourText(end)},
                                {fld::SUBFLOW_MIN_TO, minuteText(end)},
                                {fld::SUBFLOW_FULLNAME, text},
                                {fld::SUB_BRAKE_NAME, name},
                                {fld::SUB_BRAKE_TYPE, type}})
                  .key;
      }
      // The tree is changed only after the commit, so a database error up to here leaves no node
      // for a row that was not stored.
      tx.commit();
      host_.addNode(parentKey, key, text, picture, picture);
      host_.selectNode(key);
      if (groupLevel) host_.nodeClick();
      // The card now edits the stored item: another save updates this row and adds no second one.
      host_.st->AddFlow = false;
      // Set after selectNode, so CurKey ends as the new item's key whatever the selection did to
      // it.
      cur = key;
    } else {
      if (!groupLevel)
        db.updateWhere(Table::FLOWS, data::keyIs(Table::FLOWS, host_.st->CurKey),
                       {{fld::FLOW_DATE, date},
                        {fld::FLOW_HOUR_FROM, hourText(start)},
                        {fld::FLOW_MIN_FROM, minuteText(start)},
                        {fld::FLOW_HOUR_TO, hourText(end)},
                        {fld::FLOW_MIN_TO, minuteText(end)},
                        {fld::FLOW_FULLNAME, text},
                        {fld::BRAKE_NAME, name},
                        {fld::BRAKE_TYPE, type}});
      else
        db.updateWhere(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, host_.selectedKey()),
                       {{fld::SUBFLOW_HOUR_FROM, hourText(start)},
                        {fld::SUBFLOW_MIN_FROM, minuteText(start)},
                        {fld::SUBFLOW_HOUR_TO, hourText(end)},
                        {fld::SUBFLOW_MIN_TO, minuteText(end)},
                        {fld::SUBFLOW_FULLNAME, text},
                        {fld::SUB_BRAKE_NAME, name},
                        {fld::SUB_BRAKE_TYPE, type}});
      // As with a new item, the node gets its new text only once the row is stored.
      tx.commit();
      sel->setText(0, text);
      sel->setData(0, core::kNodeTagRole, text);
      tree::setNodePictures(sel, picture, picture, host_.st->iml);
    }
    // Runs after the commit, with the item already stored, and only while TimeCheck is on. It may
    // change the item's times, which is why the row is read again below.
    if (host_.st->TimeCheck) {
      TimeControll(host_);
      TimeControll(host_);
    }
    host_.sortTree();
    // The start as the recomputation left it.
    if (auto r = data::rowByKey(db, host_.selectedKey())) {
      const QString p = groupLevel ? QStringLiteral("SUBFLOW_") : QStringLiteral("FLOW_");
      // A row without readable times leaves the start in the boxes as it is.
      if (auto t = toMinutes(r->text(p + "HOUR_FROM"), r->text(p + "MIN_FROM"))) setStart(*t);
      if (auto s = toMinutes(r->text(p + "HOUR_FROM"), r->text(p + "MIN_FROM")),
          e = toMinutes(r->text(p + "HOUR_TO"), r->text(p + "MIN_TO"));
          s && e)
        durationAtLoad_ = *e - *s;
    }
    // The stored start becomes the base for the next save, which compares against it to see
    // whether the item moved.
    startAtLoad_ = boxStart();
    FillTime();
    host_.lostFocus();
  } catch (const data::DbError& e) {
    core::errorBox(e, this);
    return false;
  }
  // Must come last: setStart changes the boxes, and with loading_ off that marks the card as
  // changed.
  setChanged(false);
  return true;
}

}  // namespace schedule
