/*
 * Types one page per team into a text document after the user has agreed to a question.
 * GroupPredst asks, then lets runEventWriter open the document and call writePresentations for the
 * job's entries. For each entry the records are read first and the text typed afterwards, so a
 * missing record stops the run before that team's page is begun. The typing works in sequence:
 * bold, size and alignment are set just before the text they apply to.
 */
#include "documents/programme/teampresentation.h"

#include "core/app.h"
#include "core/grouptitle.h"
#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "office/document.h"
#include "platform/dialogs.h"

namespace documents {

namespace {

// Meant for the records a page cannot do without, the entry and its group. The member list may be
// missing and is read with db.first instead.
data::Row onlyRow(data::Database& db, data::Table t, QAnyStringView field, const QString& key) {
  // An empty result has no current row: error 3021, as the message shows it.
  return db.select(t, data::Where::eq(field, key)).row();
}

}  // namespace

const PresentationTexts& presentationTexts(int language) {
  // The title and labels end in blanks because the value is typed straight after them. The order
  // of the labels is the order on the page, and writePresentations picks them by index.
  static const std::array<PresentationTexts, 3> texts{{
      {QStringLiteral("Представление команды "),
       {QStringLiteral("1. Команда города: "), QStringLiteral("2. Спортивная организация: "),
        QStringLiteral("3. Программа: "), QStringLiteral("4. Состав команды: "),
        QStringLiteral("5. Постановщик композиции: "), QStringLiteral("6. Тренер команды: ")}},
      {QStringLiteral("Подання команди "),
       {QStringLiteral("1. Команда міста:  "), QStringLiteral("2. Спортивна організація:  "),
        QStringLiteral("3. Програма:  "), QStringLiteral("4. Склад команди: "),
        QStringLiteral("5. Постановник композиції: "), QStringLiteral("6. Тренер команди: ")}},
      {QStringLiteral("Team presentation "),
       {QStringLiteral("1. Team City:      "), QStringLiteral("2. Sports Organization:    "),
        QStringLiteral("3. Programm:  "), QStringLiteral("4. Team Members:  "),
        QStringLiteral("5. Composer:               "), QStringLiteral("6. Team coach:     ")}},
  }};
  return texts[language >= 0 && language <= 2 ? size_t(language) : 0];
}

// Slot 3 with the birth "2011" and the grade "КМС" gives "3. ", the name, then " 2011 г.р. КМС",
// after the indent. An empty birth or grade still leaves its blanks.
QString memberLine(int slot, const QString& name, const QString& birth, const QString& grade) {
  return QString(15, u' ') + QString::number(slot) + QStringLiteral(". ") + name + u' ' + birth +
         QStringLiteral(" г.р. ") + grade;
}

void writePresentations(data::Database& db, office::Document& doc, const QStringList& girlKeys,
                        const QString& groupKey, int memberSlots, int language,
                        Progress& progress) {
  using data::Table;
  const PresentationTexts& words = presentationTexts(language);
  // Steps 2 to 9 are reported anew for each team, so the bar starts over with the next one. An
  // empty list reads and types nothing.
  for (qsizetype i = 0; i < girlKeys.size(); ++i) {
    const QString& key = girlKeys[i];
    const data::Row girl = onlyRow(db, Table::GIRLS, fld::GIRL_KEY, key);
    progress.setStep(2);
    // The group's own title, after "hh:mm-hh:mm Группа: ".
    const QString programme = core::groupTitle(
        onlyRow(db, Table::FLOWS, fld::FLOW_KEY, groupKey).text(fld::FLOW_FULLNAME));
    progress.setStep(3);
    struct Member {
      int slot;
      QString name, birth, grade;
    };
    // The slot number is kept with the member because empty slots are dropped: with slots 1, 2 and
    // 4 filled the page shows "1.", "2." and "4.", not a new count.
    std::vector<Member> members;
    // A team whose members were never entered is presented without them.
    if (std::optional<data::Row> team =
            db.first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, key)))
      for (int p = 1; p <= memberSlots && p <= int(std::size(fld::TEAM_MEMBER_N)); ++p) {
        // Slots count from 1 and the field arrays from 0. The loop is bounded by the length of the
        // name array alone, so the birth and category arrays must be at least as long.
        const QString name = team->text(fld::TEAM_MEMBER_N[p - 1]);
        // The name decides whether a slot is used; a birth or grade stored without one is not
        // printed.
        if (!name.isEmpty())
          members.push_back({p, name, team->text(fld::TEAM_DOB_N[p - 1]),
                             team->text(fld::TEAM_CATEGORY_N[p - 1])});
      }
    progress.setStep(4);

