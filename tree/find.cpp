#include "tree/find.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "tree/competitiontree.h"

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
  // Distinct and sorted here rather than by the engine: a sort key made
  // once per name is many times faster than folding in every comparison.
  // Names equal but for letter case count once; the list is alphabetical.
  std::vector<std::pair<QString, QString>> names;  // sort key, as entered
  QSet<QString> seen;
  auto c = db.cursor(Table::GIRLS, inCompetition(eventKey), QString(), {fld::GIRL_NAME});
  while (c.next()) {
    if (c.isNull(fld::GIRL_NAME)) continue;
    QString name = c.text(fld::GIRL_NAME);
    QString key = data::textSortKey(name);
    if (seen.contains(key)) continue;
    seen.insert(key);
    names.emplace_back(std::move(key), std::move(name));
  }
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList out;
  out.reserve(qsizetype(names.size()));
  for (auto& n : names) out << std::move(n.second);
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
  connect(combo1_, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
  if (command2) connect(command2, &QAbstractButton::clicked, this, [this] { Command2_Click(); });
}

bool FindBar::eventFilter(QObject* o, QEvent* e) {
  // All of the text is selected when the box gets the focus.
  if (o == text5_ && e->type() == QEvent::FocusIn)
    QTimer::singleShot(0, text5_, [box = text5_] { box->selectAll(); });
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
  combo1_->clear();
  if (tv_->topLevelItemCount() > 0) {
    try {
      combo1_->addItems(findNames(db_(), competitionKeyOf(tv_->currentItem())));
    } catch (const data::DbError&) {
      // The name list stays empty; the find itself still works by typing.
    }
  }
  combo1_->setCurrentIndex(-1);
  comboLock_ = lock;
}

void FindBar::Text5_Change() {
  resetHits();
  const QString typed = text5_->text();
  if (typed.isEmpty()) {
    setBoxColor(true);
    combo1_->setCurrentIndex(-1);
    return;
  }
  comboLock_ = true;
  QStringList names;
  names.reserve(combo1_->count());
  for (int i = 0; i < combo1_->count(); ++i) names << combo1_->itemText(i);
  const int i = firstNameContaining(names, typed);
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
  if (hooks_.nodeClick) hooks_.nodeClick();
  {
    // The node click refills the name list; choose the name again without
    // losing the hits.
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
