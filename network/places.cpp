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
}

void Places::know(const QString& key) {
  if (known_.contains(key)) return;
  unload(key);
  known_.insert(key);
}

void Places::strike(const QString& key) {
  if (strikes_.size() >= kStruckMax && !strikes_.contains(key)) {
    loads_.clear();
    for (auto it = strikes_.begin(); it != strikes_.end();)
      if ((it.value() /= 2) == 0)
        it = strikes_.erase(it);
      else
        ++it;
    for (auto it = waiting_.cbegin(); it != waiting_.cend(); ++it) reload(it.key());
  }
  unload(key);
  ++strikes_[key];
  reload(key);
}

int Places::load(const QString& key) const {
  const auto it = waiting_.constFind(key);
  return open(key) + (it == waiting_.cend() ? 0 : int(it->size()));
}

void Places::add(const QString& key, int delta) {
  unload(key);
  open_ += delta;
  if ((held_[key] += delta) <= 0) held_.remove(key);
  reload(key);
}

void Places::unload(const QString& key) {
  if (waiting_.contains(key) && !known(key)) loads_.erase({load(key), strikes(key), key});
}

void Places::reload(const QString& key) {
  if (waiting_.contains(key) && !known(key)) loads_.insert({load(key), strikes(key), key});
}

std::optional<Places::Newcomer> Places::admit(int fd, const QString& key, const QString& address) {
  const int mine = load(key);
  const bool crowd = open_ + waitingCount_ >= total_ || mine >= perAddress_;
  const Newcomer n{fd, ++arrivals_, crowd, key, address};
  std::optional<Newcomer> refused;
  if (waitingCount_ >= waitingCap_) {
    if (loads_.empty() || (!known(key) && std::get<0>(*loads_.rbegin()) <= mine)) return n;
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
  std::tuple<int, int, int, quint64> first{INT_MAX, 0, 0, 0};
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    const int held = open(it.key());
    const bool workplace = known(it.key()) && held < perAddress_;
    const std::tuple<int, int, int, quint64> rank{workplace ? 0 : 1, workplace ? 0 : held,
                                                  workplace ? 0 : strikes(it.key()),
                                                  it->front().seq};
    if (best == waiting_.end() || rank < first) {
      best = it;
      first = rank;
    }
  }
  return unqueue(best.key(), false);
}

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

std::vector<Places::Newcomer> Places::clear() {
  std::vector<Newcomer> all;
  for (const auto& q : waiting_) all.insert(all.end(), q.begin(), q.end());
  waiting_.clear();
  loads_.clear();
  waitingCount_ = 0;
  return all;
}

int Places::victim(const std::vector<Holder>& holders, const QString& key) const {
  const bool fullHere = open(key) >= perAddress_;
  const bool workplace = known(key);
  // The addresses that give way first: (a stranger's, places, strikes).
  std::tuple<bool, int, int> most{false, -1, -1};
  std::vector<const Holder*> group;
  for (const Holder& h : holders) {
    if (fullHere && h.key != key) continue;
    if (!workplace && known(h.key)) continue;
    const std::tuple<bool, int, int> rank{!known(h.key), open(h.key), strikes(h.key)};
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
  return group.size() == 1 ? group[0]->index : group[group.size() / 2]->index;
}

}  // namespace network
