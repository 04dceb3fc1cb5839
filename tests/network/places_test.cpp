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

// Known workplaces first, within their address's limit; then strangers
// from the address holding the fewest connections, then meeting the fewest
// refusals, each in its order of arrival.
TEST(Places, WhoIsTakenNext) {
  Places p;
  p.setBounds(10, 2, 100);
  for (int i = 0; i < 2; ++i) p.opened(a(1));  // a crowd address holding two
  p.opened(a(2));
  p.strike(a(3));
  p.know(a(5));
  p.opened(a(5));
  p.know(a(6));
  p.opened(a(6));
  p.opened(a(6));  // known, but at its limit
  p.admit(1, a(1), a(1));
  p.admit(2, a(2), a(2));
  p.admit(3, a(3), a(3));
  p.admit(4, a(4), a(4));
  p.admit(5, a(5), a(5));
  p.admit(6, a(6), a(6));
  p.admit(7, a(5), a(5));
  // a(5) known: 5, 7; then none held and no refusal: 4; none held, struck
  // once: 3; one held: 2; two held: 1 and a(6) at its limit (older first).
  EXPECT_EQ(takenOrder(p), (std::vector<int>{5, 7, 4, 3, 2, 1, 6}));
}

// A full queue: a newcomer from an address holding fewer than the heaviest
// waiting stranger's takes the place of that one's newest (the most struck
// of equals); from one holding as many, it is refused. A known workplace's
// takes any stranger's place.
TEST(Places, AFullQueue) {
  Places p;
  p.setBounds(10, 32, 3);
  p.admit(1, a(1), a(1));
  p.admit(2, a(2), a(2));
  p.admit(3, a(3), a(3));
  p.strike(a(2));
  // Every waiting address holds one: a newcomer holding none is not refused.
  auto out = p.admit(4, a(4), a(4));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 2);
  // Holding one itself, as many as the heaviest: refused.
  out = p.admit(5, a(4), a(4));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 5);
  p.know(a(9));
  for (int i = 0; i < 3; ++i) p.opened(a(9));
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

// Who gives way: never a known workplace to a stranger; the address
// holding the most places first, of equals the most refused; there the
// faulty first, else the oldest of the newer half.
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
  // A stranger: the known address's three are not its to take; of the
  // others a(3) holds the most, and of its two the newer gives way.
  EXPECT_EQ(p.victim(h, a(5)), 6);
  // A known workplace: a stranger's first, though a(1) holds more.
  EXPECT_EQ(p.victim(h, a(1)), 6);
  // Equal places: the more refused address.
  p.strike(a(2));
  h.erase(h.begin() + 4, h.begin() + 6);
  p.closed(a(3));
  p.closed(a(3));
  EXPECT_EQ(p.victim(h, a(5)), 4);
  // There, the faulty first.
  h.push_back(hold(8, 2, true));
  EXPECT_EQ(p.victim(h, a(5)), 8);
  // Over its own address's limit, only one from there, the oldest of the
  // newer half.
  h.push_back(hold(9, 1));
  EXPECT_EQ(p.victim(h, a(1)), 3);
  // Only known workplaces left: a stranger finds no place.
  h = {h[0], h[1], h[2], h.back()};
  EXPECT_EQ(p.victim(h, a(5)), -1);
}
