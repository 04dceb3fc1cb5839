/*
 * Keeps the builder's rows with start numbers equal to their positions, converts team members to
 * and from one text, and derives team mode and team size from the settings. edit and move address
 * row data through sub-item numbers, so one short list of numbers picks out the entry's own
 * fields. Removing or sorting rows ends in renumber, and flowChoices relies on rows of one flow
 * standing together.
 */
#include "groups/builderlist.h"

#include <algorithm>
#include <limits>

namespace groups {

namespace {

// A separator typed into a member field would split the text apart.
QString field(QString s) {
  s.replace(QLatin1Char('*'), QLatin1Char(' '));
  s.replace(QLatin1Char('|'), QLatin1Char(' '));
  return s;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Flow texts compare by their number; a text that is no number sorts last.
qint64 flowNumber(const QString& t) {
  bool ok = false;
  const qint64 v = t.trimmed().toLongLong(&ok);
  return ok ? v : std::numeric_limits<qint64>::max();
}

}  // namespace

QString BuilderRow::sub(int i) const {
  switch (i) {
    case 1: return name;
    case 2: return birth;
    case 3: return city;
    case 4: return club;
    case 5: return coach;
    case 6: return grade;
    case 7: return flow;
    case 8: return flowTime;
    case 15: return members;
    default: return i >= 9 && i <= 14 ? vid[size_t(i - 9)] : QString();
  }
}

void BuilderRow::setSub(int i, const QString& v) {
  switch (i) {
    case 1: name = v; break;
    case 2: birth = v; break;
    case 3: city = v; break;
    case 4: club = v; break;
    case 5: coach = v; break;
    case 6: grade = v; break;
    case 7: flow = v; break;
    case 8: flowTime = v; break;
    case 15: members = v; break;
    default:
      if (i >= 9 && i <= 14) vid[size_t(i - 9)] = v;
  }
}

QString formatMembers(const Members& m, int n) {
  QString out;
  for (int k = 0; k < n; ++k) {
    const Member s = k < int(m.items.size()) ? m.items[size_t(k)] : Member{};
    out += field(s.name) + QLatin1Char('*') + field(s.birth) + QLatin1Char('*') + field(s.grade) +
           QLatin1Char('|');
  }
  // The author keeps any "*", because parseMembers takes the last part whole and splits only
  // member items on that sign.
  QString author = m.author;
  author.replace(QLatin1Char('|'), QLatin1Char(' '));
  return out + author;
}

Members parseMembers(const QString& text, int n) {
  Members m;
  m.items.resize(size_t(std::max(n, 0)));
  if (text.isEmpty()) return m;
  const QStringList parts = text.split(QLatin1Char('|'));
  m.author = parts.size() > 1 ? parts.last() : QString();
  // The last part is the author, so at most parts.size() - 1 items are read and later slots stay
  // empty. A text with no "|" yields neither items nor author.
  for (int k = 0; k < n && k < parts.size() - 1; ++k) {
    const QStringList f = parts[k].split(QLatin1Char('*'));
    Member& s = m.items[size_t(k)];
    s.name = f.value(0);
    s.birth = f.value(1);
    s.grade = f.value(2);
  }
  return m;
}

// 570 and 610 give "09:30 - 10:10"; hours do not wrap at midnight, so 1450 prints as "24:10".
QString flowTimeText(int startMinutes, int endMinutes) {
  return two(startMinutes / 60) + QLatin1Char(':') + two(startMinutes % 60) +
         QStringLiteral(" - ") + two(endMinutes / 60) + QLatin1Char(':') + two(endMinutes % 60);
}

bool teamMode(const TeamSettings& s) {
  return s.group || s.aesthetic || (s.discipline == 5 && s.aerKind != 0) ||
         (s.discipline == 6 && s.manType != 0) || (s.discipline == 7 && s.kataType == 1);
}

int memberSlots(const TeamSettings& s) {
  if (!teamMode(s)) return 1;
  // group outranks aesthetic, which outranks the discipline; clamp keeps the array index valid for
  // any setting.
  if (s.group) return std::array{9, 2, 3}[size_t(std::clamp(s.groupType, 0, 2))];
  if (s.aesthetic) return 15;
  if (s.discipline == 5) return std::array{1, 2, 3, 5, 8, 8}[size_t(std::clamp(s.aerKind, 0, 5))];
  if (s.discipline == 6) return std::array{1, 2, 6}[size_t(std::clamp(s.manType, 0, 2))];
  return 3;  // kata group
}

bool teamWording(const TeamSettings& s) {
  // For discipline 5 aerKind alone decides, so group with aerKind 0 keeps the athlete wording
  // although teamMode is true.
  if (s.discipline == 5) return s.aerKind != 0;
  return (s.discipline == 6 && s.manType != 0) || s.group || s.aesthetic;
}

// ---------------------------------------------------------------- list

void BuilderList::add(BuilderRow r) {
  r.number = QString::number(rows_.size() + 1);
  rows_.push_back(std::move(r));
}

void BuilderList::edit(int i, const BuilderRow& r) {
  if (i < 0 || i >= count()) return;
  BuilderRow& t = rows_[size_t(i)];
  for (int s : {1, 2, 3, 4, 5, 6, 15}) t.setSub(s, r.sub(s));
}

void BuilderList::remove(int i) {
  if (i < 0 || i >= count()) return;
  rows_.erase(rows_.begin() + i);
  renumber();
}

std::optional<int> BuilderList::move(int i, int d) {
  const int j = i + d;
  if (i < 0 || i >= count() || j < 0 || j >= count()) return std::nullopt;
  BuilderRow& a = rows_[size_t(i)];
  BuilderRow& b = rows_[size_t(j)];
  for (int s : {1, 2, 3, 4, 5, 6, 15}) {
    const QString t = a.sub(s);
    a.setSub(s, b.sub(s));
    b.setSub(s, t);
  }
  return j;
}

bool BuilderList::severalFlows() const {
  // Any difference in the list shows up between some pair of neighbours, so comparing adjacent
  // rows is enough.
  for (size_t k = 1; k < rows_.size(); ++k)
    if (rows_[k].flow != rows_[k - 1].flow) return true;
  return false;
}

QStringList BuilderList::flowChoices(int i) const {
  QStringList out;
  if (i < 0 || i >= count()) return out;
  const QString own = rows_[size_t(i)].flow;
  out << rows_.front().flow;
  // A flow is offered where it differs from the row above: flows 1, 1, 2, 3 with own flow 2 give 1
  // and 3. The first flow is added unconditionally and taken out below if it is the row's own.
  for (size_t k = 1; k < rows_.size(); ++k) {
    const QString& f = rows_[k].flow;
    if (f != rows_[k - 1].flow && f != own) out << f;
  }
  if (out.front() == own) out.removeFirst();
  return out;
}

int BuilderList::moveToFlow(int i, const QString& flow) {
  if (i < 0 || i >= count()) return i;
  rows_[size_t(i)].flow = flow;
  // Mark the moved row so that it can be found after the sort.
  std::vector<std::pair<BuilderRow, bool>> tagged;
  tagged.reserve(rows_.size());
  for (int k = 0; k < count(); ++k) tagged.emplace_back(rows_[size_t(k)], k == i);
  // Stability keeps the order within a flow: with flows 1, 1, 2, 2, moving row 0 to flow 2 puts it
  // at index 1, ahead of the two rows already there. Whole rows travel, flowTime and vid included,
  // unlike in move().
  std::stable_sort(tagged.begin(), tagged.end(), [](const auto& a, const auto& b) {
    return flowNumber(a.first.flow) < flowNumber(b.first.flow);
  });
  int at = i;
  for (size_t k = 0; k < tagged.size(); ++k) {
    rows_[k] = std::move(tagged[k].first);
    if (tagged[k].second) at = int(k);
  }
  renumber();
  return at;
}

void BuilderList::renumber() {
  for (size_t k = 0; k < rows_.size(); ++k) rows_[k].number = QString::number(k + 1);
}

}  // namespace groups
