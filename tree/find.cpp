#include "tree/find.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "tree/competitiontree.h"
#include "tree/interner.h"

namespace tree {

using data::Table;

QString competitionKeyOf(const QTreeWidgetItem* node) {
  if (!node) return QString();
  while (node->parent()) node = node->parent();
  return nodeKey(node);
}

namespace {
// Entries of the competition: full key below the competition's key.
data::Where inCompetition(const QString& eventKey) {
  return data::Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.'));
}
}  // namespace

QStringList findNames(data::Database& db, const QString& eventKey) {
  if (eventKey.isEmpty()) return {};
  // Distinct and sorted here rather than by the engine: each spelling is
  // decoded and given its sort key once, where folding in every comparison
  // is many times slower. Names equal but for letter case count once (the
  // first in row order); the list is alphabetical.
  Interner<char> spellings(1024);
  auto c = db.cursor(Table::GIRLS, inCompetition(eventKey), QString(), {fld::GIRL_NAME});
  const int col = c.column(fld::GIRL_NAME);
  while (c.next()) {
    const QByteArrayView b = c.bytesAt(col);
    if (!b.isNull()) {
      spellings.intern(std::string_view(b.data(), size_t(b.size())));
    } else if (!c.isNullAt(col)) {
      const QByteArray t = c.textAt(col).toUtf8();  // a number where a name belongs
      spellings.intern(std::string_view(t.constData(), size_t(t.size())));
    }
  }
  const int n = spellings.size();
  std::vector<QString> names(static_cast<size_t>(n)), keys(static_cast<size_t>(n));
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::string_view v = spellings.at(i);
    names[size_t(i)] = data::decodeText(QByteArrayView(v.data(), qsizetype(v.size())));
    keys[size_t(i)] = data::textSortKey(names[size_t(i)]);
    order[size_t(i)] = i;
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const int k = keys[size_t(a)].compare(keys[size_t(b)]);
    return k != 0 ? k < 0 : a < b;
  });
  QStringList out;
  out.reserve(n);
  const QString* last = nullptr;
  for (int i : order) {
    if (last && *last == keys[size_t(i)]) continue;
    last = &keys[size_t(i)];
    out << std::move(names[size_t(i)]);
  }
  return out;
}

std::vector<QString> findHits(data::Database& db, const QString& eventKey, const QString& name) {
  std::vector<QString> hits;
  if (eventKey.isEmpty()) return hits;
  auto c = db.cursor(Table::GIRLS, inCompetition(eventKey) && data::Where::eq(fld::GIRL_NAME, name),
                     QStringLiteral("GIRL_NAME, GIRL_ID"), {fld::GIRL_PARENT});
  while (c.next()) hits.push_back(c.text(fld::GIRL_PARENT));
  return hits;
}

int firstNameContaining(const QStringList& names, const QString& typed) {
  const QString t = typed.toCaseFolded();
  for (int i = 0; i < names.size(); ++i)
    if (names[i].toCaseFolded().contains(t)) return i;
  return -1;
}

int firstFoldedContaining(const QStringList& folded, const QString& typed) {
  const QString t = typed.toCaseFolded();
  for (int i = 0; i < folded.size(); ++i)
    if (folded[i].contains(t)) return i;
  return -1;
}

