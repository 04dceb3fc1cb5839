#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

class QHostAddress;

// The judges' server's places: how many connections each address holds and
// may hold, the newcomers waiting to be taken, which of them is taken next,
// which connection gives way to a newcomer over a limit, and the addresses
// the server knows as workplaces. Plain data: the server does the sockets.
namespace network {

// What every per-address rule counts by: an IPv4 peer by its address, an
// IPv6 one by its /64 (one computer takes as many addresses there as it
// likes).
QString addressKey(const QHostAddress& a);

class Places {
 public:
  struct Newcomer {
    int fd = -1;
    quint64 seq = 0;     // in order of arrival
    bool crowd = false;  // came while a limit was reached
    QString key;         // its address as the rules count it
    QString address;     // as people write it
  };
  // A connection that may give way (one that keeps its place is none).
  struct Holder {
    int index = 0;  // connections in order of arrival
    QString key;
    bool faulty = false;  // sent what no workplace sends
  };

  void setBounds(int total, int perAddress, int waitingCap);
  int total() const { return total_; }
  int perAddress() const { return perAddress_; }
  int waitingCap() const { return waitingCap_; }

  // An address the server took a mark from, or whose chief the secretary
  // allowed: a workplace for the rest of the run, whose newcomers are taken
  // first while it holds no more connections that keep no place than ones
  // that keep one (see first()).
  void know(const QString& key);
  bool known(const QString& key) const { return known_.contains(key); }
  // Refusals and closings an address met, as one count, at `now` (the
  // server's clock). A count fades: kStrikesFadeMs after the last of them
  // that kept it (see keepsCount()), fade() forgets it, whatever the
  // address then holds, has waiting or tries. So a crowd that has gone
  // leaves its address (a router's judges, a hall's network) as any other
  // 10 s later, though a judge there tries one connection after another
  // meanwhile and is refused each time; and a peer that comes back over
  // and over keeps its count for as long as it does.
  void strike(const QString& key, qint64 now);
  int strikes(const QString& key) const {
    const auto it = strikes_.constFind(key);
    return it == strikes_.cend() ? 0 : it->count;
  }
  void fade(qint64 now);
  static constexpr qint64 kStrikesFadeMs = 10000;

  int open() const { return open_; }
  int open(const QString& key) const { return held_.value(key); }
  // Connection `index` from `key` opened, and closed. Which of them keeps
  // its place is recorded here only, and every count follows from it.
  void opened(int index, const QString& key);
  void closed(int index);
  // Connection `index`, while open, keeps its place from now on by what it
  // did itself: a judge's mark of its own taken, the chief's rights allowed
  // it. Nothing once it is closed.
  void keep(int index);
  bool keeps(int index) const {
    const auto it = conns_.constFind(index);
    return it != conns_.cend() && it->kept;
  }
  // Its connections that keep no place: what every rule weighs it by.
  int unkept(const QString& key) const { return open(key) - kept_.value(key); }
  // Its newcomers are a workplace's, taken first: a known address within
  // its limit, holding no more connections that keep no place than ones
  // that keep one (a judge that marked and comes back, or the next judge
  // behind the same router). One whose other connections are a crowd's
  // waits as a stranger's.
  bool first(const QString& key) const {
    return known(key) && open(key) < perAddress_ && unkept(key) <= kept_.value(key);
  }
  // A newcomer from there is over a limit: it takes a place only by making
  // room.
  bool crowded(const QString& key) const { return open_ >= total_ || open(key) >= perAddress_; }

  int waiting() const { return waitingCount_; }
  // A newcomer into the queue. When it is full, the newest waiting of the
  // stranger address weighing the most gives way to it, when that weighs
  // more than its own (for a workplace's: any stranger's). Returns the one
  // refused: it, the one that gave way, or none.
  std::optional<Newcomer> admit(int fd, const QString& key, const QString& address);
  // The next to take: a workplace's (see first()), the one waiting
  // longest; else the stranger's from the address holding the fewest
  // connections that keep no place, then meeting the fewest refusals, the
  // one waiting longest of those.
  std::optional<Newcomer> next();
  // Every newcomer waiting, out of the queue.
  std::vector<Newcomer> clear();
  // Every newcomer waiting is the crowd's from now on (it came before the
  // crowd was said, and is taken while it lasts).
  void crowdWaiting();

  // Which of `holders` (connections that keep no place) gives way to a
  // newcomer from `key`, or -1. Over its address's limit only one from
  // there. Then the address with the most of them (a judge at a computer
  // of its own goes last, a known address's other connections count as
  // anyone's), meeting the most refusals; of those the faulty first, the longest
  // connected, else the oldest of the newer half, so that a newcomer has
  // the time of half of them turning over to send its mark.
  int victim(const std::vector<Holder>& holders, const QString& key) const;

 private:
  int load(const QString& key) const;
  void add(const QString& key, int open, int kept);
  void unload(const QString& key);
  void reload(const QString& key);
  void reloadAll();
  Newcomer unqueue(const QString& key, bool newest);

  int total_ = 256, perAddress_ = 32, waitingCap_ = 1024;
  QSet<QString> known_;
  struct Strikes {
    int count = 0;
    qint64 last = 0;     // the last of them that kept the count
    bool crowd = false;  // one of them met its address at its own limit
  };
  // Whether a refusal of `key` keeps its count from fading: one that meets
  // its address at its own limit (a crowd from there), or any while no
  // refusal of the count did (a peer coming back over and over: a dripper
  // never ties with a judge that was refused nothing). A crowd's count is
  // kept by the crowd only, so its address's own tries let it fade.
  bool keepsCount(const Strikes& s, const QString& key) const {
    return open(key) >= perAddress_ || !s.crowd;
  }
  QHash<QString, Strikes> strikes_;
  struct Open {
    QString key;
    bool kept = false;
  };
  QHash<int, Open> conns_;    // every connection open, by index
  QHash<QString, int> held_;  // connections open from each address
  QHash<QString, int> kept_;  // of those, the ones that keep their place (from conns_)
  int open_ = 0;
  QHash<QString, std::deque<Newcomer>> waiting_;
  int waitingCount_ = 0;
  quint64 arrivals_ = 0;
  // (unkept + waiting, strikes, address) of every address with newcomers
  // waiting that are not first(); every change to its counts is made
  // between unload() and reload().
  std::set<std::tuple<int, int, QString>> loads_;
};

}  // namespace network
