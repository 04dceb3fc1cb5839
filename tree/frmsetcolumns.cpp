/*
 * Edits a working copy of the participant list's column layout and writes it back only on OK.
 * ColumnSettings is the model: it is read from the list, changed by the setters and turned back
 * into a layout at the end. The window shows it in a check list, a width box and a millimetre
 * label, and each user action changes the model before the other views are refreshed from it.
 * While the code itself rewrites rows of the check list, filling_ is set so that these changes are
 * not taken for the user's ticks.
 */
#include "tree/frmsetcolumns.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <limits>

#include "core/itemroles.h"
#include "platform/numbers.h"
#include "platform/twips.h"

namespace tree {

ColumnSettings::ColumnSettings(const std::vector<QString>& captions, const ColumnLayout& layout) {
  std::vector<Entry> byColumn(static_cast<size_t>(kDataColumns));
  for (int i = 0; i < kDataColumns; ++i) {
    Entry& e = byColumn[size_t(i)];
    e.column = i;
    e.caption = size_t(i) < captions.size() ? captions[size_t(i)] : QString();
    e.width = layout.width[size_t(i)];
    // A hidden column has no usable width to return to, so a later tick gives it 1000: a stored 9
    // restores to 1000, a stored 10 to 10.
    e.restoreWidth = e.width < kVisibleFrom ? 1000 : e.width;
    e.ticked = e.width >= kVisibleFrom;
  }
  // Positions count from 1. A column matches at most one p, so the count falls short exactly when
  // some position lies outside 1 to kDataColumns. Two columns at the same position both stay, the
  // lower column first.
  for (int p = 1; p <= kDataColumns; ++p)
    for (int i = 0; i < kDataColumns; ++i)
      if (layout.position[size_t(i)] == p) entries_.push_back(byColumn[size_t(i)]);
  // Positions that are no permutation still show every column once.
  if (int(entries_.size()) != kDataColumns) entries_ = byColumn;
}

ColumnSettings ColumnSettings::of(const QTreeWidget& lv) {
  std::vector<QString> captions;
  for (int i = 0; i < kDataColumns; ++i) captions.push_back(lv.headerItem()->text(i));
  return ColumnSettings(captions, currentColumnLayout(lv));
}

void ColumnSettings::setTicked(int place, bool on) {
  Entry& e = entries_[size_t(place)];
  e.ticked = on;
  // The restore width is the one found when the dialog opened; typed widths do not change it. A
  // column opened at 1200 and set to 500 becomes 0 when unticked and 1200 when ticked again.
  e.width = on ? e.restoreWidth : 0;
}

void ColumnSettings::setWidthText(int place, const QString& text) {
  // The number at the start of the text, as a whole number of twips.
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  while (i < t.size() && t[i].isDigit()) ++i;
  if (i < t.size() && t[i] == QLatin1Char('.')) {
    ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
  }
  const double v = t.left(i).toDouble();
  // Beyond a 32-bit width the largest one stands.
  const double r = platform::roundHalfEven(v);
  // The limits are tested on the double, because converting a value outside the range of int is
  // undefined.
  const int w = r > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
                : r < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                      : int(r);
  Entry& e = entries_[size_t(place)];
  e.width = w;
  e.ticked = w > kVisibleFrom;
}

bool ColumnSettings::move(int place, int dir) {
  const int to = place + dir;
  // Also refuses place -1, which is what selectedPlace gives when no row is current.
  if (place < 0 || place >= size() || to < 0 || to >= size()) return false;
  std::swap(entries_[size_t(place)], entries_[size_t(to)]);
  return true;
}

ColumnLayout ColumnSettings::layout() const {
  ColumnLayout l;
  for (int p = 0; p < size(); ++p) {
    const Entry& e = entries_[size_t(p)];
    // The inverse of the constructor's ordering: column 3 at place 0 gives position[3] = 1. A
    // negative typed width stays in the entry and becomes 0 only here.
    l.position[size_t(e.column)] = p + 1;
    l.width[size_t(e.column)] = qMax(0, e.width);
  }
  return l;
}

QString ColumnSettings::millimetres(int width) {
  // Integer division drops the remainder, so 1000 twips show as 17.
  return QStringLiteral("(") + QString::number(width / 57) + QStringLiteral("мм)");
}

// ---------------------------------------------------------------- window

frmSetColumns::frmSetColumns(QTreeWidget& lv, QWidget* parent)
    : core::Card(parent), lv_(lv), s_(ColumnSettings::of(lv)) {
  using platform::twips;
  setObjectName(QStringLiteral("frmSetColumns"));
  setWindowTitle(QStringLiteral("Настройка колонок"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont f(QStringLiteral("Arial Unicode MS"));
  f.setPointSizeF(8.25);
  setFont(f);
  // 5445 is the outer height; the title bar takes about 300 of it.
  setFixedSize(twips(5400), twips(5445) - twips(300));

  auto* frame = new QGroupBox(QStringLiteral("Колонки таблицы"), this);
  frame->setGeometry(twips(120), twips(60), twips(5160), twips(4320));
  List1 = new QListWidget(frame);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setGeometry(twips(120), twips(300), twips(4335), twips(3885));
  Command2Up = new QToolButton(frame);
  Command2Up->setObjectName(QStringLiteral("Command2(0)"));
  Command2Up->setArrowType(Qt::UpArrow);
  Command2Up->setToolTip(QStringLiteral("сдвиг вверх"));
  Command2Up->setGeometry(twips(4560), twips(1500), twips(480), twips(480));
  Text2 = new QLineEdit(QStringLiteral("1"), frame);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setReadOnly(true);
  Text2->setFrame(false);
  Text2->setAlignment(Qt::AlignCenter);
  Text2->setGeometry(twips(4560), twips(2040), twips(480), twips(300));
  Command2Down = new QToolButton(frame);
  Command2Down->setObjectName(QStringLiteral("Command2(1)"));
  Command2Down->setArrowType(Qt::DownArrow);
  Command2Down->setToolTip(QStringLiteral("сдвиг вниз"));
  Command2Down->setGeometry(twips(4560), twips(2400), twips(480), twips(480));

  auto* show = new QLabel(QStringLiteral("Показать/скрыть:"), this);
  show->setGeometry(twips(240), twips(4440), twips(2000), twips(240));
  auto* widthLabel = new QLabel(QStringLiteral("Ширина колонки (twip):"), this);
  widthLabel->setGeometry(twips(240), twips(4700), twips(2000), twips(300));
  Text3 = new QLineEdit(this);
  Text3->setObjectName(QStringLiteral("Text3"));
  Text3->setAlignment(Qt::AlignCenter);
  Text3->setGeometry(twips(2280), twips(4680), twips(900), twips(300));
  Label2 = new QLabel(this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(twips(3240), twips(4700), twips(900), twips(300));
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("Command1(0)"));
  OkButton->setGeometry(twips(4200), twips(4440), twips(1080), twips(300));
  CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
  CancelButton->setObjectName(QStringLiteral("Command1(1)"));
  CancelButton->setGeometry(twips(4200), twips(4800), twips(1080), twips(300));

  // The rows are filled before the signals are connected, and the first row is selected after
  // that, once the handlers can show its values.
  fill();
  connect(List1, &QListWidget::currentRowChanged, this, [this](int r) { showPlace(r); });
  connect(List1, &QListWidget::itemChanged, this, &frmSetColumns::onItemChanged);
  connect(Command2Up, &QToolButton::clicked, this, [this] { moveSelected(-1); });
  connect(Command2Down, &QToolButton::clicked, this, [this] { moveSelected(1); });
  // Cancel needs no undo, since the list itself is untouched until apply runs here.
  connect(OkButton, &QPushButton::clicked, this, [this] {
    apply();
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  Text3->installEventFilter(this);
  selectPlace(0);
}

void frmSetColumns::fill() {
  // Each row is in the list from its construction, so the setters below emit itemChanged. Without
  // the flag, a fill after the connects would read a check box not yet set as a tick taken away.
  filling_ = true;
  List1->clear();
  for (const ColumnSettings::Entry& e : s_.entries()) {
    auto* it = new QListWidgetItem(e.caption, List1);
    it->setData(core::kColumnRole, e.column);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

int frmSetColumns::selectedPlace() const { return List1->currentRow(); }

void frmSetColumns::selectPlace(int place) {
  List1->setCurrentRow(place);
  // currentRowChanged is not emitted when the row is already current, so the boxes are refreshed
  // explicitly.
  showPlace(place);
}

void frmSetColumns::showPlace(int place) {
  // The row is -1 when the list has no current item; the boxes then keep their last values.
  if (place < 0 || place >= s_.size()) return;
  Text2->setText(QString::number(place + 1));
  const int w = s_.at(place).width;
  Text3->setText(QString::number(w));
  Label2->setText(ColumnSettings::millimetres(w));
}

void frmSetColumns::onItemChanged(QListWidgetItem* item) {
  if (filling_) return;
  const int place = List1->row(item);
  const bool on = item->checkState() == Qt::Checked;
  // itemChanged also reports changes of text and data, so only a tick that differs from the model
  // counts.
  if (s_.at(place).ticked == on) return;
  s_.setTicked(place, on);
  if (place == selectedPlace()) showPlace(place);
}

void frmSetColumns::moveSelected(int dir) {
  const int place = selectedPlace();
  if (!s_.move(place, dir)) return;
  // The model is already swapped while the rows still carry the old ticks. Without the flag,
  // setText would trigger onItemChanged, which would write the old tick over the entry just moved.
  filling_ = true;
  for (int p : {place, place + dir}) {
    const ColumnSettings::Entry& e = s_.at(p);
    QListWidgetItem* it = List1->item(p);
    it->setText(e.caption);
    it->setData(core::kColumnRole, e.column);
    it->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  selectPlace(place + dir);
}

bool frmSetColumns::eventFilter(QObject* o, QEvent* e) {
  if (o == Text3) {
    if (e->type() == QEvent::FocusIn) {
      // Deferred to the event loop because a mouse click places the cursor after the focus arrives
      // and would clear the selection at once. With Text3 as context the call is dropped if the
      // box is gone.
      QTimer::singleShot(0, Text3, [t = Text3] { t->selectAll(); });
    } else if (e->type() == QEvent::KeyRelease) {
      // On release the box already holds the new text. Typing 500 stores 5, 50 and 500 in turn:
      // the tick goes off at 5 and returns at 50, and the label ends at 8. The box is not
      // rewritten, so the cursor stays put.
      auto* k = static_cast<QKeyEvent*>(e);
      const int key = k->key();
      const bool digit =
          key >= Qt::Key_0 && key <= Qt::Key_9 && !(k->modifiers() & Qt::KeypadModifier);
      const bool edit = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace ||
                        key == Qt::Key_Tab || key == Qt::Key_Left || key == Qt::Key_Right ||
                        key == Qt::Key_Delete;
      const int place = selectedPlace();
      if ((digit || edit) && place >= 0) {
        s_.setWidthText(place, Text3->text());
        Label2->setText(ColumnSettings::millimetres(s_.at(place).width));
        filling_ = true;
        List1->item(place)->setCheckState(s_.at(place).ticked ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
      }
    }
  }
  return QDialog::eventFilter(o, e);
}

void frmSetColumns::apply() { applyColumnLayout(lv_, s_.layout()); }

}  // namespace tree
