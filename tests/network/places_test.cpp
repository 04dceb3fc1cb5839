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
// fewest refusals (those of an address that met none for a while forgotten,
// whatever it holds), each in its order of arrival.
TEST(Places, WhoIsTakenNext) {
  Places p;
  p.setBounds(10, 4, 100);
  int index = 0;
  const auto open = [&](int address, bool kept = false) {
    p.opened(++index, a(address));
    if (kept) p.keep(index);
  };
  for (int i = 0; i < 2; ++i) open(1);  // a crowd address holding two
  open(2);
  for (int i = 0; i < 1000; ++i) p.strike(a(3), 0);  // a crowd long gone
  open(10);
  for (int i = 0; i < 1000; ++i) p.strike(a(10), 0);  // gone too, but for one place
  p.know(a(5));
  open(5, true);                 // a judge's mark taken there
  for (int i = 0; i < 4; ++i) {  // known, every place kept, at its limit
    p.know(a(6));
    open(6, true);
  }
  p.know(a(7));
  open(7, true);  // one mark, two idle beside it
  open(7);
  open(7);
  p.strike(a(8), Places::kStrikesFadeMs);  // refused once since
  p.strike(a(4), Places::kStrikesFadeMs - 1);
  for (int i = 0; i < 5; ++i) p.strike(a(1), Places::kStrikesFadeMs / 2);
  p.fade(Places::kStrikesFadeMs);  // a(8), a(4) and a(1) met theirs lately
  EXPECT_EQ(p.strikes(a(10)), 0);
  p.know(a(9));  // its judge marked and went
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
  p.admit(11, a(10), a(10));
  // Workplaces: 5, 7 (a(5)), 10 (a(9)). Then none unkept: 3 (its refusals
  // forgotten) and 6 none, 4 and 9 refused once; one unkept: 2 and 11
  // (forgotten, though it holds a place); two: 8, then 1 refused 5 times.
  EXPECT_EQ(takenOrder(p), (std::vector<int>{5, 7, 10, 3, 6, 4, 9, 2, 11, 8, 1}));
}

// Refusals fade 10 s after the last that met their address at its own
// limit, whatever it then holds, has waiting or tries one connection at a
// time: a judge at a crowd's address, refused each time it tries, or a
// device behind a router beside two judges, leave it as any other's once
// the crowd has gone 10 s. A peer coming back over and over keeps a count
// of its own for as long as it does.
TEST(Places, RefusalsFadeWhateverTheAddressThenHolds) {
  constexpr qint64 kFade = Places::kStrikesFadeMs;
  Places p;
  p.setBounds(100, 32, 100);
  const QString crowd = a(1), router = a(2), alone = a(3);
  // Two crowds at their limits, refused and closed for 5 s; then gone but
  // for two judges behind the router.
  for (int i = 1; i <= 32; ++i) {
    p.opened(i, crowd);
    p.opened(100 + i, router);
  }
  for (qint64 t = 0; t <= 5000; t += 100) {
    p.strike(crowd, t);
    p.strike(router, t);
  }
  for (int i = 1; i <= 32; ++i) p.closed(i);
  for (int i = 103; i <= 132; ++i) p.closed(i);
  // The crowd's judge refused every 100 ms from 6 s on, then waiting, then
  // holding a place and given way to; a device behind the router every 2 s.
  for (qint64 t = 6000; t < 5000 + kFade; t += 100) p.strike(crowd, t);
  for (qint64 t = 6000; t < 5000 + kFade; t += 2000) p.strike(router, t);
  p.admit(200, crowd, crowd);
  p.opened(33, crowd);
  p.strike(crowd, 5000 + kFade - 1);
  p.fade(5000 + kFade - 1);
  EXPECT_EQ(p.strikes(crowd), 51 + 90 + 1);
  EXPECT_EQ(p.strikes(router), 51 + 5);
  p.fade(5000 + kFade);
  EXPECT_EQ(p.strikes(crowd), 0);
  EXPECT_EQ(p.strikes(router), 0);
  // Its waiting newcomer is weighed by the count it has now: before one
  // refused once since.
  p.closed(33);
  p.admit(201, alone, alone);
  p.strike(alone, 5000 + kFade);
  EXPECT_EQ(p.next()->fd, 200);

  // One peer back every 3 s: each refusal keeps its count.
  for (qint64 t = 20000; t <= 50000; t += 3000) p.strike(alone, t);
  p.fade(50000 + kFade - 1);
  EXPECT_EQ(p.strikes(alone), 12);
  p.fade(50000 + kFade);
  EXPECT_EQ(p.strikes(alone), 0);
  // Every 100 ms: each keeps it, however many.
  for (int i = 0; i < 100; ++i) p.strike(alone, 70000 + 100 * i);
  p.fade(79900 + kFade - 1);
  EXPECT_EQ(p.strikes(alone), 100);
  p.fade(79900 + kFade);
  EXPECT_EQ(p.strikes(alone), 0);
}

