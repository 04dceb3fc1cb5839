/*
 * Reads the rows of four tables level by level, hangs them in a QTreeWidget by key, and then
 * recolours, sorts, searches, counts and bolds the resulting nodes. Parents have to be in the tree
 * before their children, so the levels are read from competitions down to subflows. Each node
 * carries its own data in item roles (key, caption without count, order number, full key, picture
 * numbers), and the later passes work from those roles instead of the visible text. Athlete counts
 * come from one pass over the entries, which is then summed up for every prefix of the full keys.
 */
#include "tree/competitiontree.h"

#include <QFont>
#include <QHash>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/discipline.h"
#include "core/mainwindow.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "tree/icons.h"
#include "tree/interner.h"
#include "tree/values.h"

namespace tree {

using data::Table;

// ---------------------------------------------------------------- pictures

int groupPicture(const core::DisciplineFields& g) {
  // Both helpers need the field to be present, so a Null field passes neither the true nor the
  // false test. That is why the branches below spell out both values rather than using a plain
  // else.
  auto is = [](const std::optional<bool>& v, bool want) { return v.has_value() && *v == want; };
  auto eq = [](const std::optional<qint64>& v, qint64 want) { return v.has_value() && *v == want; };
  // The rules run from general to specific and a later match overwrites an earlier one. With OFP
  // false, EST false, GROUP 1 and GROUP_TYPE 2 the value goes 12-less to 16 and then 49; if MAN is
  // also true with MAN_CAT 1, it ends as 31. Moving a block changes which discipline wins.
  int pic = 0;
  if (is(g.OFP, false)) {
    if (is(g.EST, false)) {
      if (eq(g.GROUP, 0)) pic = 12;
      if (eq(g.GROUP, 1)) {
        pic = 16;
        if (eq(g.GROUP_TYPE, 1)) pic = 48;
        if (eq(g.GROUP_TYPE, 2)) pic = 49;
      }
    }
    if (is(g.EST, true)) pic = 28;
    // Tested after EST, so a group with both flags shows 29. With OFP true neither flag is looked
    // at.
    if (is(g.AER, true)) pic = 29;
  } else if (is(g.OFP, true)) {
    pic = 25;
  }
  // A category outside the listed ones leaves the picture chosen above in place; the same holds
  // for KAT below.
  if (is(g.MAN, true)) {
    if (eq(g.MAN_CAT, 0)) pic = 30;
    if (eq(g.MAN_CAT, 1)) pic = 31;
    if (eq(g.MAN_CAT, 2)) pic = 32;
  }
  if (is(g.KAT, true)) {
    if (eq(g.KAT_TYPE, 0)) pic = 33;
    if (eq(g.KAT_TYPE, 1)) pic = 34;
  }
  // The last block always sets a picture when ART is true, so it wins over all the others. A Null
  // grade number is not zero and therefore counts as having a grade.
  if (is(g.ART, true)) {
    const bool noGrade = eq(g.ART_GRADE_NUMBER, 0);
    if (is(g.ART_MAN, true))
      pic = noGrade ? 39 : 37;
    else if (is(g.ART_MAN, false))
      pic = noGrade ? 40 : 38;
    else
      pic = noGrade ? 40 : 38;  // an unset sex reads as women's
  }
  // Still zero when no rule matched, for example when OFP is Null and MAN, KAT and ART are not
  // true.
  if (pic == 0) pic = eq(g.GROUP, 1) ? 16 : 12;
  return pic;
}

int breakPicture(std::optional<qint64> type) {
  // Indexed by type minus one: type 4 reads kPics[3], which is 6. A new type needs both a new
  // entry here and a higher upper bound in the check below.
  static constexpr int kPics[11] = {3, 5, 14, 6, 13, 9, 18, 19, 21, 41, 42};
  if (!type || *type < 1 || *type > 11) return 9;
  return kPics[*type - 1];
}

int eventPicture(std::optional<bool> isFinal, const std::optional<QString>& kind) {
  // A Null final flag is treated like a row that is not a final, and the kind is then ignored.
  if (!isFinal || !*isFinal) return 10;
  if (kind && *kind == QLatin1String("2")) return 50;
  if (kind && *kind == QLatin1String("3")) return 51;
  return 47;
}

// ---------------------------------------------------------------- reading

std::vector<NodeData> readNodes(data::Database& db, int level) {
  // Every level fills the same NodeData, so addNodes needs no knowledge of the tables. A level
  // outside 0 to 3 gives an empty vector.
  std::vector<NodeData> out;
  switch (level) {
    case 0: {
      auto c =
          db.cursor(Table::EVENTS, {}, QLatin1StringView(fld::EVENT_ID),
                    {fld::EVENT_KEY, fld::EVENT_FULLNAME, fld::EVENT_FINAL, fld::EVENT_PARENT});
      while (c.next()) {
        const QVariant kind = c.value(fld::EVENT_PARENT);
        const int pic =
            eventPicture(c.isNull(fld::EVENT_FINAL) ? std::nullopt
                                                    : std::optional<bool>(c.yes(fld::EVENT_FINAL)),
                         kind.isNull() ? std::nullopt : std::optional<QString>(kind.toString()));
        const QString key = c.text(fld::EVENT_KEY);
        // A competition is its own root: it has no parent key, and its node key also serves as its
        // full key for the athlete counts.
        out.push_back({key, QString(), true, c.text(fld::EVENT_FULLNAME), pic, pic, -1, key});
      }
      break;
    }
    case 1: {
      auto c = db.cursor(
          Table::DATES, {}, QLatin1StringView(fld::DATE_ID),
          {fld::DATE_KEY, fld::DATE_PARENT, fld::DATE_NAME, fld::DATE_N, fld::DATE_FULLKEY});
      while (c.next()) {
        const QString key = c.text(fld::DATE_KEY);
        const QChar k = data::kindOf(key);
        // The kind is read from the key itself; the two accepted kinds differ here only in their
        // picture.
        if (k != QLatin1Char('D') && k != QLatin1Char('V')) continue;
        const int pic = k == QLatin1Char('D') ? 17 : 45;
        // A missing day number becomes -1, which sortChildrenOf takes to mean "no number, sort by
        // text".
        out.push_back({key, c.text(fld::DATE_PARENT), false, c.text(fld::DATE_NAME), pic, pic,
                       c.isNull(fld::DATE_N) ? qint64(-1) : c.integer(fld::DATE_N),
                       c.text(fld::DATE_FULLKEY)});
      }
      break;
    }
    case 2: {
      static const QStringList fields = {
          fld::FLOW_KEY,        fld::FLOW_PARENT,  fld::FLOW_FULLNAME, fld::BRAKE_TYPE,
          fld::FLOW_OFP,        fld::FLOW_EST,     fld::FLOW_AER,      fld::FLOW_MAN,
          fld::FLOW_KAT,        fld::FLOW_ART,     fld::FLOW_ART_MAN,  fld::FLOW_GROUP,
          fld::FLOW_GROUP_TYPE, fld::FLOW_MAN_CAT, fld::FLOW_KAT_TYPE, fld::FLOW_ART_GRADE_NUMBER,
          fld::FLOW_FULLKEY};
      auto c = db.cursor(Table::FLOWS, {}, QLatin1StringView(fld::FLOW_ID), fields);
      while (c.next()) {
        const QString key = c.text(fld::FLOW_KEY);
        const QChar k = data::kindOf(key);
        // Set in both accepted branches; the remaining branch leaves the row out before pic is
        // used.
        int pic;
        if (k == QLatin1Char('F'))
          pic = groupPicture(core::DisciplineFields::of(c.row()));
        else if (k == QLatin1Char('B'))
          pic = breakPicture(optInt(c.row(), fld::BRAKE_TYPE));
        else
          continue;
        out.push_back({key, c.text(fld::FLOW_PARENT), false, c.text(fld::FLOW_FULLNAME), pic, pic,
                       -1, c.text(fld::FLOW_FULLKEY)});
      }
      break;
    }
    case 3: {
      auto c = db.cursor(Table::SUBFLOWS, {}, QLatin1StringView(fld::SUBFLOW_ID),
                         {fld::SUBFLOW_KEY, fld::SUBFLOW_PARENT, fld::SUBFLOW_FULLNAME,
                          fld::SUB_BRAKE_TYPE, fld::SUBFLOW_FULLKEY});
      while (c.next()) {
        const QString key = c.text(fld::SUBFLOW_KEY);
        const QChar k = data::kindOf(key);
        if (k == QLatin1Char('S')) {
          // The only kind whose picture changes when the node is selected: 1 normally, 2 when
          // selected.
          out.push_back({key, c.text(fld::SUBFLOW_PARENT), false, c.text(fld::SUBFLOW_FULLNAME), 1,
                         2, -1, c.text(fld::SUBFLOW_FULLKEY)});
        } else if (k == QLatin1Char('K')) {
          const int pic = breakPicture(optInt(c.row(), fld::SUB_BRAKE_TYPE));
          out.push_back({key, c.text(fld::SUBFLOW_PARENT), false, c.text(fld::SUBFLOW_FULLNAME),
                         pic, pic, -1, c.text(fld::SUBFLOW_FULLKEY)});
        }
      }
      break;
    }
    default: break;
  }
  return out;
}

// ---------------------------------------------------------------- widget

int treeIconSize(int iml) { return iml == 0 ? 32 : iml == 1 ? 16 : 0; }

void setNodePictures(QTreeWidgetItem* node, int picture, int selectedPicture, int iml) {
  // The numbers are kept beside the icon so that SetTreePictures can draw the same pictures again
  // in another size without reading the database.
  node->setData(0, core::kPictureRole, picture);
  node->setData(0, core::kSelectedPictureRole, selectedPicture);
  const int size = treeIconSize(iml);
  node->setIcon(0, size ? treeIcon(picture, selectedPicture, size) : QIcon());
}

namespace {

// Snapshot of the tree for fast parent lookup; it holds plain pointers that the tree owns. The
// iterator takes only a non-const widget, hence the cast, and nothing is changed through it.
QHash<QString, QTreeWidgetItem*> nodesByKey(const QTreeWidget& tv) {
  QHash<QString, QTreeWidgetItem*> map;
  QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tv));
  for (; *it; ++it) map.insert(nodeKey(*it), *it);
  return map;
}

}  // namespace

