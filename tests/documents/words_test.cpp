// Words of a document's text put into the document language: found only
// where they stand on their own, and the rules applied in their order.
#include <gtest/gtest.h>

#include "documents/texts/words.h"

using namespace documents;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

TEST(DocumentWords, AWordIsReplacedOnlyWhereItStandsOnItsOwn) {
  struct Case {
    const char *text, *from, *to, *expected;
  };
  const Case cases[] = {
      {"1 вид", "вид", "app.", "1 app."},
      {"вид, вид", "вид", "app.", "app., app."},
      {"Б.П.+1 вид", "вид", "app.", "Б.П.+1 app."},
      // Inside a longer word it stays, at either end of it.
      {"Индивидуальные", "вид", "app.", "Индивидуальные"},
      {"видеосъёмка", "вид", "app.", "видеосъёмка"},
      {"5 видов", "вид", "app.", "5 видов"},
      {"5 видов", "видов", "app.", "5 app."},
      {"Индивидуальные, 2 вида", "вида", "app.", "Индивидуальные, 2 app."},
      {"2 вида", "вид", "app.", "2 вида"},
      {"Подгруппа", "Группа", "Group", "Подгруппа"},
      {"внутригрупповые, групповые", "групповые", "group", "внутригрупповые, group"},
      {"Потоковая разминка, Поток 1", "Поток", "Flow", "Потоковая разминка, Flow 1"},
      // Digits and signs are no letters.
      {"Поток1", "Поток", "Flow", "Flow1"},
      {"Группа: A", "Группа", "Group", "Group: A"},
      // A text that is no word is found as it stands, but not after a
      // letter where it begins with one.
      {"2010 г.р.", "г.р.", " y.", "2010  y."},
      {"2010г.р.", "г.р.", " y.", "2010 y."},
      {"Б.П.+2 вида, Б.П.", "Б.П.", "W/A", "W/A+2 вида, W/A"},
      {"РБ.П.", "Б.П.", "W/A", "РБ.П."},
      {"Юниорки, 1 видеотур", ", 1 вид", "", "Юниорки, 1 видеотур"},
      {"Юниорки, 1 вид, Б.П.", ", 1 вид", "", "Юниорки, Б.П."},
      // Letter case counts; a combining accent belongs to its letter.
      {"ВИДА Вида", "вида", "app.", "ВИДА Вида"},
      {"ви\u0301д вид\u0301", "вид", "app.", "ви\u0301д вид\u0301"},
      {"", "вид", "app.", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(replaceWord(S(c.text), S(c.from), S(c.to)), S(c.expected))
        << c.text << " / " << c.from;
    EXPECT_EQ(containsWord(S(c.text), S(c.from)), S(c.text) != S(c.expected)) << c.text;
  }
  EXPECT_FALSE(containsWord(S("вид"), QString()));
  EXPECT_EQ(replaceWord(S("вид"), QString(), S("x")), S("вид"));
}

TEST(DocumentWords, AnAlternativeRunsOnlyWhenItsRuleFoundNothing) {
  static constexpr WordRule rules[] = {{u"вида", u"app."},
                                       {u"вид", u"app.", true},
                                       {u"видов", u"app.", true},
                                       {u"Группа", u"Group"},
                                       {u"Б.П.", u"W/A", true}};
  const std::pair<const char*, const char*> cases[] = {
      {"1 вид", "1 app."},
      {"2 вида", "2 app."},
      {"5 видов", "5 app."},
      {"Индивидуальные, 6 видов", "Индивидуальные, 6 app."},
      {"видеосъёмка", "видеосъёмка"},
      // "вида" found: "вид" and "видов" stay.
      {"2 вида, 1 вид, 5 видов", "2 app., 1 вид, 5 видов"},
      {"1 вид, 5 видов", "1 app., 5 app."},
      // A rule without the mark starts again: "Б.П." waits on "Группа".
      {"2 вида, Б.П.", "2 app., W/A"},
      {"Группа: 2 вида, Б.П.", "Group: 2 app., Б.П."},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(replaceWords(S(text), rules), S(expected)) << text;
  // Each rule reads what the rules before it left.
  static constexpr WordRule chained[] = {{u"вида", u"вид"}, {u"вид", u"app."}};
  EXPECT_EQ(replaceWords(S("2 вида"), chained), S("2 app."));
}

}  // namespace
