// The team presentation read back from the document left open: the title,
// the six items with their labels, the member lines and one page a team.
#include <gtest/gtest.h>

#include "core/app.h"
#include "documents/dialogs/frmwait.h"
#include "documents/programme/teampresentation.h"
#include "office/document.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"
#include "support/docxread.h"
#include "support/references.h"

using namespace documents;
using platform::Answer;

namespace {

// Tests the team presentation, from its label texts to the finished document. The Presentation
// fixture builds one aesthetic group with one flow and gives the database to core; team() adds
// entries to that flow, and present() answers the question with Yes, runs GroupPredst and reads
// back the document left open. The tests then compare paragraphs, runs and page breaks. Two tests
// run GroupPredst themselves to see a refusal and an error, and the last one calls
// writePresentations directly and compares the whole model with a reference file.
QString S(const char* s) { return QString::fromUtf8(s); }
// The indent of the member lines. No other line starts with it, so a test can count members by it.
const QString kPad(15, u' ');

TEST(PresentationTexts, LabelsKeepTheirBlanks) {
  // Lengths of the title and items 1 to 6 in each language.
  const int lengths[3][7] = {
      {22, 19, 27, 14, 19, 27, 19}, {16, 19, 27, 14, 18, 27, 19}, {18, 19, 27, 14, 18, 27, 19}};
  for (int l = 0; l < 3; ++l) {
    // The blanks at the end of a label make the gap before its value, so trimming a text would
    // change the document. The first length in each row is the title, hence the i + 1 for the
    // labels.
    const PresentationTexts& t = presentationTexts(l);
    EXPECT_EQ(t.title.size(), lengths[l][0]) << l;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.labels[size_t(i)].size(), lengths[l][i + 1]) << l << i;
  }
  EXPECT_EQ(presentationTexts(1).labels[0], S("1. Команда міста:  "));
  EXPECT_EQ(presentationTexts(2).labels[4], S("5. Composer:               "));
}

// The order of the members matters: the group is made with the builder and the flow with the
// group, and members are initialised in declaration order. The third item of the presentation is
// the group text without its times and "Группа: ", here "Юниорки, КМС".
struct Presentation : ::testing::Test {
  support::Builder b;
  support::Node group, flow;
  platform::ScriptedDialogs dlg;

  Presentation()
      : group(b.event(S("Кубок"))
                  .day(S("1-й день"))
                  .group(S("10:00-11:00 Группа: Юниорки, КМС"), support::Sport::Aesthetic,
                         {{"FLOW_GROUP", 1}})),
        flow(group.flow(S("Поток 1"))) {
    core::setDb(b.release());
    core::app().DocLanguage = 0;
    platform::clearOpenedDocuments();
  }
  ~Presentation() override {
    frmWait::unload();
    core::closeDb();
    core::app().DocLanguage = 0;
  }

  // Values in `more` replace the defaults of the same name, so {"GIRL_CITY", QVariant()} turns the
  // city into a null.
  support::Node team(const char* name, int n, const data::FieldValues& more = {}) {
    return flow.girl(S(name), n,
                     support::overlay({{"GIRL_CITY", S("Тверь")},
                                       {"GIRL_TEAM", S("Олимп")},
                                       {"GIRL_POST", S("Иванова")},
                                       {"GIRL_COACH", S("Петрова")}},
                                      more));
  }
  // The presentation of `keys` after a Yes; the document read back.
  support::Docx present(const QStringList& keys, bool aesthetic = true, int language = 0) {
    PresentationJob job;
    job.girlKeys = keys;
    // Decides the question asked: one team is named by selectedText, several are asked about as
    // the whole group.
    job.several = keys.size() != 1;
    job.selectedText = S("Грация");
    job.groupKey = group.key;
    job.aesthetic = aesthetic;
    job.language = language;
    // Queued before the run, because GroupPredst asks before it makes anything.
    dlg.answer(Answer::Yes);
    EXPECT_EQ(GroupPredst(job), RunResult::Done);
    const QStringList opened = platform::openedDocuments();
    // Emptied after each run, so a test may call present() twice and each call still finds exactly
    // one document.
    platform::clearOpenedDocuments();
    if (opened.size() != 1) {
      // Returns after a recorded failure, since a fatal gtest assertion is not allowed in a
      // function with a return value.
      ADD_FAILURE() << "opened " << opened.size();
      return {};
    }
    EXPECT_TRUE(opened[0].endsWith(S("/Представление команды.docx"))) << opened[0].toStdString();
    EXPECT_EQ(frmWait::loaded(), nullptr);
    return support::readDocx(opened[0]);
  }
};

}  // namespace

