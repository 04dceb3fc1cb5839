#include <gtest/gtest.h>

#include <QHostAddress>

#include "network/places.h"

// The places' rules over plain data: who waits, who is taken next, who
// gives way. Descriptors are plain numbers here.
using network::Places;

namespace {

QString a(int n) { return QStringLiteral("10.0.0.%1").arg(n); }

// The descriptors of those waiting, in the order they are taken.
std::vector<int> takenOrder(Places& p) {
  std::vector<int> order;
  while (const auto n = p.next()) order.push_back(n->fd);
  return order;
}

}  // namespace

TEST(Places, AddressKeys) {
  const auto key = [](const char* text) { return network::addressKey(QHostAddress(text)); };
  EXPECT_EQ(key("192.168.1.7"), QStringLiteral("192.168.1.7"));
  EXPECT_EQ(key("::ffff:192.168.1.7"), QStringLiteral("192.168.1.7"));
  // One computer's IPv6 addresses share its /64; another network's do not.
  EXPECT_EQ(key("2001:db8:1:2::5"), QStringLiteral("2001:db8:1:2::/64"));
  EXPECT_EQ(key("2001:db8:1:2:a:b:c:d"), key("2001:db8:1:2::5"));
  EXPECT_NE(key("2001:db8:1:3::5"), key("2001:db8:1:2::5"));
}

// A workplace's newcomers first: a known address within its limit whose
// connections that keep no place are no more than those that keep one.
// Then strangers (a known address holding more that keep none among them)
// from the address holding the fewest that keep none, then meeting the
// fewest refusals (those of an address that met none for a while forgotten),
// each in its order of arrival.
TEST(Places, WhoIsTakenNext) {
  Places p;
  p.setBounds(10, 4, 100);
  for (int i = 0; i < 2; ++i) p.opened(a(1));  // a crowd address holding two
  p.opened(a(2));
  for (int i = 0; i < 1000; ++i) p.strike(a(3), 0);  // a crowd long gone
  p.know(a(5));
  p.opened(a(5));
  p.keeping(a(5));               // a judge's mark taken there
  for (int i = 0; i < 4; ++i) {  // known, every place kept, at its limit
    p.know(a(6));
    p.opened(a(6));
    p.keeping(a(6));
  }
  p.know(a(7));
  for (int i = 0; i < 3; ++i) p.opened(a(7));
  p.keeping(a(7));                         // one mark, two idle beside it
  p.strike(a(8), Places::kStrikesFadeMs);  // refused once since
  p.strike(a(4), Places::kStrikesFadeMs - 1);
  for (int i = 0; i < 5; ++i) p.strike(a(1), 0);  // holds connections: still there
  p.fade(Places::kStrikesFadeMs);                 // a(8) and a(4) met theirs lately
  p.know(a(9));                                   // its judge marked and went
  p.admit(1, a(1), a(1));
  p.admit(2, a(2), a(2));
  p.admit(3, a(3), a(3));
  p.admit(4, a(4), a(4));
  p.admit(5, a(5), a(5));
  p.admit(6, a(6), a(6));
  p.admit(7, a(5), a(5));
  p.admit(8, a(7), a(7));
  p.admit(9, a(8), a(8));
  p.admit(10, a(9), a(9));
  // Workplaces: 5, 7 (a(5)), 10 (a(9)). Then none unkept: 3 (its refusals
  // forgotten) and 6 none, 4 and 9 refused once; one unkept: 2; two: 8,
  // then 1 refused 5 times.
  EXPECT_EQ(takenOrder(p), (std::vector<int>{5, 7, 10, 3, 6, 4, 9, 2, 8, 1}));
}

// A full queue: a newcomer from an address holding fewer than the heaviest
// waiting stranger's takes the place of that one's newest (the one refused
// last of equals); from one holding as many, it is refused. A workplace's
// takes any stranger's place.
TEST(Places, AFullQueue) {
  Places p;
  p.setBounds(10, 32, 3);
  p.admit(1, a(1), a(1));
  p.admit(2, a(2), a(2));
  p.admit(3, a(3), a(3));
  p.strike(a(2), 0);
  // Every waiting address holds one: a newcomer holding none is not refused.
  auto out = p.admit(4, a(4), a(4));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 2);
  // Holding one itself, as many as the heaviest: refused.
  out = p.admit(5, a(4), a(4));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 5);
  // A known address whose three connections keep none is a stranger's.
  p.know(a(9));
  for (int i = 0; i < 3; ++i) p.opened(a(9));
  out = p.admit(6, a(9), a(9));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 6);
  // Once they keep theirs, its newcomer is a workplace's.
  for (int i = 0; i < 3; ++i) p.keeping(a(9));
  out = p.admit(6, a(9), a(9));
  ASSERT_TRUE(out);
  EXPECT_NE(out->fd, 6);
  EXPECT_EQ(p.waiting(), 3);
  // Only known workplaces waiting: a stranger's newcomer is refused.
  p.clear();
  p.admit(7, a(9), a(9));
  p.admit(8, a(9), a(9));
  p.admit(9, a(9), a(9));
  out = p.admit(10, a(1), a(1));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 10);
}

// Who gives way, of the connections that keep no place: the address with
// the most of them first (a known address's count as anyone's), of equals
// the one meeting the most refusals; there the faulty first, else the
// oldest of the newer half.
TEST(Places, WhoGivesWay) {
  Places p;
  p.setBounds(8, 4, 100);
  const auto hold = [&](int index, int address, bool faulty = false) {
    p.opened(a(address));
    return Places::Holder{index, a(address), faulty};
  };
  p.know(a(1));
  std::vector<Places::Holder> h = {hold(1, 1), hold(2, 1), hold(3, 1), hold(4, 2),
                                   hold(5, 3), hold(6, 3), hold(7, 4)};
  // A known address's three that keep none: the most, for a stranger and
  // for a workplace alike.
  EXPECT_EQ(p.victim(h, a(5)), 2);
  EXPECT_EQ(p.victim(h, a(1)), 2);
  // Two of them keep theirs (a mark each): a(3) holds the most left.
  h.erase(h.begin(), h.begin() + 2);
  EXPECT_EQ(p.victim(h, a(5)), 6);
  // Equal places: the one refused more; an address holding connections
  // keeps its count however long ago.
  h.erase(h.begin() + 2, h.begin() + 4);
  p.closed(a(3));
  p.closed(a(3));
  for (int i = 0; i < 100; ++i) p.strike(a(4), 0);
  p.strike(a(2), Places::kStrikesFadeMs);
  p.fade(2 * Places::kStrikesFadeMs);
  EXPECT_EQ(p.victim(h, a(5)), 7);
  // There, the faulty first.
  h.push_back(hold(8, 2, true));
  EXPECT_EQ(p.victim(h, a(5)), 8);
  // Over its own address's limit (1, 2, 3 and 9 open), only one from there,
  // the oldest of the newer half.
  h.push_back(hold(9, 1));
  h.push_back(hold(10, 1));
  EXPECT_EQ(p.victim(h, a(1)), 9);
  // Every place kept: no place to take.
  EXPECT_EQ(p.victim({}, a(5)), -1);
}
