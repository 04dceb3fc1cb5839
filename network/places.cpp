/*
 * Keeps the counts of open, waiting and refused connections by address, and from them picks the
 * newcomer to take or refuse and the connection that gives way. A newcomer enters by admit() and
 * leaves by next(), by clear() or when a lighter address pushes it out; opened(), keep() and
 * closed() change the open counts through add(). Strangers' queues are mirrored in the ordered set
 * loads_, whose entries are built from these counts, so a change is wrapped in unload() and
 * reload(), or followed by reloadAll().
 */
#include "network/places.h"

#include <QHostAddress>
#include <climits>

namespace network {
namespace {

// Addresses whose refusals are remembered, at most: past that every count
// is halved and the addresses left at none forgotten, so that a crowd
// from endless addresses costs bounded memory.
constexpr int kStruckMax = 65536;

}  // namespace

QString addressKey(const QHostAddress& a) {
  bool v4 = false;
  const quint32 ip = a.toIPv4Address(&v4);
  // An IPv4-mapped IPv6 peer takes this path too, so it shares its count with the plain IPv4 form.
  if (v4) return QHostAddress(ip).toString();
  if (a.protocol() != QAbstractSocket::IPv6Protocol) return a.toString();
  Q_IPV6ADDR bytes = a.toIPv6Address();
  for (int i = 8; i < 16; ++i) bytes[i] = 0;
  return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

void Places::setBounds(int total, int perAddress, int waitingCap) {
  total_ = total;
  perAddress_ = perAddress;
  waitingCap_ = waitingCap;
  reloadAll();  // first() depends on the limit
}

void Places::know(const QString& key) {
  if (known_.contains(key)) return;
  // Must come before the insert: knowing the address can make it first(), and unload() would then
  // leave its old entry behind.
  unload(key);
  known_.insert(key);
  reload(key);
}

void Places::strike(const QString& key, qint64 now) {
  if (strikes_.size() >= kStruckMax && !strikes_.contains(key)) {
    // Integer halving: a count of 5 becomes 2, a count of 1 becomes 0 and is dropped.
    for (auto it = strikes_.begin(); it != strikes_.end();)
      if ((it->count /= 2) == 0)
        it = strikes_.erase(it);
      else
        ++it;
    reloadAll();
  }
  unload(key);
  Strikes& s = strikes_[key];
  // A new record has crowd false, so its first refusal sets the time fade() measures from.
  if (keepsCount(s, key)) s.last = now;
  s.crowd = s.crowd || open(key) >= perAddress_;
  ++s.count;
  reload(key);
}

void Places::fade(qint64 now) {
  for (auto it = strikes_.begin(); it != strikes_.end();) {
    if (now - it->last < kStrikesFadeMs) {
      ++it;
      continue;
    }
    // The order of those waiting from there changes with it.
    const QString key = it.key();
    // Needs the old count still in strikes_, since the entry is found by its full tuple.
    unload(key);
    it = strikes_.erase(it);
    reload(key);
  }
}

int Places::load(const QString& key) const {
  const auto it = waiting_.constFind(key);
  return unkept(key) + (it == waiting_.cend() ? 0 : int(it->size()));
}

void Places::opened(int index, const QString& key) {
  if (conns_.contains(index)) return;
  conns_.insert(index, {key, false});
  add(key, 1, 0);
}

void Places::closed(int index) {
  const auto it = conns_.constFind(index);
  if (it == conns_.cend()) return;
  const Open o = *it;
  conns_.erase(it);
  add(o.key, -1, o.kept ? -1 : 0);
}

void Places::keep(int index) {
  const auto it = conns_.find(index);
  if (it == conns_.end() || it->kept) return;
  it->kept = true;
  add(it->key, 0, 1);
}

void Places::add(const QString& key, int open, int kept) {
  unload(key);
  open_ += open;
  // Addresses at zero are removed, so the hash holds only those with open connections.
  if ((held_[key] += open) <= 0) held_.remove(key);
  if (kept != 0 && (kept_[key] += kept) <= 0) kept_.remove(key);
  reload(key);
}

void Places::unload(const QString& key) {
  if (waiting_.contains(key) && !first(key)) loads_.erase({load(key), strikes(key), key});
}

void Places::reload(const QString& key) {
  if (waiting_.contains(key) && !first(key)) loads_.insert({load(key), strikes(key), key});
}

void Places::reloadAll() {
  loads_.clear();
  for (auto it = waiting_.cbegin(); it != waiting_.cend(); ++it) reload(it.key());
}

std::optional<Places::Newcomer> Places::admit(int fd, const QString& key, const QString& address) {
  const auto it = waiting_.constFind(key);
  const int here = open(key) + (it == waiting_.cend() ? 0 : int(it->size()));
  // Those waiting count as well: with a limit of 32, 30 open and 2 waiting already make the next
  // one crowd.
  const bool crowd = open_ + waitingCount_ >= total_ || here >= perAddress_;
  const Newcomer n{fd, ++arrivals_, crowd, key, address};
  std::optional<Newcomer> refused;
  if (waitingCount_ >= waitingCap_) {
    // On equal load the newcomer itself is refused; its own address is weighed without it.
    if (loads_.empty() || (!first(key) && std::get<0>(*loads_.rbegin()) <= load(key))) return n;
    const QString heaviest = std::get<2>(*loads_.rbegin());  // a copy: unqueue() changes loads_
    refused = unqueue(heaviest, true);
  }
  unload(key);
  waiting_[key].push_back(n);
  ++waitingCount_;
  reload(key);
  return refused;
}

std::optional<Places::Newcomer> Places::next() {
  if (waiting_.isEmpty()) return std::nullopt;
  auto best = waiting_.end();
  std::tuple<int, int, int, quint64> lead{INT_MAX, 0, 0, 0};
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    const bool workplace = first(it.key());
    // Compared left to right: a stranger with 1 unkept connection and 5 refusals goes before one
    // with 2 and none. Arrival decides between workplaces, whose middle fields are zeroed.
    const std::tuple<int, int, int, quint64> rank{
        workplace ? 0 : 1, workplace ? 0 : unkept(it.key()), workplace ? 0 : strikes(it.key()),
        it->front().seq};
    if (best == waiting_.end() || rank < lead) {
      best = it;
      lead = rank;
    }
  }
  return unqueue(best.key(), false);
}

// The key must have a queue. It may refer into waiting_, as from next(), so it is not used once
// that entry is erased.
Places::Newcomer Places::unqueue(const QString& key, bool newest) {
  unload(key);
  const auto it = waiting_.find(key);
  const Newcomer n = newest ? it->back() : it->front();
  if (newest)
    it->pop_back();
  else
    it->pop_front();
  --waitingCount_;
  if (it->empty())
    waiting_.erase(it);
  else
    reload(key);
  return n;
}

// Arrival order holds within an address, not between them. The descriptors pass to the caller
// still open.
std::vector<Places::Newcomer> Places::clear() {
  std::vector<Newcomer> all;
  for (const auto& q : waiting_) all.insert(all.end(), q.begin(), q.end());
  waiting_.clear();
  loads_.clear();
  waitingCount_ = 0;
  return all;
}

void Places::crowdWaiting() {
  for (auto& q : waiting_)
    for (Newcomer& n : q) n.crowd = true;
}

int Places::victim(const std::vector<Holder>& holders, const QString& key) const {
  const bool fullHere = open(key) >= perAddress_;
  // What each address holds without keeping: its holders here.
  QHash<QString, int> unkept;
  for (const Holder& h : holders) ++unkept[h.key];
  // The addresses that give way first: (places kept by none, refusals).
  std::tuple<int, int> most{-1, -1};
  std::vector<const Holder*> group;
  for (const Holder& h : holders) {
    if (fullHere && h.key != key) continue;
    const std::tuple<int, int> rank{unkept.value(h.key), strikes(h.key)};
    if (rank < most) continue;
    if (most < rank) {
      most = rank;
      group.clear();
    }
    group.push_back(&h);
  }
  if (group.empty()) return -1;
  for (const Holder* h : group)
    if (h->faulty) return h->index;
  // Relies on holders coming in order of arrival: of 6, index 3 is the oldest of the newer three.
  return group.size() == 1 ? group[0]->index : group[group.size() / 2]->index;
}

}  // namespace network
