/*
 * Feeds event sequences to BeepRule and compares the answer to each event with a table, then
 * checks how playing times are written as text. A rule remembers earlier events, so the order
 * within a row matters and each row starts with a fresh rule.
 */
#include <gtest/gtest.h>

#include "media/beep.h"
#include "media/device.h"

using media::BeepRule;
using E = BeepRule::Event;

// Which starts sound the signal, the switch ticked throughout.
TEST(BeepRule, OnceAtEachStartOfPlayback) {
  struct Row {
    const char* name;
    std::vector<E> events;
    std::vector<bool> beeps;  // one per event
  };
  const Row rows[] = {
      {"start", {E::Load, E::Playing}, {false, true}},
      {"pause and resume",
       {E::Load, E::Playing, E::Paused, E::Playing},
       {false, true, false, false}},
      {"stop and start", {E::Playing, E::Stopped, E::Playing}, {true, false, true}},
      {"a new file", {E::Playing, E::NewFile, E::Playing}, {true, false, true}},
      {"activation while paused",
       {E::Playing, E::Paused, E::ActivatedIdle, E::Playing},
       {true, false, false, true}},
  };
  for (const Row& r : rows) {
    BeepRule rule;
    for (size_t i = 0; i < r.events.size(); ++i)
      EXPECT_EQ(rule.on(r.events[i], true), r.beeps[i]) << r.name << " event " << i;
  }
  // Switched off: never, and the next start with it on still sounds it.
  BeepRule off;
  EXPECT_FALSE(off.on(E::Playing, false));
  EXPECT_TRUE(off.on(E::Playing, true));
}

TEST(BeepRule, DurationTexts) {
  EXPECT_EQ(media::durationText(0), QStringLiteral("00:00"));
  // Milliseconds are rounded, not cut: 1999 gives 2 seconds.
  EXPECT_EQ(media::durationText(1999), QStringLiteral("00:02"));
  EXPECT_EQ(media::durationText(65000), QStringLiteral("01:05"));
  EXPECT_EQ(media::durationText(3723000), QStringLiteral("1:02:03"));
}