BuildResult addNodes(QTreeWidget& tv, const std::vector<NodeData>& nodes, int iml, BuildResult r) {
  // Starts with the nodes already shown and grows with each one added. A row can therefore hang
  // under an earlier row of the same batch, but not under a later one, and a repeated key is
  // caught within the batch too.
  QHash<QString, QTreeWidgetItem*> byKey = nodesByKey(tv);
  for (const NodeData& n : nodes) {
    if (n.key.isEmpty() || byKey.contains(n.key)) {
      r.skipped << n.key;
      continue;
    }
    QTreeWidgetItem* parent = nullptr;
    if (!n.root) {
      parent = byKey.value(n.parentKey);
      if (!parent) {
        r.skipped << n.key;
        continue;
      }
    }
    // Filled completely before it is attached, so the tree never shows or reports a half-made
    // node. Ownership passes to the parent or the tree when it is added.
    auto* item = new QTreeWidgetItem;
    item->setText(0, n.text);
    item->setData(0, core::kNodeKeyRole, n.key);
    // The tag keeps the bare caption; the visible text later gets a count appended.
    item->setData(0, core::kNodeTagRole, n.text);
    item->setData(0, core::kOrderRole, n.order);
    // Left unset when unknown, which CalcGirlsFromTags recognises as a node it cannot count.
    if (!n.fullKey.isEmpty()) item->setData(0, core::kFullKeyRole, n.fullKey);
    setNodePictures(item, n.picture, n.selectedPicture, iml);
    if (parent)
      parent->addChild(item);
    else
      tv.addTopLevelItem(item);
    byKey.insert(n.key, item);
    r.last = item;
    ++r.added;
  }
  return r;
}

