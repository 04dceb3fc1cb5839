#include <gtest/gtest.h>

#include "exchange/progress.h"
#include "exchange/stopwatch.h"

using exchange::cTimer;

// A stopwatch on a clock the test moves by hand (nanoseconds).
TEST(Stopwatch, StretchesAddUpAsTheyShould) {
  qint64 now = 0;
  auto ms = [&](double v) { now += qint64(v * 1e6); };
  cTimer t([&] { return now; });
  EXPECT_EQ(t.GetTime(), 0);
  EXPECT_TRUE(t.isFreezed());

  t.Start();
  ms(1500);
  t.Freeze();
  t.Freeze();  // a second freeze adds nothing
  ms(1000);
  EXPECT_DOUBLE_EQ(t.GetTime(), 1.5);
  t.Start();
  ms(250);
  t.Freeze();
  EXPECT_DOUBLE_EQ(t.GetTime(), 1.75);  // both stretches, not since the first start

  t.Reset();
  t.Start();
  ms(100);
  t.Start();
  ms(300);  // a second start drops the first stretch
  EXPECT_DOUBLE_EQ(t.GetTime(), 0.3);
  EXPECT_FALSE(t.isFreezed());
  t.Reset();  // reset while running: the time since the last start
  ms(200);
  EXPECT_DOUBLE_EQ(t.GetTime(), 0.5);
  t.Freeze();
  t.Reset();
  t.Start();
  now += 123456789;
  t.Freeze();  // four decimals
  EXPECT_DOUBLE_EQ(t.GetTime(), 0.1235);
}

TEST(Stopwatch, NoClockReadsZero) {
  cTimer t(cTimer::Clock{});
  t.Start();
  t.Freeze();
  EXPECT_EQ(t.GetTime(), 0);
}

TEST(ProgressLabels, RemainingTimeAndPercent) {
  struct Row {
    qint64 done, total;
    double seconds;
    const char* percent;
    const char* remaining;
  };
  const Row rows[] = {
      // 59.5 s rounds to 60: one minute.
      {0, 119, 0.5, "0%", "Оставшееся время: 1 мин. 0 сек."},
      // 60.5 s rounds to 60 as well (halves to even).
      {0, 121, 0.5, "0%", "Оставшееся время: 1 мин. 0 сек."},
      {39, 100, 1.0, "39%", "Оставшееся время: 1 мин. 1 сек."},
      {1, 8, 0.5, "12%", "Оставшееся время: 0 мин. 4 сек."},  // 12.5 % to 12
      {0, 0, 0.0, "100%", "Оставшееся время: 0 мин. 0 сек."},
      {5000, 100000, 1.0, "5%", "Оставшееся время: 1583 мин. 20 сек."},
  };
  for (const Row& r : rows) {
    const auto l = exchange::MakeLabels(r.done, r.total, r.seconds);
    EXPECT_EQ(l.percent, QString::fromUtf8(r.percent)) << r.done << "/" << r.total;
    EXPECT_EQ(l.remaining, QString::fromUtf8(r.remaining)) << r.done << "/" << r.total;
  }
}

TEST(CleanFileName, MakesAUsableName) {
  const std::pair<const char*, const char*> rows[] = {
      {"Кубок: весна", "Кубок  весна"},
      {"a/b\\c\"d|e*f?g>h<i[j]k", "a b c d e f g h i j k"},
      {"Первенство города...", "Первенство города"},
      {"Строка\r\nвторая", "Строкавторая"},
      {" пробелы ", " пробелы "},
      {"", ""},
  };
  for (const auto& [in, out] : rows)
    EXPECT_EQ(exchange::CleanFileName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}
