/*
 * Pins down which apparatus set a discipline gets, what the sets contain and when a switch has to
 * replace the one on display. The sport with its duet and trio flags leads to a kind or to none,
 * and the kind leads to a set. For a switch, setChange weighs the wanted kind against the row name
 * now shown.
 */
#include <gtest/gtest.h>

#include "scoring/apparatus.h"

using core::Discipline;
using core::Sport;
using scoring::ApparatusKind;

namespace {
Discipline of(Sport s, bool duet = false, bool trio = false) {
  Discipline d;
  d.sport = s;
  d.DUET = duet;
  d.TRIO = trio;
  return d;
}
}  // namespace

TEST(ApparatusSets, KindOfGroup) {
  struct Case {
    Discipline d;
    std::optional<ApparatusKind> want;
  } cases[] = {
      {of(Sport::Rhythmic), ApparatusKind::Women},
      {of(Sport::ART), ApparatusKind::Women},  // the rhythmic rows are unused, but women's
      {of(Sport::KAT), ApparatusKind::Women},
      {of(Sport::MAN), ApparatusKind::Men},
      {of(Sport::MAN, true), ApparatusKind::Men},  // men's wins over duets
      {of(Sport::Rhythmic, true), ApparatusKind::Duet},
      {of(Sport::Rhythmic, false, true), ApparatusKind::Trio},
      {of(Sport::OFP), std::nullopt},
      {of(Sport::EST), std::nullopt},
      {of(Sport::AER), std::nullopt},
  };
  // A wanted nullopt means that the sport has no apparatus set. The sport's number is printed
  // because the cases have no names.
  for (const auto& c : cases) EXPECT_EQ(scoring::setFor(c.d), c.want) << int(c.d.sport);
}

TEST(ApparatusSets, ContentsPerKind) {
  const auto& w = scoring::apparatusSet(ApparatusKind::Women);
  ASSERT_EQ(w.chooser.size(), 8u);
  EXPECT_EQ(w.chooser[7].text, QStringLiteral("Выбор"));
  // One position carries two texts, the name for its row and another for the popup.
  EXPECT_EQ(w.positions[6].rowName, QStringLiteral("3+2 групповые"));
  EXPECT_EQ(w.positions[6].popup, QStringLiteral("3+2 (для групповых)"));
  EXPECT_EQ(w.smallCount, 8);

  const auto& m = scoring::apparatusSet(ApparatusKind::Men);
  EXPECT_EQ(m.positions[3].rowName, QStringLiteral("Гимнастическая палка"));
  EXPECT_EQ(m.positions[5].musicColumn, QStringLiteral("Музыка (1+1) об"));
  EXPECT_EQ(m.chooser[0].image, 10);
  EXPECT_EQ(m.rowBank, 14);

  for (auto k : {ApparatusKind::Duet, ApparatusKind::Trio}) {
    const auto& t = scoring::apparatusSet(k);
    ASSERT_EQ(t.chooser.size(), 3u);
    EXPECT_EQ(t.positions[1].rowName, QStringLiteral("1 тип предметов"));
    for (int p = 3; p <= 7; ++p) EXPECT_FALSE(t.positions[size_t(p)].popupVisible) << p;
    // Stops at 6, unlike the loop above: position 7 is hidden in the popup, but nothing is
    // required here of its enabled flag.
    for (int p = 3; p <= 6; ++p) EXPECT_FALSE(t.positions[size_t(p)].enabled) << p;
  }
  EXPECT_EQ(scoring::apparatusSet(ApparatusKind::Duet).chooser[0].text,
            QStringLiteral("1 Без предмета"));
  EXPECT_EQ(scoring::apparatusSet(ApparatusKind::Trio).chooser[0].key, QStringLiteral("B"));
}

// The set already shown is recognised by the third row's name.
TEST(ApparatusSets, SwitchKeepsASetAlreadyShown) {
  // Обруч is the third name of the women's set, so apply stays empty and the rows are left alone.
  // Кольца belongs to the men's set and makes the same discipline ask for the women's.
  auto women = scoring::setChange(of(Sport::Rhythmic), QStringLiteral("Обруч"));
  EXPECT_FALSE(women.apply);
  EXPECT_FALSE(women.menHeadersOnly);
  EXPECT_EQ(scoring::setChange(of(Sport::Rhythmic), QStringLiteral("Кольца")).apply,
            ApparatusKind::Women);
  auto men = scoring::setChange(of(Sport::MAN), QStringLiteral("Кольца"));
  EXPECT_FALSE(men.apply);
  // The men's rows stay, yet their headers are still asked for, which does not happen for women.
  EXPECT_TRUE(men.menHeadersOnly);
  // Duets and trios are rebuilt every time.
  EXPECT_EQ(scoring::setChange(of(Sport::Rhythmic, true), QStringLiteral("2 типа предметов")).apply,
            ApparatusKind::Duet);
}
