#include "documents/cards/cardframe.h"

#include <QLabel>

#include "core/discipline.h"
#include "data/database.h"
#include "documents/dialogs/frmwait.h"
#include "documents/frame/docrunner.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "documents/texts/clearname.h"
#include "documents/texts/eventtexts.h"
#include "office/docoutput.h"
#include "platform/dialogs.h"

namespace documents::cards {

CardWriter cardWriterFor(bool cardOFP, const core::Discipline& d) {
  if (cardOFP) return CardWriter::OFP_CardToWord;
  if (d.is(core::Sport::EST)) return CardWriter::EST_CardToWord;
  if (d.is(core::Sport::AER)) return CardWriter::AER_CardToWord;
  if (d.is(core::Sport::KAT)) return CardWriter::KAT_CardToWord;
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
  return false;
}

QString cardQuestion() {
  // The question has always begun with a Latin "C"; it stays as users know it.
  return QStringLiteral("C") + QStringLiteral("формировать документ 'Карточка спортсмена'?");
}

QString cardFileName(const QString& name) {
  return QStringLiteral("Карточка ") + ClearName(name) + QStringLiteral(".docx");
}

namespace {

void report(int number, const QString& description, QWidget* owner) {
  // The progress window goes first: it has no close box of its own.
  frmWait::unload();
  platform::msgBox(QStringLiteral("Ошибка ") + QString::number(number) + u'.' + description,
                   platform::Buttons::Ok, platform::Icon::Critical, QString(), owner);
}

}  // namespace

bool writeCard(data::Database& db, const QString& eventKey, const QString& name,
               const CardBody& body, QWidget* owner) {
  try {
    frmWait& wait = frmWait::get();
    wait.setRange(10);
    wait.setStep(0);
    wait.Label2->setText(QStringLiteral("Карточка"));
    wait.showWait();

    const EventTexts event = cardEventTexts(eventRow(db, eventKey));
    Progress progress;
    const office::Document doc = body(event, progress);
    progress.setStep(10);

    const office::OutputResult out = office::openUnsaved(doc, cardFileName(name));
    if (!out) {
      const SaveFailure f = saveFailure(out, DocKind::Document);
      report(f.number, f.description, owner);
      return false;
    }
    frmWait::unload();
    reportNotOpened(out, owner);
    return true;
  } catch (const WriterError& e) {
    report(e.number, e.description, owner);
  } catch (const data::DbError& e) {
    report(e.code(), e.message(), owner);
  } catch (const office::RangeError& e) {
    report(1004, QString::fromUtf8(e.what()), owner);
  } catch (const std::exception& e) {
    report(5, QString::fromUtf8(e.what()), owner);
  }
  return false;
}

namespace {

using Layout = office::Document (*)(const CardSheet&, const EventTexts&, Progress&);

bool writeLayout(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                 Layout layout, QWidget* owner) {
  return writeCard(
      db, eventKey, sheet.name,
      [&](const EventTexts& event, Progress& p) { return layout(sheet, event, p); }, owner);
}

}  // namespace

bool CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &cardDocument, owner);
}

bool OFP_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &fitnessCardDocument, owner);
}

bool EST_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &aestheticCardDocument, owner);
}

bool AER_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &aerobicsCardDocument, owner);
}

bool KAT_CardToWord(data::Database& db, const QString& eventKey, const CardSheet& sheet,
                    QWidget* owner) {
  return writeLayout(db, eventKey, sheet, &kataCardDocument, owner);
}

}  // namespace documents::cards
