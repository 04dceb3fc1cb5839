#pragma once

#include <QHash>
#include <QSet>
#include <QString>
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
  // allowed: a workplace, first in everything for the rest of the run.
  void know(const QString& key);
  bool known(const QString& key) const { return known_.contains(key); }
  // Refusals and closings an address met in this run, as one count.
  void strike(const QString& key);
  int strikes(const QString& key) const { return strikes_.value(key); }

  int open() const { return open_; }
  int open(const QString& key) const { return held_.value(key); }
  void opened(const QString& key) { add(key, 1); }
  void closed(const QString& key) { add(key, -1); }
  // A newcomer from there is over a limit: it takes a place only by making
  // room.
  bool crowded(const QString& key) const { return open_ >= total_ || open(key) >= perAddress_; }

  int waiting() const { return waitingCount_; }
  // A newcomer into the queue. When it is full, the newest waiting of the
  // stranger address holding the most gives way to it, when that holds
  // more than its own (for a known workplace: any stranger's). Returns the
  // one refused: it, the one that gave way, or none.
  std::optional<Newcomer> admit(int fd, const QString& key, const QString& address);
  // The next to take: a known workplace's within its address's limit, the
  // one waiting longest; else the stranger's from the address holding the
  // fewest connections, then meeting the fewest refusals, the one waiting
  // longest of those.
  std::optional<Newcomer> next();
  // Every newcomer waiting, out of the queue.
  std::vector<Newcomer> clear();

  // Which of `holders` gives way to a newcomer from `key`, or -1. Over its
  // address's limit only one from there; a known workplace's never to a
  // stranger's, and for a known workplace a stranger's first. Then the
  // address holding the most places (a judge at a computer of its own goes
  // last), meeting the most refusals; of those the faulty first, the
  // longest connected, else the oldest of the newer half, so that a
  // newcomer has the time of half of them turning over to send its mark.
  int victim(const std::vector<Holder>& holders, const QString& key) const;

 private:
  int load(const QString& key) const;
  void add(const QString& key, int delta);
  void unload(const QString& key);
  void reload(const QString& key);
  Newcomer unqueue(const QString& key, bool newest);

  int total_ = 256, perAddress_ = 32, waitingCap_ = 1024;
  QSet<QString> known_;
  QHash<QString, int> strikes_;
  QHash<QString, int> held_;  // connections open from each address
  int open_ = 0;
  QHash<QString, std::deque<Newcomer>> waiting_;
  int waitingCount_ = 0;
  quint64 arrivals_ = 0;
  // (open + waiting, strikes, address) of every stranger address with
  // newcomers waiting; every change to its counts is made between unload()
  // and reload().
  std::set<std::tuple<int, int, QString>> loads_;
};

}  // namespace network
