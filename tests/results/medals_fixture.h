/*
 * Builds one small event in the builder's database for the medal and region tests. Constructing a
 * Cup writes the event from the top down, and the nodes it keeps give tests the keys to look
 * entries up by. Expected counts in the tests are worked out from these entries, so a changed
 * place, city or tick shifts them.
 */
#pragma once

#include "fixture.h"
#include "support/builder.h"

namespace medalstest {

using resultstest::S;

// An event with ties, an entry out of competition, the same athlete first in
// two groups, her namesake from another city, a team with two members, an
// unticked winner and a winner without a city.
struct Cup {
  // Members initialise in declaration order, so each parent must stay declared before the nodes
  // made from it.
  support::Node ev, day, g1, g2, f1, f2;
  support::Node anna1, vera, galya, dina, eva, zhanna, anna2, namesake, team, zoya;
  // Зоя bypasses girl() because that helper would store an empty city, while hers must stay unset.
  explicit Cup(support::Builder& b)
      : ev(b.event(S("Кубок"), {{"EVENT_CITY", S("Омск")},
                                {"EVENT_START", S("12.05.2024")},
                                {"EVENT_END", S("13.05.2024")}})),
        day(ev.day(S("01"))),
        g1(day.group(resultstest::timed("Юниорки"))),
        g2(day.group(resultstest::timed("Многоборье"))),
        f1(g1.flow(S("Поток 1"))),
        f2(g2.flow(S("Поток 1"))),
        anna1(girl(f1, "Анна", "2010", "Омск", "Олимп", "Петрова", 1)),
        vera(girl(f1, "Вера", "2011", "Омск", "Олимп", "Петрова", 3)),
        galya(girl(f1, "Галя", "2010", "Тверь", "Спарта", "Иванова", 2)),
        dina(girl(f1, "Дина", "2010", "Тверь", "Спарта", "Иванова", 2)),
        eva(girl(f1, "Ева", "2010", "Омск", "Олимп", "Петрова", 1001)),
        zhanna(girl(f1, "Жанна", "2010", "Тверь", "Спарта", "Иванова", 1, false)),
        anna2(girl(f2, "Анна", "2010", "Омск", "Олимп", "Петрова", 1)),
        namesake(girl(f2, "Анна", "2010", "Тверь", "Спарта", "Сидорова", 3)),
        team(girl(f2, "Олимп-команда", "", "Омск", "Олимп", "Петрова", 2)),
        zoya(f2.girl(S("Зоя"), 99, {{"GIRL_POS", 1}, {"GIRL_MEDAL", true}})) {
    // Two named members make Омск five athletes: three individual entries plus these.
    team.team({S("Оля"), S("Поля")});
  }
  static support::Node girl(const support::Node& f, const char* name, const char* dob,
                            const char* city, const char* club, const char* coach, int pos,
                            bool medal = true) {
    // Shared by all Cups in the process: the first takes 1 to 9, and later calls continue from
    // there.
    static int n = 0;
    return f.girl(S(name), ++n,
                  {{"GIRL_DOB", S(dob)},
                   {"GIRL_CITY", S(city)},
                   {"GIRL_TEAM", S(club)},
                   {"GIRL_COACH", S(coach)},
                   {"GIRL_POS", pos},
                   {"GIRL_MEDAL", medal}});
  }
};

}  // namespace medalstest
