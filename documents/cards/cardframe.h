#pragma once

#include <QString>
#include <functional>

#include "documents/cards/cardsheet.h"

class QWidget;

namespace core {
struct Discipline;
}
namespace data {
class Database;
}

// The participant card writers: each runs its layout in the document frame
// (runDocument: the progress window, the new document the layout fills)
// on the entry's event, and leaves the document open, unsaved, in the word
// processor.
namespace documents::cards {

// The writers of the card button, in the order they are chosen.
enum class CardWriter {
  OFP_CardToWord,
  EST_CardToWord,
  AER_CardToWord,
  KAT_CardToWord,
  CardToWord
};
// `cardOFP` is the card's fitness-test switch; then the group's discipline.
CardWriter cardWriterFor(bool cardOFP, const core::Discipline& d);
// Whether the writer is there to run (the card button is enabled).
bool cardWriterReady(CardWriter w);

// The card button's question.
QString cardQuestion();

// "Карточка <name>.docx", the name without the characters a file name
// cannot hold.
QString cardFileName(const QString& name);

// The layout's part: fills the run's document with the card about `event`.
using CardBody =
    std::function<void(office::Document& doc, const EventTexts& event, Progress& progress)>;

// Runs one card: the progress window (0 to 10, "Карточка" until the first
// step), the EVENTS row of `eventKey` (dates as stored, the city as the
// place), the body, step 10, and the document written into a fresh
// temporary folder and opened. A failure closes the
// progress window and shows "Ошибка N.description" with the stop icon.
// True when the document was opened.
bool writeCard(data::Database& db, const QString& eventKey, const QString& name,
               const CardBody& body, QWidget* owner = nullptr);

// The card of rhythmic and artistic gymnastics, of fitness tests, of
// aesthetic groups, of aerobics and of kata.
bool CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                QWidget* owner = nullptr);
bool OFP_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner = nullptr);
bool EST_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner = nullptr);
bool AER_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner = nullptr);
bool KAT_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner = nullptr);
// Runs the writer `w` names: the card button and the look at every document
// take this one way.
bool runCardWriter(CardWriter w, data::Database& db, const QString& eventKey,
                   const CardSheet& sheet, QWidget* owner = nullptr);

}  // namespace documents::cards
