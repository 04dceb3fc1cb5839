/*
 * Checks how a dotted date becomes a day, a month word and a four-digit year, in a given language
 * or the document's, and which inputs give shortened text, empty text or an error.
 */
#include <gtest/gtest.h>

#include "core/app.h"
#include "documents/frame/writererror.h"
#include "documents/texts/lngdate.h"
#include "support/printers.h"

using documents::lngDate;

TEST(LngDate, MonthWordsInTheThreeLanguages) {
  struct Case {
    const char* date;
    int lang;
    const char* text;
  };
  // Inputs of 8 or 10 characters give text; those of 0, 6 or 12 give none. An unknown month or
  // language drops the word with its spaces: "1.1.2021" leaves "1" and "2021", so "12021".
  const Case cases[] = {
      {"05.03.2021", 0, "05 марта 2021"},
      {"05.03.2021", 1, "05 березня 2021"},
      {"05.03.2021", 2, "05 MAR 2021"},
      {"31.12.99", 0, "31 декабря 2099"},
      {"01.01.00", 0, "01 января 2000"},
      {"15.05.2022", 0, "15 мая 2022"},
      {"30.11.2020", 1, "30 листопада 2020"},
      {"09.02.2023", 1, "09 лютого 2023"},
      {"01.09.2024", 2, "01 SEP 2024"},
      {"1.1.2021", 0, "12021"},
      {"05.03.20.1", 0, "05 марта 2020"},
      {"05.13.2021", 0, "052021"},
      {"05.03.2021", 3, "052021"},
      {"05.03.2021", -1, "052021"},
      {"05. 3.2021", 0, "052021"},
      {"5.3.21", 0, ""},
      {"", 0, ""},
      {"05.03.2021.x", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lngDate(c.date, c.lang), QString(c.text)) << c.date << " " << c.lang;
}

TEST(LngDate, FollowsTheDocumentLanguage) {
  core::app().DocLanguage = 2;
  EXPECT_EQ(lngDate("24.06.2022"), "24 JUN 2022");
  core::app().DocLanguage = 0;
  EXPECT_EQ(lngDate("24.06.2022"), "24 июня 2022");
}

// Splitting at dots gives one part for the first two and two for "05.03-2021". ADD_FAILURE catches
// a call that doesn't throw.
TEST(LngDate, FewerThanThreePartsIsErrorNine) {
  for (const char* bad : {"2021-03-05", "01/02/2021", "05.03-2021"}) {
    try {
      lngDate(bad, 0);
      ADD_FAILURE() << bad << " gave no error";
    } catch (const documents::WriterError& e) {
      EXPECT_EQ(e.number, 9);
    }
  }
}
