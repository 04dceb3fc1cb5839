/*
 * Picks the layout for a participant's card and runs it as one document. cardWriterFor turns the
 * fitness switch and the discipline into a CardWriter, and runCardWriter turns that value into a
 * call of the matching named function. Those functions differ only in the fill function they hand
 * to writeLayout, which wraps it as a CardBody for writeCard. There runDocument calls back to read
 * the event and fill the document. No state is kept here between calls.
 */
#include "documents/cards/cardframe.h"

#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "documents/frame/docrunner.h"
#include "documents/texts/clearname.h"
#include "documents/texts/eventtexts.h"
#include "office/document.h"

namespace documents::cards {

CardWriter cardWriterFor(bool cardOFP, const core::Discipline& d) {
  // Tested before the discipline, so the switch wins: an EST group with cardOFP set gets the
  // fitness card, not the aesthetic one.
  if (cardOFP) return CardWriter::OFP_CardToWord;
  if (d.is(core::Sport::EST)) return CardWriter::EST_CardToWord;
  if (d.is(core::Sport::AER)) return CardWriter::AER_CardToWord;
  if (d.is(core::Sport::KAT)) return CardWriter::KAT_CardToWord;
  // Every discipline not tested above lands here, so a new sport gets this card until it has its
  // own line.
  return CardWriter::CardToWord;
}

bool cardWriterReady(CardWriter w) {
  switch (w) {
    case CardWriter::OFP_CardToWord:
    case CardWriter::EST_CardToWord:
    case CardWriter::AER_CardToWord:
    case CardWriter::KAT_CardToWord:
    case CardWriter::CardToWord: return true;
  }
  // Reached only by a value outside the enumerators listed above; a writer added to the enum
  // counts as not ready until it has a case.
  return false;
}

QString cardQuestion() {
  // The question has always begun with a Latin "C"; it stays as users know it.
  return QStringLiteral("C") + QStringLiteral("формировать документ 'Карточка спортсмена'?");
}

QString cardFileName(const QString& name) {
  return QStringLiteral("Карточка ") + ClearName(name) + QStringLiteral(".docx");
}

bool writeCard(data::Database& db, const QString& eventKey, const QString& name,
               const CardBody& body, QWidget* owner) {
  // The callback borrows db, eventKey and body by reference, so it must run before this call
  // returns. Any result but Done becomes false.
  return runDocument({
             .output = DocumentRun::Output::Unsaved,
             .fileName = cardFileName(name),
             .progressTitle = QStringLiteral("Документ"),
             .progressMax = 10,
             .progressLabel = QStringLiteral("Карточка"),
             .fillDocument =
                 [&](office::Document& doc, Progress& progress) {
                   const data::Row event = eventRow(db, eventKey);
                   EventTexts texts = eventTexts(event, false, 0);
                   // Replaces the place eventTexts gave; it has to happen before the body runs,
                   // because the card's head prints this field.
                   texts.place = event.text(fld::EVENT_CITY);
                   body(doc, texts, progress);
                   // Layouts stop short of progressMax: a kata card without a member table ends at
                   // step 6, the others at 8 or 9.
                   progress.setStep(10);
                 },
             .ladder = Ladder::Card,
             .owner = owner,
         }) == RunResult::Done;
}

namespace {

using Layout = void (*)(office::Document&, const CardSheet&, const EventTexts&, Progress&);

// Binds the sheet to a plain layout function, since a CardBody has no parameter for it. The
// sheet's name also names the file.
bool writeLayout(data::Database& db, const QString& eventKey, const CardSheet& sheet, Layout layout,
                 QWidget* owner) {
  return writeCard(
      db, eventKey, sheet.name,
      [&](office::Document& doc, const EventTexts& event, Progress& p) {
        layout(doc, sheet, event, p);
      },
      owner);
}

}  // namespace

bool CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fillCard, owner);
}

bool OFP_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fillFitnessCard, owner);
}

bool EST_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fillAestheticCard, owner);
}

bool AER_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fillAerobicsCard, owner);
}

bool KAT_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fillKataCard, owner);
}

// The discipline is not checked again here: `w` alone decides which parts of the sheet are
// printed.
bool runCardWriter(CardWriter w, data::Database& db, const QString& eventKey,
                   const CardSheet& sheet, QWidget* owner) {
  switch (w) {
    case CardWriter::OFP_CardToWord: return OFP_CardToWord(db, eventKey, sheet, owner);
    case CardWriter::EST_CardToWord: return EST_CardToWord(db, eventKey, sheet, owner);
    case CardWriter::AER_CardToWord: return AER_CardToWord(db, eventKey, sheet, owner);
    case CardWriter::KAT_CardToWord: return KAT_CardToWord(db, eventKey, sheet, owner);
    case CardWriter::CardToWord: return CardToWord(db, eventKey, sheet, owner);
  }
  return false;
}

}  // namespace documents::cards