// Which connection keeps its place is recorded once: one that keeps its
// place only while it is open, a mark read after it closed keeps none, and
// the address's counts follow.
TEST(Places, AKeptPlaceGoesWithItsConnection) {
  Places p;
  p.setBounds(100, 32, 100);
  const QString k = a(1);
  p.know(k);
  for (int i = 1; i <= 5; ++i) {
    p.opened(i, k);
    p.closed(i);
    p.keep(i);  // its mark read as it was tidied up
  }
  for (int i = 6; i <= 8; ++i) p.opened(i, k);
  EXPECT_EQ(p.unkept(k), 3);
  EXPECT_FALSE(p.first(k));
  p.keep(6);
  p.keep(6);
  EXPECT_TRUE(p.keeps(6));
  EXPECT_EQ(p.unkept(k), 2);
  EXPECT_FALSE(p.first(k));
  p.keep(7);
  EXPECT_TRUE(p.first(k));
  p.closed(6);
  p.closed(6);
  EXPECT_FALSE(p.keeps(6));
  EXPECT_EQ(p.open(k), 2);
  EXPECT_EQ(p.unkept(k), 1);
  EXPECT_TRUE(p.first(k));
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
  for (int i = 0; i < 3; ++i) p.opened(i, a(9));
  out = p.admit(6, a(9), a(9));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->fd, 6);
  // Once they keep theirs, its newcomer is a workplace's.
  for (int i = 0; i < 3; ++i) p.keep(i);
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
    p.opened(index, a(address));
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
  // Equal places: the one refused more lately.
  h.erase(h.begin() + 2, h.begin() + 4);
  p.closed(5);
  p.closed(6);
  for (int i = 0; i < 100; ++i) p.strike(a(4), Places::kStrikesFadeMs + 1);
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

// A peer refused over and over below its address's limit (a dripper)
// keeps its count for as long as it comes back: it never ties with a
// computer refused nothing, in the queue nor among those that give way,
// and is as any other 10 s after its last refusal.
TEST(Places, ADripperKeepsItsCountWhileItDrips) {
  constexpr qint64 kFade = Places::kStrikesFadeMs;
  Places p;
  p.setBounds(4, 32, 100);
  const QString dripper = a(1), judge = a(2);
  // Refused every 200 ms for 16.4 s, each second's check between.
  for (qint64 t = 0; t < 6400 + kFade; t += 200) {
    if (t % 1000 == 0) p.fade(t);
    p.strike(dripper, t);
  }
  p.fade(6400 + kFade);
  EXPECT_EQ(p.strikes(dripper), 82);
  // Its newcomer waiting longer, the judge's is taken first.
  p.admit(1, dripper, dripper);
  p.admit(2, judge, judge);
  EXPECT_EQ(takenOrder(p), (std::vector<int>{2, 1}));
  // Holding one each, the dripper's gives way, though it came first.
  p.opened(10, dripper);
  p.opened(11, judge);
  const std::vector<Places::Holder> h = {{10, dripper, false}, {11, judge, false}};
  EXPECT_EQ(p.victim(h, a(9)), 10);
  // Refused nothing for 10 s after its last (at 16.2 s): as any other.
  p.fade(16200 + kFade - 1);
  EXPECT_EQ(p.strikes(dripper), 82);
  p.fade(16200 + kFade);
  EXPECT_EQ(p.strikes(dripper), 0);
}