BuildResult BuildTree(QTreeWidget& tv, data::Database& db, qint32 foreColor, int iml) {
  BuildResult r;
  try {
    // Parents first: addNodes skips a row whose parent is not there yet, so a different level
    // order would lose whole branches.
    for (int level = 0; level < 4; ++level) {
      const std::vector<NodeData> nodes = readNodes(db, level);
      if (nodes.empty() && level < 2) break;  // no competitions, or no days
      // The running result goes in and comes back, so added, skipped and last cover all levels. If
      // a later read throws, r still holds what the earlier levels produced.
      r = addNodes(tv, nodes, iml, r);
    }
  } catch (const data::DbError& e) {
    r.error = QStringLiteral("BuildTree: Ошибка %1, %2").arg(e.code()).arg(e.message());
  } catch (const std::exception& e) {
    r.error = QStringLiteral("BuildTree: Ошибка 0, %1").arg(QString::fromUtf8(e.what()));
  }
  // The message is shown over the tree, and the nodes added so far are returned without being
  // painted.
  if (!r.error.isEmpty()) {
    platform::msgBox(r.error, platform::Buttons::Ok, platform::Icon::None, QString(), &tv);
    return r;
  }
  SetTvForeColor(tv, foreColor);
  return r;
}

void SetTvForeColor(QTreeWidget& tv, qint32 foreColor) {
  const QBrush brush(platform::toQColor(foreColor));
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it) (*it)->setForeground(0, brush);
}

