/*
 * Turns a node of the event tree into a start list for one competition day. StartProt resolves the
 * node to a day, reads the event's days for the dialog, takes the user's day, options and file,
 * and then branches. The standard list goes to runDocument with a fill callback, while other
 * artistic kinds go to a command run by name. That command gets no arguments, so the choice is
 * stored beforehand in one static record which startChoice exposes. Database reads made before the
 * document run go through runWriter, so their failure ends the command as Failed before a document
 * is begun.
 */
#include "documents/lists/startprot.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "core/app.h"
#include "core/commands.h"
#include "core/discipline.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/text.h"
#include "documents/dialogs/docformatlayout.h"
#include "documents/dialogs/frmdocformat.h"
#include "documents/dialogs/frmdocformatart.h"
#include "documents/frame/docoptions.h"
#include "documents/frame/writererror.h"
#include "documents/frame/writerframe.h"
#include "documents/lists/startlist.h"
#include "documents/texts/eventtexts.h"
#include "documents/texts/lngdate.h"
#include "office/workbook.h"
#include "platform/dialogs.h"
#include "platform/strings.h"

namespace documents {

namespace {

using platform::S;

using data::Table;

// The row's own table decides which column holds the parent key, so the same helper climbs from
// any level. A missing row gives an empty key.
QString parentOf(data::Database& db, const QString& key) {
  const std::optional<data::Row> r = data::rowByKey(db, key);
  if (!r) return QString();
  return r->text(data::parentField(r->table()));
}

// The first day of an event as the tree shows it: days with a number by
// that number, then the others by their text.
QString firstDayOf(data::Database& db, const QString& eventKey) {
  std::vector<data::Row> days;
  for (const data::Row& r :
       data::childrenOf(db, Table::DATES, eventKey, QString::fromLatin1(fld::DATE_ID))) {
    const QChar k = data::kindOf(r.text(fld::DATE_KEY));
    if (k == u'D' || k == u'V') days.push_back(r);
  }
  if (days.empty()) return QString();
  // A null or negative DATE_N counts as no number.
  const auto numbered = [](const data::Row& r) {
    return !r.isNull(fld::DATE_N) && r.integer(fld::DATE_N) >= 0;
  };
  // Days numbered 2, none and 1 come out as 1, 2, none. The sort is stable, so days that compare
  // equal keep the order they were read in.
  std::stable_sort(days.begin(), days.end(), [&](const data::Row& a, const data::Row& b) {
    const bool na = numbered(a), nb = numbered(b);
    if (na && nb) return a.integer(fld::DATE_N) < b.integer(fld::DATE_N);
    if (na != nb) return na;
    return data::textLess(a.text(fld::DATE_NAME), b.text(fld::DATE_NAME));
  });
  return days.front().text(fld::DATE_KEY);
}

// The function-local static lives until the program ends, so the reference handed out by
// startChoice stays valid and shows the latest choice.
StartChoice& lastChoice() {
  static StartChoice c;
  return c;
}

}  // namespace

StartDayOfNode startDayOfNode(data::Database& db, const QString& nodeKey) {
  StartDayOfNode r;
  switch (data::kindOf(nodeKey).unicode()) {
    // These kinds hang below a group, so the first step up finds the group and the second its day.
    case u'S':
    case u'K': r.dayKey = parentOf(db, parentOf(db, nodeKey)); break;
    case u'F':
    case u'B': r.dayKey = parentOf(db, nodeKey); break;
    case u'D':
    case u'V':
      if (data::rowByKey(db, nodeKey)) r.dayKey = nodeKey;
      break;
    case u'R':
      // An event already is its own eventKey, so it returns before the lookup below. Its dayKey
      // stays empty when the event has no days.
      r.eventKey = nodeKey;
      r.dayKey = firstDayOf(db, nodeKey);
      return r;
    default: return r;
  }
  if (!r.dayKey.isEmpty()) r.eventKey = parentOf(db, r.dayKey);
  return r;
}

// Languages 1 and 2 return first, so the path and kind matter only for the others. Each prefix
// ends in a space because the date is appended directly.
QString startTitlePrefix(int language, bool artistic, int kind) {
  if (language == 1) return S("Стартовий протокол на ");
  if (language == 2) return S("Start List ");
  if (!artistic) return S("Стартовый протокол на ");
  switch (kind) {
    case 1: return S("Протоколы для судей на ");
    case 2: return S("Стартовый протокол (стандартный) на ");
    case 3: return S("Программа+Расписание на ");
    default: return S("Стартовый протокол на ");
  }
}

// StartProt asks twice: with the stored option for the initial setting, and with true to learn
// whether PDF is possible at all for this kind.
bool startOffersPdf(bool toPDF, bool artistic, int kind) {
  return toPDF && (!artistic || kind == 2);
}

const StartChoice& startChoice() { return lastChoice(); }

RunResult StartProt(const WriterJob& job, bool artGroup) {
  if (job.nodeKey.isEmpty()) return RunResult::Cancelled;
  data::Database& db = core::db();
  DocOptions& o = docOptions();

  // Everything up to the dialog: a failure is the writers' error report.
  StartDayOfNode at;
  QStringList dayTexts, dayKeys;
  int selected = 0;
  bool art = artGroup;
  core::DisciplineFields firstGroup;
  bool refused = false;
  const bool read = runWriter([&] {
    at = startDayOfNode(db, job.nodeKey);
    if (at.dayKey.isEmpty())
      throw WriterError(91, S("Объектная переменная или переменная блока With не задана"));
    // The return leaves only the lambda, so a flag carries the refusal out, and the message
    // appears after runWriter has finished.
    if (data::kindOf(at.dayKey) == u'V') {
      refused = true;
      return;
    }
    // The dialog is laid out for the day's first group; a day without
    // groups gets the full dialog.
    if (const auto g = db.first(Table::FLOWS,
                                data::Where::eq(fld::FLOW_PARENT, at.dayKey) &&
                                    data::Where::kindIs(fld::FLOW_KEY, u'F'),
                                QString::fromLatin1(fld::FLOW_ID)))
      firstGroup = core::DisciplineFields::of(*g);
    const data::Recordset days = db.select(
        Table::DATES,
        data::Where::eq(fld::DATE_PARENT, at.eventKey) && data::Where::kindIs(fld::DATE_KEY, u'D'),
        QStringLiteral("DATE_NAME, DATE_ID"));
    // The first day in this order decides the path for the whole event, whichever day was
    // selected. It can switch the artistic path on but never off.
    if (!days.empty() && days.at(0).yes(fld::DATE_ART)) art = true;
    for (const data::Row& d : days) {
      // The size is taken before the key is appended, so it is this day's own index. Keys and
      // texts must grow together, since one index reads both.
      if (d.text(fld::DATE_KEY) == at.dayKey) selected = int(dayKeys.size());
      dayKeys << d.text(fld::DATE_KEY);
      dayTexts << d.text(fld::DATE_VALUE);
    }
  });
  if (!read) return RunResult::Failed;
  if (refused) {
    platform::msgBox(S("Для раздела 'Итоги' формирование стартовых протоколов не предусмотрено!"),
                     platform::Buttons::Ok, platform::Icon::Exclamation, QString(), job.owner);
    return RunResult::Cancelled;
  }

  o.docFormat = QStringLiteral("Excel");
  // DateInd takes the preselected day into the dialog and is read again afterwards as the choice.
  o.DateInd = selected;
  const bool ok =
      art ? askArtStart(dayTexts, selected, job.owner)
          : askDocFormat(QStringLiteral("Excel"),
                         DocFormatLayout::startList(dayTexts, selected, firstGroup), job.owner);
  // The range check guards the two lookups below, also when the event has no days of kind D.
  if (!ok || o.DateInd < 0 || o.DateInd >= dayKeys.size()) return RunResult::Cancelled;
  const QString dayKey = dayKeys[o.DateInd];
  const QString dateText = dayTexts[o.DateInd];
  if (job.dayChosen) job.dayChosen(dayKey);

  const int kind = art ? o.ART_PROT_TYPE : 2;
  const int language = core::app().DocLanguage;
  bool pdf = startOffersPdf(o.toPDF, art, kind);
  QString title;
  if (!runWriter(
          [&] { title = startTitlePrefix(language, art, kind) + lngDate(dateText, language); }))
    return RunResult::Failed;
  const QString file = !job.docFileName.isEmpty()
                           ? job.docFileName
                           : askDocFileName(title, pdf, job.owner, DocKind::Workbook,
                                            startOffersPdf(true, art, kind) ? &pdf : nullptr);
  if (file.isEmpty()) return RunResult::Cancelled;
  // Must precede the command below, which learns the event, day and file from this record.
  lastChoice() = {at.eventKey, dayKey, file};

  if (art && kind != 2) {
    return core::commands().run(QString::fromLatin1(artStartCommand(kind))) ? RunResult::Done
                                                                            : RunResult::Failed;
  }

  StartListOptions opt;
  opt.language = language;
  opt.artistic = art;
  opt.ShowCom = o.ShowCom;
  opt.FullFIO = o.FullFIO;
  opt.ShowJudge = o.ShowJudge;
  opt.picVar = o.picVar;
  const StartListDay day{at.eventKey, dayKey, dateText};

  DocumentRun run;
  run.fileName = title;
  run.docFileName = file;
  run.toPDF = pdf;
  run.progressTitle = S("Стартовый протокол");
  run.owner = job.owner;
  bool eventRead = runWriter([&] {
    run.progressMax = startListEntryCount(db, dayKey);
    const EventTexts ev = eventTexts(eventRow(db, at.eventKey), false, language);
    run.printLogo = ev.logo;
    run.logo = ev.picture;
  });
  if (!eventRead) return RunResult::Failed;
  const ApparatusPictures pictures = sharedApparatusPictures();
  // The callback holds references to locals of this function, so it may run only while runDocument
  // is executing.
  run.fill = [&](office::Workbook& wb, Progress& p) {
    writeStartList(wb, db, day, opt, pictures, &p);
  };
  return runDocument(run);
}

}  // namespace documents