TEST_F(Presentation, OneTeamWithGapsInItsSlots) {
  auto g = team("Грация", 1);
  // Slot 3 is empty, and the member after it keeps the slot number 4. The gap does not end the
  // list here, as it does in the start list.
  b.team(g, {S("Анна"), S("Вера"), QString(), S("Галя")},
         {{"TEAM_DOB1", S("2010")}, {"TEAM_CATEGORY1", S("КМС")}, {"TEAM_ACTIVE4", 0}});
  const support::Docx d = present({g.key});
  ASSERT_TRUE(d.ok) << d.error.toStdString();
  EXPECT_EQ(dlg.messages(), QStringList{S("Сформировать представление команды Грация?")});
  const QStringList expected = {
      S("Представление команды Грация"),
      S("1. Команда города: Тверь"),
      S("2. Спортивная организация: Олимп"),
      S("3. Программа: Юниорки, КМС"),
      S("4. Состав команды: "),
      kPad + S("1. Анна 2010 г.р. КМС"),
      kPad + S("2. Вера  г.р. "),  // no birth, no grade
      kPad + S("4. Галя  г.р. "),  // slot 3 empty; not performing is printed
      S("5. Постановщик композиции: Иванова"),
      S("6. Тренер команды: Петрова"),
  };
  // Compares the complete list of texts, so an extra or an empty paragraph would fail as well.
  EXPECT_EQ(d.texts(), expected);
  const auto paras = d.paragraphs();
  ASSERT_EQ(paras.size(), size_t(expected.size()));
  // The title: one bold 16 pt centred line.
  EXPECT_EQ(paras[0]->align, S("center"));
  // The title may be split into several runs, so each of them is checked.
  for (const support::DocxRun& r : paras[0]->runs) {
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.size, 16);
  }
  // An item: the label plain, the value bold, both 14 pt, left.
  const support::DocxParagraph& city = *paras[1];
  // Left alignment is the default and is not written out, which reads back as an empty text.
  EXPECT_EQ(city.align, S(""));
  ASSERT_EQ(city.runs.size(), size_t(2));
  EXPECT_FALSE(city.runs[0].bold);
  EXPECT_TRUE(city.runs[1].bold);
  EXPECT_EQ(city.runs[0].size, 14);
  EXPECT_EQ(city.runs[1].size, 14);
  EXPECT_TRUE(paras[5]->runs[0].bold);
  EXPECT_EQ(paras[5]->runs[0].size, 14);
  // A single team needs no break.
  for (const auto* p : paras) EXPECT_FALSE(p->pageBreak);
}

TEST_F(Presentation, AestheticGroupsListFifteenSlotsOthersNine) {
  QStringList twelve;
  for (int i = 1; i <= 12; ++i) twelve << S("Член %1").arg(i);
  auto g = team("Грация", 1);
  b.team(g, twelve);
  // Counts the lines that begin with the indent.
  auto members = [](const support::Docx& d) {
    int n = 0;
    for (const QString& t : d.texts()) n += t.startsWith(kPad) ? 1 : 0;
    return n;
  };
  const support::Docx est = present({g.key}, true);
  // Twelve names fit into the fifteen slots of an aesthetic group. Below, the same team is
  // presented with just the flag changed, and the list ends after nine.
  EXPECT_EQ(members(est), 12);
  EXPECT_TRUE(est.texts().contains(kPad + S("12. Член 12  г.р. ")));
  EXPECT_EQ(members(present({g.key}, false)), 9);
}

TEST_F(Presentation, ThreeTeamsThreePagesInListOrder) {
  const QStringList keys = {team("Альфа", 1).key, team("Бета", 2).key, team("Гамма", 3).key};
  // No member list at all: the team is presented without members.
  const support::Docx d = present(keys);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(dlg.messages(), QStringList{S("Сформировать представления для всех команд группы?")});
  QStringList titles;
  int breaks = 0;
  for (const auto* p : d.paragraphs()) {
    // The title prefix is 22 characters long, the first length in the table above, so mid(22)
    // leaves the team name.
    if (p->text().startsWith(S("Представление команды "))) titles << p->text().mid(22);
    breaks += p->pageBreak ? 1 : 0;
  }
  EXPECT_EQ(titles, (QStringList{S("Альфа"), S("Бета"), S("Гамма")}));
  // Breaks stand between teams, which makes two for three pages.
  EXPECT_EQ(breaks, 2);
  // Nothing after the last coach: no break, no empty paragraph.
  EXPECT_EQ(d.texts().last(), S("6. Тренер команды: Петрова"));
  EXPECT_FALSE(d.paragraphs().back()->pageBreak);
  const QStringList texts = d.texts();
  // With no member lines the fifth item follows the fourth directly, so their positions differ by
  // one.
  EXPECT_EQ(texts.indexOf(S("5. Постановщик композиции: Иванова")) -
                texts.indexOf(S("4. Состав команды: ")),
            1);
}