void SetTreePictures(QTreeWidget& tv, int iml) {
  const int size = treeIconSize(iml);
  // The view's icon size has to match the drawn icons. With pictures off it is left alone, since
  // every node gets an empty icon anyway.
  if (size) tv.setIconSize(QSize(size, size));
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it)
    setNodePictures(*it, (*it)->data(0, core::kPictureRole).toInt(),
                    (*it)->data(0, core::kSelectedPictureRole).toInt(), iml);
}

namespace {

// Sorts one node's children and then goes down into each of them. The children are detached while
// being sorted and must all be added back, because nothing else owns them meanwhile.
void sortChildrenOf(QTreeWidgetItem* node) {
  if (node->childCount() > 1) {
    QList<QTreeWidgetItem*> kids = node->takeChildren();
    // Stable, so children that compare equal, such as two days with the same number, keep their
    // present order.
    std::stable_sort(kids.begin(), kids.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
      // Days by their number: "10-й день" comes after "9-й день".
      const qint64 oa = a->data(0, core::kOrderRole).toLongLong(),
                   ob = b->data(0, core::kOrderRole).toLongLong();
      // An unset role would convert to 0 and pass for a real number, so validity is checked along
      // with the sign.
      const bool da = a->data(0, core::kOrderRole).isValid() && oa >= 0;
      const bool db = b->data(0, core::kOrderRole).isValid() && ob >= 0;
      if (da && db) return oa < ob;
      // Numbered nodes go before those without a number. Mixing the number and text comparisons
      // freely could give a contradictory order, which std::stable_sort does not allow.
      if (da != db) return da;
      return data::textLess(a->text(0), b->text(0));
    });
    node->addChildren(kids);
  }
  for (int i = 0; i < node->childCount(); ++i) sortChildrenOf(node->child(i));
}

}  // namespace

void SortTree(QTreeWidget& tv) {
  // Taking children out and back loses the current node and the expansion.
  QTreeWidgetItem* current = tv.currentItem();
  // Pointers are enough here: sorting moves the same items and creates none.
  QSet<QTreeWidgetItem*> expanded;
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it)
    if ((*it)->isExpanded()) expanded.insert(*it);
  // Handlers must not react to the passing selection changes while children are detached. The
  // earlier blocking state is restored at the end, so a caller that had already blocked the
  // signals stays blocked.
  const bool blocked = tv.blockSignals(true);
  for (int i = 0; i < tv.topLevelItemCount(); ++i) sortChildrenOf(tv.topLevelItem(i));
  for (QTreeWidgetItem* n : expanded) n->setExpanded(true);
  if (current) {
    tv.setCurrentItem(current);
    current->setSelected(true);
  }
  tv.blockSignals(blocked);
}

QString nodeKey(const QTreeWidgetItem* node) {
  return node ? node->data(0, core::kNodeKeyRole).toString() : QString();
}

QString nodeTag(const QTreeWidgetItem* node) {
  return node ? node->data(0, core::kNodeTagRole).toString() : QString();
}

QTreeWidgetItem* FindNode(const QTreeWidget& tv, const QString& key) {
  // An empty key would otherwise match a node without a stored key.
  if (key.isEmpty()) return nullptr;
  QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tv));
  for (; *it; ++it)
    if ((*it)->data(0, core::kNodeKeyRole).toString() == key) return *it;
  return nullptr;
}

bool SelectNode(QTreeWidget& tv, const QString& key) {
  QTreeWidgetItem* n = FindNode(tv, key);
  if (!n) return false;
  // Only the ancestors are opened; the found node keeps its own expansion state.
  for (QTreeWidgetItem* p = n->parent(); p; p = p->parent()) p->setExpanded(true);
  tv.setCurrentItem(n);
  n->setSelected(true);
  tv.scrollToItem(n);
  return true;
}

QString SelectedKey(const QTreeWidget& tv) {
  if (tv.topLevelItemCount() == 0) return QString();
  return nodeKey(tv.currentItem());
}