FindBar::FindBar(QLineEdit* text5, QComboBox* combo1, QAbstractButton* command2, QTreeWidget* tv,
                 QTreeWidget* lv, std::function<data::Database&()> db, Hooks hooks, QObject* parent)
    : QObject(parent),
      text5_(text5),
      combo1_(combo1),
      tv_(tv),
      lv_(lv),
      db_(std::move(db)),
      hooks_(std::move(hooks)),
      basePalette_(text5->palette()) {
  combo1_->setEditable(false);
  {
    // The name list reads as a control of the bar, not as a text box.
    QPalette p = combo1_->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    combo1_->setPalette(p);
  }
  connect(text5_, &QLineEdit::textChanged, this, [this] { Text5_Change(); });
  connect(text5_, &QLineEdit::returnPressed, this, [this] { Command2_Click(); });
  text5_->installEventFilter(this);
  combo1_->installEventFilter(this);
  connect(combo1_, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
  if (command2) connect(command2, &QAbstractButton::clicked, this, [this] { Command2_Click(); });
}

bool FindBar::eventFilter(QObject* o, QEvent* e) {
  // All of the text is selected when the box gets the focus.
  if (o == text5_ && e->type() == QEvent::FocusIn)
    QTimer::singleShot(0, text5_, [box = text5_] { box->selectAll(); });
  // The list is read before anything of the box uses it: its popup, keys
  // that step through it, the wheel.
  if (o == combo1_ &&
      (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick ||
       e->type() == QEvent::KeyPress || e->type() == QEvent::Wheel))
    ensureNames();
  return QObject::eventFilter(o, e);
}

void FindBar::resetHits() {
  hits_.clear();
  hitIndex_ = 1;
}

void FindBar::setBoxColor(bool match) {
  QPalette p = basePalette_;
  if (!match) p.setColor(QPalette::Base, QColor::fromRgb(kNoMatchRgb));
  text5_->setPalette(p);
}

void FindBar::FillFindCombo() {
  const bool lock = comboLock_;
  comboLock_ = true;
  namesStale_ = false;
  combo1_->clear();
  folded_.clear();
  namesEvent_.clear();
  if (tv_->topLevelItemCount() > 0) {
    namesEvent_ = competitionKeyOf(tv_->currentItem());
    try {
      const QStringList names = findNames(db_(), namesEvent_);
      combo1_->addItems(names);
      folded_.reserve(names.size());
      for (const QString& n : names) folded_ << n.toCaseFolded();
    } catch (const data::DbError&) {
      // The name list stays empty; the find itself still works by typing.
    }
  }
  combo1_->setCurrentIndex(-1);
  comboLock_ = lock;
}

void FindBar::markNamesStale() { namesStale_ = true; }

void FindBar::ensureNames() {
  const QString event =
      tv_->topLevelItemCount() > 0 ? competitionKeyOf(tv_->currentItem()) : QString();
  if (namesStale_ || event != namesEvent_ || folded_.size() != combo1_->count()) FillFindCombo();
}

void FindBar::Text5_Change() {
  resetHits();
  const QString typed = text5_->text();
  if (typed.isEmpty()) {
    setBoxColor(true);
    combo1_->setCurrentIndex(-1);
    return;
  }
  ensureNames();
  comboLock_ = true;
  const int i = firstFoldedContaining(folded_, typed);
  combo1_->setCurrentIndex(i);
  setBoxColor(i >= 0);
  comboLock_ = false;
}

void FindBar::Combo1_Click() {
  resetHits();
  if (comboLock_) return;
  const int chosen = combo1_->currentIndex();
  {
    const QSignalBlocker b(text5_);
    text5_->setText(combo1_->currentText());
  }
  Text5_Change();
  // The box's match may be an earlier name containing the chosen one: the
  // find is for the name chosen.
  comboLock_ = true;
  combo1_->setCurrentIndex(chosen);
  comboLock_ = false;
  Command2_Click();
}

void FindBar::Command2_Click() {
  ensureNames();
  if (combo1_->currentIndex() < 0) return;
  const QString name = combo1_->currentText();
  if (hitCount() < hitIndex_) {
    hits_.clear();
    try {
      hits_ = findHits(db_(), competitionKeyOf(tv_->currentItem()), name);
    } catch (const data::DbError&) {
      // No hits: the find reports the name as not found.
    }
  }
  if (hitIndex_ >= 1 && hitIndex_ <= hitCount()) {
    // The node click below is the one handling of the new selection.
    const QSignalBlocker b(tv_);
    SelectNode(*tv_, hits_[size_t(hitIndex_ - 1)]);
  }
  const QString event = namesEvent_;
  if (hooks_.nodeClick) hooks_.nodeClick();
  // The jump stays in the competition and writes nothing: the names read
  // for this find still stand.
  if (namesEvent_ == event && competitionKeyOf(tv_->currentItem()) == event) namesStale_ = false;
  {
    // The node click may have refilled the name list; choose the name again
    // without losing the hits.
    ensureNames();
    const auto hits = hits_;
    const int index = hitIndex_;
    comboLock_ = true;
    combo1_->setCurrentIndex(combo1_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    comboLock_ = false;
    hits_ = hits;
    hitIndex_ = index;
  }
  const bool blocked = lv_->blockSignals(true);
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < lv_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lv_->topLevelItem(i);
    const bool match = row->text(0) == name;
    row->setSelected(match);
    if (match && !first) first = row;
  }
  if (first) {
    lv_->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    lv_->scrollToItem(first);
  }
  lv_->blockSignals(blocked);
  ++hitIndex_;
  if (hitCount() < hitIndex_) resetHits();
  BoldSelectedOnly(*tv_);
  lv_->setFocus();
  if (hooks_.fillLabels) hooks_.fillLabels();
}

}  // namespace tree