    // The previous team's text ended left-aligned at size 14, so the title sets its whole format
    // again.
    office::TypingPoint at(doc);
    at.setBold(true);
    at.setFontSize(16);
    at.setAlignment(office::ParaAlign::Center);
    at.typeText(words.title + girl.text(fld::GIRL_NAME));
    at.typeParagraph();

    // The order must match labels 0 to 2, since the loop pairs them by index.
    const QString values[3] = {girl.text(fld::GIRL_CITY), girl.text(fld::GIRL_TEAM), programme};
    for (int item = 0; item < 3; ++item) {
      // The first pass has to undo the title's format, and later passes the bold of the value
      // before. Labels are plain, values bold.
      at.setFontSize(14);
      at.setBold(false);
      at.setAlignment(office::ParaAlign::Left);
      at.typeText(words.labels[size_t(item)]);
      at.setBold(true);
      at.typeText(values[item]);
      at.typeParagraph();
      progress.setStep(5 + item);
    }

    at.setFontSize(14);
    at.setBold(false);
    at.setAlignment(office::ParaAlign::Left);
    at.typeText(words.labels[3]);
    at.typeParagraph();
    at.setBold(true);
    // Without members the heading stands alone and the next item follows.
    for (const Member& m : members) {
      at.typeText(memberLine(m.slot, m.name, m.birth, m.grade));
      at.typeParagraph();
    }
    at.setFontSize(14);
    at.setBold(false);
    at.setAlignment(office::ParaAlign::Left);
    progress.setStep(8);

    at.typeText(words.labels[4]);
    at.setBold(true);
    at.typeText(girl.text(fld::GIRL_POST));
    at.typeParagraph();
    at.setFontSize(14);
    at.setBold(false);
    progress.setStep(9);

    at.setAlignment(office::ParaAlign::Left);
    at.typeText(words.labels[5]);
    at.setBold(true);
    at.typeText(girl.text(fld::GIRL_COACH));
    // The break goes between teams, so no empty page follows the last one.
    if (i + 1 < girlKeys.size()) at.insertPageBreak();
  }
}

RunResult GroupPredst(const PresentationJob& job) {
  const QString question =
      job.several ? QStringLiteral("Сформировать представления для всех команд группы?")
                  : QStringLiteral("Сформировать представление команды ") + job.selectedText + u'?';
  // An answer other than Yes ends here, before a document is opened.
  if (platform::msgBox(question, platform::Buttons::YesNo, platform::Icon::Question, QString(),
                       job.owner) != platform::Answer::Yes)
    return RunResult::Cancelled;
  WriterJob wj;
  wj.language = job.language;
  wj.owner = job.owner;
  EventBody body;
  body.document = [&](office::Document& doc, const EventTexts&, int language, Progress& p) {
    p.setStep(1);
    // The aesthetic flag decides how many member slots are looked at, 15 or 9; the writer itself
    // knows nothing of the discipline.
    writePresentations(core::db(), doc, job.girlKeys, job.groupKey, job.aesthetic ? 15 : 9,
                       language, p);
    p.setStep(10);
  };
  return runEventWriter(writerSetup(Writer::GroupPredst), wj, body);
}

}  // namespace documents