// Climbs until a node has no parent; a null node comes back as null.
QTreeWidgetItem* competitionNode(QTreeWidgetItem* node) {
  while (node && node->parent()) node = node->parent();
  return node;
}

// ---------------------------------------------------------------- counts

namespace {

// Distinct athletes under every branch of the tree, from one pass over the
// entries. An athlete is the tuple of name, club, city, coach and birth,
// each as the program compares text (data::appendFolded), Null apart from
// empty; the tuples are interned once and each branch counts the numbers
// of the athletes below it.
class AthleteCounts {
 public:
  // Reads every entry once and notes, for each flow's full key, the numbers of its athletes.
  // Counting waits until under() is called, so once construction is done the database is no longer
  // needed.
  explicit AthleteCounts(data::Database& db) : athletes_(1024) {
    auto c = db.cursor(Table::GIRLS, {}, QString(),
                       {fld::GIRL_FULLKEY, fld::GIRL_NAME, fld::GIRL_TEAM, fld::GIRL_CITY,
                        fld::GIRL_COACH, fld::GIRL_DOB});
    const int fullKey = c.column(fld::GIRL_FULLKEY);
    const char* const person[] = {fld::GIRL_NAME, fld::GIRL_TEAM, fld::GIRL_CITY, fld::GIRL_COACH,
                                  fld::GIRL_DOB};
    int cols[5];
    for (int i = 0; i < 5; ++i) cols[i] = c.column(person[i]);
    std::u32string who;
    int lastBranch = -1;
    std::string lastParentBytes;
    while (c.next()) {
      const QByteArrayView fk = c.bytesAt(fullKey);
      // The entry counts under every prefix of its full key that ends before
      // a dot: its flow's full key and those above it.
      const qsizetype dot = fk.lastIndexOf('.');
      // Leaves out keys without a dot, as they name no branch above the entry, and keys starting
      // with one. An empty key has no dot either, so front() is not reached for it.
      if (dot <= 0 || fk.front() == '.') continue;
      const QByteArrayView parent = fk.first(dot);
      // Neighbouring entries often share a branch, and then the interning is skipped. The bytes
      // are copied because the view does not own them and the cursor moves on.
      if (lastBranch < 0 || parent != QByteArrayView(lastParentBytes)) {
        lastParentBytes.assign(parent.data(), size_t(parent.size()));
        lastBranch = branches_.intern(lastParentBytes);
        // Interned numbers run on without gaps, so a number equal to the size of members_ means a
        // new branch; this keeps members_ indexed by branch number.
        if (lastBranch == int(members_.size())) members_.emplace_back();
      }
      // Each field apart from the others and from Null.
      who.clear();
      for (int i = 0; i < 5; ++i) {
        const QByteArrayView b = c.bytesAt(cols[i]);
        // Three cases: text bytes, a Null, and a stored value that offers no bytes and is turned
        // into text. Each gets its own field mark, so a Null coach and an empty one make two
        // different athletes.
        if (!b.isNull())
          data::appendFoldedField(who, data::KeyField::Text, b);
        else if (c.isNullAt(cols[i]))
          data::appendFoldedField(who, data::KeyField::Null);
        else
          data::appendFoldedField(who, data::KeyField::Other,
                                  c.value(person[i]).toString().toUtf8());
      }
      members_[size_t(lastBranch)].push_back(athletes_.intern(who));
    }
  }

  // Athletes under the branch with this full key.
  qsizetype under(const QString& fullKey) {
    // The sums are made on the first call; seen_ being filled marks them as done. A key that no
    // entry lies under gives 0.
    if (seen_.empty()) total();
    const auto it = counts_.find(fullKey.toStdString());
    return it == counts_.end() ? 0 : it->second;
  }