TEST_F(Presentation, LanguagesAndEmptyFields) {
  auto g = team("Грация", 1,
                {{"GIRL_CITY", QVariant()}, {"GIRL_POST", QVariant()}, {"GIRL_COACH", QVariant()}});
  b.team(g, {S("Анна")});
  // Null fields leave their labels standing alone, with the blanks at the end kept.
  const support::Docx uk = present({g.key}, true, 1);
  EXPECT_EQ(uk.texts(),
            (QStringList{S("Подання команди Грация"), S("1. Команда міста:  "),
                         S("2. Спортивна організація:  Олимп"), S("3. Програма:  Юниорки, КМС"),
                         S("4. Склад команди: "), kPad + S("1. Анна  г.р. "),
                         S("5. Постановник композиції: "), S("6. Тренер команди: ")}));
  const support::Docx en = present({g.key}, true, 2);
  EXPECT_EQ(en.texts().first(), S("Team presentation Грация"));
  // The four blanks after the colon belong to the English label.
  EXPECT_EQ(en.texts()[2], S("2. Sports Organization:    Олимп"));
  EXPECT_EQ(en.texts()[4], S("4. Team Members:  "));
  EXPECT_EQ(en.texts()[7], S("6. Team coach:     "));
}

TEST_F(Presentation, NoMakesNothing) {
  PresentationJob job;
  job.girlKeys = {team("Грация", 1).key};
  job.groupKey = group.key;
  dlg.answer(Answer::No);
  // A No counts as cancelled, not as failed, and leaves neither a document nor the wait window
  // behind.
  EXPECT_EQ(GroupPredst(job), RunResult::Cancelled);
  EXPECT_TRUE(platform::openedDocuments().isEmpty());
  EXPECT_EQ(frmWait::loaded(), nullptr);
}

TEST_F(Presentation, MissingEntryOrGroupIsReported) {
  struct Case {
    QString girl, group;
  };
  const QString key = team("Грация", 1).key;
  // First an unknown entry in a real group, then a real entry in an unknown group; both are
  // expected to end in the same message.
  for (const Case& c : {Case{S("999G"), group.key}, Case{key, S("999F")}}) {
    PresentationJob job;
    job.girlKeys = {c.girl};
    job.groupKey = c.group;
    dlg.clear();
    dlg.answer(Answer::Yes);
    // The second answer closes the error message that follows the question, which is why two
    // dialogs are expected below.
    dlg.answer(Answer::Ok);
    EXPECT_EQ(GroupPredst(job), RunResult::Failed);
    EXPECT_TRUE(platform::openedDocuments().isEmpty());
    ASSERT_EQ(dlg.shown().size(), size_t(2));
    EXPECT_EQ(dlg.shown()[1].text, S("Ошибка 3021.Нет текущей записи"));
    EXPECT_EQ(dlg.shown()[1].icon, platform::Icon::Critical);
    EXPECT_EQ(frmWait::loaded(), nullptr);
  }
}

// The whole document model of two presentations, against its reference:
// a team with gaps in its member slots, then one with a single member.
TEST_F(Presentation, TwoTeamsAgainstTheReference) {
  auto first = team("Грация", 1);
  b.team(first, {S("Анна"), S("Вера"), QString(), S("Галя")},
         {{"TEAM_DOB1", S("2010")}, {"TEAM_CATEGORY1", S("КМС")}});
  // The null composer and the single member cover the short form next to the first team with its
  // gap.
  auto second = team("Звезда", 2, {{"GIRL_POST", QVariant()}});
  b.team(second, {S("Дина")});
  office::Document doc;
  Progress progress;
  // Called directly, so there is no question and no file. 15 is the number of member slots, the
  // one used for aesthetic groups, and 0 the language.
  writePresentations(core::db(), doc, {first.key, second.key}, group.key, 15, 0, progress);
  EXPECT_TRUE(support::matchesReference(support::dumpDocument(doc),
                                        S("documents/references/teampresentation.txt")));
}
