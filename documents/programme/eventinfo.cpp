/*
 * Writes an event's general information: two centred headings above a table of four labelled
 * values, in one of three languages. EventInfo passes two callbacks to runEventWriter:
 * eventInfoSlots fills place, organizer and contacts from the event's row, and writeEventInfo
 * prints them with the name and date range that EventTexts also carries.
 */
#include "documents/programme/eventinfo.h"

#include "data/database.h"
#include "data/fields.h"
#include "office/document.h"

namespace documents {

const EventInfoTexts& eventInfoTexts(int language) {
  static const std::array<EventInfoTexts, 3> texts{{
      {QStringLiteral("Общая информация о соревновании"),
       {QStringLiteral("Место проведения:"), QStringLiteral("Дата соревнований:"),
        QStringLiteral("Организатор:"), QStringLiteral("Контактная информация:")}},
      {QStringLiteral("Загальна інформація про змагання"),
       {QStringLiteral("Місце проведення:"), QStringLiteral("Дата змагань:"),
        QStringLiteral("Організатор:"), QStringLiteral("Контактна інформація:")}},
      {QStringLiteral("General information about the Event"),
       {QStringLiteral("Location:"), QStringLiteral("Dates:"), QStringLiteral("Organizer:"),
        QStringLiteral("Contact Information:")}},
  }};
  // Index 0 is Russian, 1 Ukrainian and 2 English. Another number falls back to Russian instead of
  // reading past the array.
  return texts[language >= 0 && language <= 2 ? size_t(language) : 0];
}

QString eventInfoPlace(const QString& city, const QString& place) {
  // The event card keeps an empty city as an empty text, which counts as
  // no city: the line then never starts with ", ".
  if (!city.isEmpty()) return city + QStringLiteral(", ") + place;
  return place;
}

void eventInfoSlots(const data::Row& ev, EventTexts& t) {
  t.place = eventInfoPlace(ev.text(fld::EVENT_CITY), ev.text(fld::EVENT_PLACE));
  t.organizer = ev.text(fld::EVENT_ORGANIZER);
  t.contacts = ev.text(fld::EVENT_SEC);
}

void writeEventInfo(office::Document& doc, const EventTexts& t, int language, Progress& progress) {
  const EventInfoTexts& words = eventInfoTexts(language);
  office::TypingPoint at(doc);
  // Formatting is set before typing because it applies to the text typed after it.
  at.setBold(true);
  at.setFontSize(16);
  at.setAlignment(office::ParaAlign::Center);
  at.typeText(words.title);
  at.typeParagraph();

  at.setFontSize(14);
  at.setAlignment(office::ParaAlign::Center);
  at.setBold(true);
  at.typeText(t.name);
  at.typeParagraph();

  at.setFontSize(14);
  at.setBold(false);
  at.setAlignment(office::ParaAlign::Left);
  progress.setStep(2);
  office::TableRef table = at.insertTable(4, 2);
  table.setBorders(true);
  table.setColumnWidth(1, 140);
  table.setColumnWidth(2, 350);
  // The order must match the labels in eventInfoTexts, since the two are paired by position. Table
  // rows count from 1 and both arrays from 0.
  const QString values[4] = {t.place, t.range, t.organizer, t.contacts};
  for (int row = 1; row <= 4; ++row) {
    table.setText(row, 1, words.labels[size_t(row - 1)]);
    table.setText(row, 2, values[row - 1]);
    // Rows 1 to 3 report steps 3 to 5, following the 2 set before the table. The last row reports
    // none.
    if (row < 4) progress.setStep(row + 2);
  }
}

RunResult EventInfo(const WriterJob& job) {
  EventBody body;
  body.fillTexts = eventInfoSlots;
  body.document = writeEventInfo;
  return runEventWriter(writerSetup(Writer::EventInfo), job, body);
}

}  // namespace documents