 private:
  // Each branch's count: the athletes of the flows below it, each once.
  void total() {
    seen_.assign(size_t(athletes_.size()), -1);
    // Every prefix of a branch that ends before a dot, and the branch itself.
    Interner<char> prefixes(size_t(branches_.size()) * 4);
    std::vector<std::vector<int>> below;  // branches under each prefix
    for (int b = 0; b < branches_.size(); ++b) {
      const std::string_view key = branches_.at(b);
      // For the key "a.b.c" this yields "a", "a.b" and then the whole key, and the branch is
      // listed under each of the three.
      for (size_t end = key.find('.');; end = key.find('.', end + 1)) {
        const std::string_view p = end == std::string_view::npos ? key : key.substr(0, end);
        const int id = prefixes.intern(p);
        if (id == int(below.size())) below.emplace_back();
        below[size_t(id)].push_back(b);
        if (end == std::string_view::npos) break;
      }
    }
    // seen_ holds the last prefix each athlete was counted for, so it needs no clearing between
    // prefixes; -1 matches no prefix. If "a.b" has athletes 0 and 1, and "a.c" has athlete 1
    // twice, then "a" gets 2 and "a.c" gets 1.
    for (int p = 0; p < prefixes.size(); ++p) {
      qsizetype n = 0;
      for (int b : below[size_t(p)])
        for (int a : members_[size_t(b)])
          if (seen_[size_t(a)] != p) {
            seen_[size_t(a)] = p;
            ++n;
          }
      counts_.emplace(std::string(prefixes.at(p)), n);
    }
  }

  Interner<char32_t> athletes_;
  Interner<char> branches_;                // the entries' flows, by full key
  std::vector<std::vector<int>> members_;  // athletes of each of them, with repeats
  std::vector<int> seen_;
  std::unordered_map<std::string, qsizetype> counts_;
};

// The schedule items, kinds B and K, are absent and so keep their plain captions.
bool counted(QChar k) { return k == 'R' || k == 'D' || k == 'V' || k == 'F' || k == 'S'; }

// Takes the bare caption rather than the node's text, otherwise each recount would append another
// "(n)".
void setCount(QTreeWidgetItem* node, const QString& caption, qsizetype n) {
  node->setText(0, caption + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')'));
}

}  // namespace

void CalcGirls(QTreeWidget& tv, data::Database& db) {
  if (tv.topLevelItemCount() == 0) return;
  struct Caption {
    QString text;
    QString fullKey;
  };
  // One map serves all four tables, keyed by node key.
  QHash<QString, Caption> rows;
  auto read = [&](Table t, const char* caption) {
    const QString kf = data::keyField(t), ff = data::fullKeyField(t);
    QStringList fields{kf, QString::fromLatin1(caption)};
    // Where the full key field is the key field itself, it is requested once and both column
    // lookups find the same column.
    if (ff != kf) fields << ff;
    auto c = db.cursor(t, {}, QString(), fields);
    const int k = c.column(kf), text = c.column(caption), full = c.column(ff);
    while (c.next()) rows.insert(c.textAt(k), {c.textAt(text), c.textAt(full)});
  };
  read(Table::EVENTS, fld::EVENT_FULLNAME);
  read(Table::DATES, fld::DATE_NAME);
  read(Table::FLOWS, fld::FLOW_FULLNAME);
  read(Table::SUBFLOWS, fld::SUBFLOW_FULLNAME);
  // Everything is read before the first caption changes, so a DbError thrown here or above leaves
  // the tree's texts as they were.
  AthleteCounts counts(db);
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it) {
    const QString key = nodeKey(*it);
    if (!counted(data::kindOf(key))) continue;
    const auto r = rows.constFind(key);
    // A node whose row is no longer in the tables keeps its present text.
    if (r == rows.constEnd()) continue;
    setCount(*it, r->text, counts.under(r->fullKey));
  }
}

void CalcGirlsFromTags(QTreeWidget& tv, data::Database& db) {
  if (tv.topLevelItemCount() == 0) return;
  AthleteCounts counts(db);
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it) {
    if (!counted(data::kindOf(nodeKey(*it)))) continue;
    const QVariant full = (*it)->data(0, core::kFullKeyRole);
    if (!full.isValid()) continue;
    setCount(*it, nodeTag(*it), counts.under(full.toString()));
  }
}

// ---------------------------------------------------------------- bold

void ClearBold(QTreeWidget& tv) {
  QTreeWidgetItemIterator it(&tv);
  for (; *it; ++it) {
    QFont f = (*it)->font(0);
    if (f.bold()) {
      f.setBold(false);
      (*it)->setFont(0, f);
    }
  }
}

void BoldSelectedOnly(QTreeWidget& tv) {
  if (tv.topLevelItemCount() == 0) return;
  // Clears first, since the node made bold earlier may no longer be the current one.
  ClearBold(tv);
  if (QTreeWidgetItem* n = tv.currentItem()) {
    QFont f = n->font(0);
    f.setBold(true);
    n->setFont(0, f);
  }
}

}  // namespace tree
