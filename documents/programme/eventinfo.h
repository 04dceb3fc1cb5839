#pragma once

#include <QString>
#include <array>

#include "documents/frame/docrunner.h"

// The general information sheet of an event: the logo, a title, the
// event's name and a bordered table of its place, dates, organizer and
// contacts, in the document language.
namespace documents {

struct EventInfoTexts {
  QString title;
  std::array<QString, 4> labels;  // place, dates, organizer, contacts
};
// 0 Russian, 1 Ukrainian, 2 English; another number reads as Russian.
const EventInfoTexts& eventInfoTexts(int language);

// The place line: "city, place" (also "city, " without a place), the
// place alone without a city, else empty.
QString eventInfoPlace(const QString& city, const QString& place);

// Slots 1 (place), 5 (organizer) and 6 (contacts) of the event's texts.
void eventInfoSlots(const data::Row& event, EventTexts& texts);

// The sheet, typed after the logo.
void writeEventInfo(office::Document& doc, const EventTexts& texts, int language,
                    Progress& progress);

// The document for the job's event.
RunResult EventInfo(const WriterJob& job);

}  // namespace documents
