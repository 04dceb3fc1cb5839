/*
 * Holds two small dialogs: one renames a value in all entries of an event, the other picks the
 * flow for a paste. The rename takes the old value from the list's current row when it is built,
 * finds the event by climbing the tree when it is confirmed, and changes the database before the
 * visible rows. The flow chooser writes nothing; it fills a combo box and a list of keys side by
 * side and keeps the key at the chosen index. Each closes as accepted only after its work
 * succeeded, otherwise it stays open or is rejected.
 */
#include "participants/ops/frmchange.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/app.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "participants/ops/entryops.h"
#include "platform/dialogs.h"
#include "platform/textbox.h"
#include "tree/competitiontree.h"
#include "tree/icons.h"
#include "tree/participantlist.h"

namespace participants {

using data::Table;

namespace {

// Builds one button of the bottom row. The index goes into the object name, so 0 gives
// "Command1(0)", and the parent owns the button.
QPushButton* button(QWidget* parent, const QString& text, int index, QHBoxLayout* row) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QStringLiteral("Command1(%1)").arg(index));
  b->setMinimumWidth(90);
  row->addWidget(b);
  return b;
}

}  // namespace

// ---------------------------------------------------------------- renames

frmChange::frmChange(core::Context c, tree::RenameField field, QWidget* parent)
    : core::Card(parent), c_(std::move(c)), field_(field) {
  // The definition for the field supplies the texts, the list column and the database field, so
  // one class serves all the renames.
  const RenameDef& d = renameDef(field);
  setObjectName(QString::fromLatin1(d.name));
  setWindowTitle(QString::fromUtf8(d.caption));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                 ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));

  auto* lay = new QVBoxLayout(this);
  Frame1 = new QGroupBox(QString::fromUtf8(d.frame), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  auto* f = new QVBoxLayout(Frame1);
  // Index 0 is the old value and index 1 the new one, in the labels as in Text1.
  for (int i = 0; i < 2; ++i) {
    f->addWidget(new QLabel(QString::fromUtf8(i == 0 ? d.oldLabel : d.newLabel), Frame1));
    Text1[size_t(i)] = new QLineEdit(Frame1);
    Text1[size_t(i)]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    Text1[size_t(i)]->setMinimumWidth(360);
    f->addWidget(Text1[size_t(i)]);
  }
  Text1[0]->setReadOnly(true);
  platform::showFromStart(Text1[0]);
  // Without focus on the old value, Tab and the first keystroke go to the new one.
  Text1[0]->setFocusPolicy(Qt::NoFocus);
  QPalette pal = Text1[0]->palette();
  // The button colour as background shows that the old value cannot be edited.
  pal.setColor(QPalette::Base, pal.color(QPalette::Button));
  Text1[0]->setPalette(pal);
  lay->addWidget(Frame1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  Command1[0] = button(this, QStringLiteral("Изменить"), 0, row);
  Command1[1] = button(this, QStringLiteral("Отмена"), 1, row);
  lay->addLayout(row);
  // The layout keeps the window at its preferred size, so the user cannot resize it.
  lay->setSizeConstraint(QLayout::SetFixedSize);
  Command1[0]->setDefault(true);
  connect(Command1[0], &QPushButton::clicked, this, &frmChange::Change);
  connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
  Text1[1]->installEventFilter(this);

  // Without a list or a current row the old value stays empty and the dialog still opens.
  QTreeWidgetItem* r = c_.lv ? c_.lv->currentItem() : nullptr;
  old_ = r ? r->text(d.column) : QString();
  Text1[0]->setText(old_);
  // The new value starts as a copy of the old one, so a small correction needs little typing.
  Text1[1]->setText(old_);
  Text1[1]->setFocus();
}

// The selection waits for the next turn of the event loop, because the handling of the focus click
// would undo it at once. With the box as context object the call is dropped if the box is
// destroyed first.
bool frmChange::eventFilter(QObject* o, QEvent* e) {
  // The new value is selected whole whenever its box takes the focus.
  if (o == Text1[1] && e->type() == QEvent::FocusIn)
    QTimer::singleShot(0, Text1[1], [t = Text1[1]] { t->selectAll(); });
  return core::Card::eventFilter(o, e);
}

void frmChange::Change() {
  const RenameDef& d = renameDef(field_);
  QTreeWidgetItem* node = c_.tv ? c_.tv->currentItem() : nullptr;
  const QChar kind = data::kindOf(tree::nodeKey(node));
  // The event lies two levels above the group: flow, group, day, event. A missing level leaves
  // `event` null and nothing is changed.
  QTreeWidgetItem* group = kind == QLatin1Char('S')   ? node->parent()
                           : kind == QLatin1Char('F') ? node
                                                      : nullptr;
  QTreeWidgetItem* day = group ? group->parent() : nullptr;
  QTreeWidgetItem* event = day ? day->parent() : nullptr;
  if (!event) return;

  QString value = Text1[1]->text();
  if (d.clean) {
    value = cleanRenamed(value);
    // The cleaned text is put back into the box, so the user sees what is really stored.
    Text1[1]->setText(value);
  }
  // This comparison respects letter case, so changing only "спартак" to "Спартак" counts as a
  // change. It comes after the cleaning, since added outer spaces alone are none.
  if (value == old_) {
    platform::msgBox(QStringLiteral("Ничего не изменено!"), platform::Buttons::Ok,
                     platform::Icon::Exclamation, QString(), this);
    return;
  }
  try {
    count_ = renameInEvent(c_.database(), tree::nodeKey(event), QString::fromLatin1(d.field), old_,
                           value);
  } catch (const data::DbError& e) {
    // The dialog stays open with the typed value, and the list has not been touched yet.
    core::errorBox(e, this);
    return;
  }
  if (c_.lv) {
    // Blocked signals keep the list's change handlers from running once for each row rewritten
    // here.
    const bool blocked = c_.lv->blockSignals(true);
    // The rows the database changed: the same value, letter case aside.
    for (int i = 0; i < c_.lv->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* r = c_.lv->topLevelItem(i);
          data::compareText(r->text(d.column), old_) == 0)
        r->setText(d.column, value);
    c_.lv->blockSignals(blocked);
  }
  // The count is that of the database, which can exceed the rows in the list because the whole
  // event was searched.
  platform::msgBox(QStringLiteral("Выполнено замен - ") + QString::number(count_),
                   platform::Buttons::Ok, platform::Icon::Information, QString(), this);
  finish(QDialog::Accepted);
}

// ---------------------------------------------------------------- flow chooser

frmFlowSelect::frmFlowSelect(data::Database& db, const QString& groupKey,
                             const QString& preselected, bool listRows, QWidget* parent)
    : core::Card(parent) {
  setObjectName(QStringLiteral("frmFlowSelect"));
  setWindowTitle(QStringLiteral("Выбрать поток"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                 ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinMaxButtonsHint));
  auto* lay = new QVBoxLayout(this);
  auto* frame = new QGroupBox(QStringLiteral("Поток:"), this);
  auto* f = new QVBoxLayout(frame);
  ImageCombo3 = new QComboBox(frame);
  ImageCombo3->setObjectName(QStringLiteral("ImageCombo3"));
  ImageCombo3->setMinimumWidth(340);
  f->addWidget(ImageCombo3);
  lay->addWidget(frame);
  auto* hint = new QLabel(
      QStringLiteral("Укажите Поток, в который следует вствить скопированные записи"), this);
  hint->setAlignment(Qt::AlignCenter);
  lay->addWidget(hint);
  auto* row = new QHBoxLayout;
  row->addStretch();
  Command1[0] = button(this, QStringLiteral("ОК"), 0, row);
  Command1[1] = button(this, QStringLiteral("Отмена"), 1, row);
  row->addStretch();
  lay->addLayout(row);
  lay->setSizeConstraint(QLayout::SetFixedSize);
  Command1[0]->setDefault(true);

  const QIcon icon = tree::treeIcon(2, 16);
  // Only nodes of kind S are offered. The id settles the order of flows with equal names.
  for (auto cur = db.cursor(
           Table::SUBFLOWS,
           data::Where::eq(fld::SUBFLOW_PARENT, groupKey) &&
               data::ofKind(Table::SUBFLOWS, QLatin1Char('S')),
           QStringLiteral("SUBFLOW_FULLNAME, SUBFLOW_ID"),
           {QLatin1StringView(fld::SUBFLOW_KEY), QLatin1StringView(fld::SUBFLOW_FULLNAME)});
       cur.next();) {
    ImageCombo3->addItem(icon, cur.text(fld::SUBFLOW_FULLNAME));
    // The key must be added in step with the combo item, since the two are matched by index alone.
    keys_ << cur.text(fld::SUBFLOW_KEY);
  }
  // A preselected key that is not among the flows gives -1, which leaves the box without a choice.
  const int at = listRows ? int(keys_.indexOf(preselected)) : 0;
  ImageCombo3->setCurrentIndex(keys_.isEmpty() ? -1 : at);
  connect(Command1[0], &QPushButton::clicked, this, [this] {
    const int i = ImageCombo3->currentIndex();
    // With no flow chosen, "ОК" does nothing and the dialog stays open.
    if (i < 0 || i >= keys_.size()) return;
    chosen_ = keys_[i];
    finish(QDialog::Accepted);
  });
  connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace participants
