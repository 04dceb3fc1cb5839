/*
 * Builds a small made-up competition in a test database, runs the document writers on it and
 * gathers the resulting files in one folder. buildWith creates the events, days, groups and
 * entries and hands back only their keys, which writeEveryDocument then puts into the writers'
 * jobs. The participant cards don't read their contents from those entries: cards fills in their
 * sheets by hand. A Names object passes through both paths, so one flag switches all the texts
 * between short and wrapping ones. The database has to be complete before it is released to the
 * program, because the writers look the keys up there.
 */
#include "everydocument.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "core/app.h"
#include "documents/cards/cardframe.h"
#include "documents/dialogs/docdialogscript.h"
#include "documents/frame/docrunner.h"
#include "documents/judges/artistic.h"
#include "documents/judges/certificate.h"
#include "documents/judges/judgeslist.h"
#include "documents/lists/artistic.h"
#include "documents/lists/entrylist.h"
#include "documents/lists/startprot.h"
#include "documents/programme/artistic.h"
#include "documents/programme/eventinfo.h"
#include "documents/programme/eventprog.h"
#include "documents/protocols/aerobics.h"
#include "documents/protocols/aesthetic.h"
#include "documents/protocols/artistic.h"
#include "documents/protocols/fitness.h"
#include "documents/protocols/kata.h"
#include "documents/protocols/rhythmic.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/builder.h"

namespace documents::look {
namespace {

// The literals here are Cyrillic, so they are decoded as UTF-8 explicitly.
QString S(const char* s) { return QString::fromUtf8(s); }

// A 160x90 logo, as events usually carry one.
QByteArray logo() {
  QImage img(160, 90, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setBrush(QColor(30, 90, 160));
  p.drawEllipse(5, 5, 150, 80);
  // The painter has to let go of the image before it is saved. The buffer writes straight into
  // `bytes`, so nothing needs flushing before the return.
  p.end();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

// The source of all personal texts. Entries, judges, team members and cards draw on the same six
// people, so a judge and a gymnast may share a name.
struct Names {
  bool longNames;
  // The index wraps at six and must not be negative: name(7) is the same person as name(1). With
  // more than six entries in a group names repeat, and the entries are then told apart by number
  // and place only.
  QString name(int i) const {
    static const char* const people[] = {"Анна", "Вера", "Галина", "Дарья", "Елена", "Жанна"};
    const QString first = S(people[i % 6]);
    // The longest names a secretary meets: a double surname, and a double
    // first name beside it.
    if (longNames && i % 6 == 1) return S("Анастасия-Александра Великорецкая-Преображенская");
    // The first name lands in the middle of the long form and at the end of the short one, so both
    // forms still differ from person to person.
    return longNames ? S("Константинопольская-Преображенская ") + first + S(" Александровна")
                     : S("Иванова ") + first;
  }
  QString club() const {
    return longNames ? S("Спортивная школа олимпийского резерва по художественной гимнастике "
                         "имени заслуженного тренера")
                     : S("Олимп");
  }
  QString coach() const {
    return longNames ? S("Петрова Мария Ивановна, Сидорова Ольга Петровна, Кузнецова Анна")
                     : S("Петрова");
  }
  QString city() const {
    return longNames ? S("Санкт-Петербург, Ленинградская область") : S("Тверь");
  }
};

// Appends the four time fields to a copy of `more` and returns it, so the caller's list stays as
// it was. Hours are padded to two digits, 9 becoming "09", and the minutes are fixed at "00": only
// whole hours can be given.
data::FieldValues timed(int hourFrom, int hourTo, data::FieldValues more = {}) {
  more.emplace_back("FLOW_HOUR_FROM", QStringLiteral("%1").arg(hourFrom, 2, 10, QLatin1Char('0')));
  more.emplace_back("FLOW_MIN_FROM", S("00"));
  more.emplace_back("FLOW_HOUR_TO", QStringLiteral("%1").arg(hourTo, 2, 10, QLatin1Char('0')));
  more.emplace_back("FLOW_MIN_TO", S("00"));
  return more;
}

// The fitness group's ten tests.
const char* const kFitnessTests[] = {"Челночный бег 3x10 м",
                                     "Прыжок в длину с места",
                                     "Подтягивание",
                                     "Наклон вперёд",
                                     "Пресс за 30 секунд",
                                     "Бег 30 м",
                                     "Отжимания",
                                     "Шпагат",
                                     "Мост",
                                     "Равновесие"};

// Three full rounds of five marks, their sums, lowest and highest struck.
data::FieldValues kataMarks() {
  // The field names are put together from the round, for example GIRL_KAT_1_RES_0 to
  // GIRL_KAT_1_RES_4 for the marks of round 1.
  data::FieldValues v;
  for (const char* round : {"1", "2", "F"}) {
    const QString p = S("GIRL_KAT_") + S(round);
    // Marks rise with the index: 8.0, 8.2, 8.4, 8.6, 8.8. That is why the lowest is at index 0 and
    // the highest at index 4 in the two fields below; change the formula and those indexes must
    // follow.
    for (int k = 0; k < 5; ++k) v.emplace_back(p + S("_RES_") + QString::number(k), 8.0 + k * 0.2);
    v.emplace_back(p + S("_RES"), 24.6);
    v.emplace_back(p + S("_MIN_N"), 0);
    v.emplace_back(p + S("_MAX_N"), 4);
  }
  // The two qualifying rounds together: 24.6 + 24.6. The final is left out of it.
  v.emplace_back("GIRL_KAT_1_2_RES", 49.2);
  return v;
}

// Works from the top of the tree down, since each node is created through its parent: event,
// judges and day, then groups with their flow and entries. The ordinary event comes first and the
// artistic one second, both in the same builder. `entries` applies to each group; zero gives
// groups with an empty flow.
Competition buildWith(support::Builder& b, int entries, const Names& n) {
  using support::Sport;
  Competition c;
  const QString full =
      S("Открытое первенство Ленинградской области по художественной гимнастике, аэробике, "
        "эстетической гимнастике и ОФП памяти заслуженного тренера");
  const auto ev = b.event(S("Открытое первенство области"),
                          {{"EVENT_FULLNAME", full},
                           {"EVENT_START", S("12.03.2021")},
                           {"EVENT_END", S("14.03.2021")},
                           {"EVENT_CITY", S("Санкт-Петербург")},
                           {"EVENT_PLACE", S("Дворец спорта «Юбилейный»")},
                           {"EVENT_ORGANIZER", S("Федерация гимнастики Ленинградской области")},
                           {"EVENT_LOGO", logo()},
                           {"EVENT_LOGO_PRINT", 1}});
  c.event = ev.key;
  static const char* const roles[] = {
      "Главный судья", "Главный секретарь", "Судья", "Судья", "Судья", "Судья"};
  // Judges start from the fourth person, so j = 0 to 5 takes people 3, 4, 5, 0, 1, 2. The role
  // comes from the same j, which ties this loop to the length of `roles`.
  for (int j = 0; j < 6; ++j)
    ev.judge(n.name(j + 3), j + 1,
             {{"JUDGE_SIGN", true},
              {"JUDGE_CATEGORY", S(roles[j])},
              {"JUDGE_GRADE", S("Всероссийская категория")},
              {"JUDGE_CITY", n.city()},
              {"JUDGE_REGION", S("Ленинградская область")}});
  const auto day = ev.day(S("1-й день"), {{"DATE_VALUE", S("12.03.2021")}, {"DATE_N", 1}});
  c.day = day.key;

  // Gives a group one flow with `entries` entries. The fields common to all disciplines are built
  // here, and `marks` adds those of the discipline, the same for every entry.
  auto entriesOf = [&](const support::Node& g, const data::FieldValues& marks, bool team) {
    const auto f = g.flow(S("Поток 1: 10:00-11:00"));
    for (int i = 0; i < entries; ++i) {
      // Results fall by 1.25 per entry, so the places follow the entry order without ties: i = 2
      // gets 27.5 and place 3.
      data::FieldValues v = support::overlay({{"GIRL_RESULT", 30.0 - i * 1.25},
                                              {"GIRL_POS", i + 1},
                                              {"GIRL_CITY", n.city()},
                                              {"GIRL_TEAM", n.club()},
                                              {"GIRL_COACH", n.coach()},
                                              {"GIRL_DOB", S("2012")},
                                              {"GIRL_CATEGORY", S("КМС")}},
                                             marks);
      const auto girl = f.girl(team ? S("Команда ") + n.club() : n.name(i), i + 1, v);
      // A team is a single entry under the club's name; its five members hang on that entry and
      // have no results of their own.
      if (team) girl.team({n.name(0), n.name(1), n.name(2), n.name(3), n.name(4)});
    }
  };
  // Creates a group lasting one hour from `hour`, fills it and records its key. `what` is no text
  // of the competition: it becomes part of the file name, and callers find the group by it.
  auto group = [&](const char* what, const char* title, Sport s, int hour, data::FieldValues more,
                   const data::FieldValues& marks, bool team = false) {
    // `more` is this lambda's own copy, so the fields added here don't leak into the lists the
    // calls below pass in.
    more = timed(hour, hour + 1, more);
    more.emplace_back("FLOW_AGE_FROM", 2008);
    more.emplace_back("FLOW_AGE_TO", 2010);
    more.emplace_back("FLOW_DATE", S("12.03.2021"));
    if (team) more.emplace_back("FLOW_GROUP", 1);
    // The tree's own form of a group's text: its times, then its name.
    const QString text = QStringLiteral("%1:00-%2:00 Группа: ").arg(hour).arg(hour + 1) + S(title);
    const auto g = day.group(text, s, more);
    entriesOf(g, marks, team);
    // Recorded in the order of the calls, which later decides the file numbers of the protocols.
    c.groups.push_back({g.key, S(what), s, team});
  };
  // Out of time order on purpose: the documents list them by time.
  b.brake(day, S("12:00-12:15 Награждение"), timed(12, 12));
  group("rhythmic", "Юниорки 2008-2010 г.р., кандидаты в мастера спорта", Sport::Rhythmic, 10,
        {{"FLOW_VID", S("4 вида")}, {"FLOW_V1", 1}, {"FLOW_V2", 2}, {"FLOW_V3", 3}, {"FLOW_V4", 4}},
        {{"GIRL_RESULT_V1", 12.35}, {"GIRL_RESULT_V2", 11.1}});
  group("rhythmic-teams", "Групповые упражнения, юниорки", Sport::Rhythmic, 11,
        {{"FLOW_VID", S("2 вида")}, {"FLOW_V1", 1}, {"FLOW_V2", 2}}, {}, true);
  group("aerobics", "Индивидуальные выступления, девочки", Sport::Aerobics, 13,
        {{"FLOW_AER_CAT", 0},
         {"FLOW_AER_SEX", 1},
         {"FLOW_AER_AGE", 0},
         {"FLOW_AER_YEAR", S("2012-2013")}},
        {{"GIRL_RESULT_AER_E", 8.333}, {"GIRL_RESULT_AER_A", 7.5}});
  // The number of tests is written as a field of its own beside the tests' names, so it has to
  // agree with the loops below and with the length of kFitnessTests.
  data::FieldValues tests = {{"FLOW_OFP_N", 10}};
  for (int k = 1; k <= 10; ++k)
    tests.emplace_back(QStringLiteral("FLOW_OFP_EX%1").arg(k), S(kFitnessTests[k - 1]));
  // Field numbers run from 1 while the array runs from 0: FLOW_OFP_EX1 is kFitnessTests[0], and
  // its mark is GIRL_RESULT_OFP1.
  data::FieldValues ofpMarks = {{"GIRL_RESULT", 29.75}};
  for (int k = 1; k <= 10; ++k)
    ofpMarks.emplace_back(QStringLiteral("GIRL_RESULT_OFP%1").arg(k), 2.75);
  group("fitness", "ОФП, девочки 2012-2013 г.р.", Sport::Fitness, 14, tests, ofpMarks);
  group("aesthetic", "Эстетическая гимнастика, девочки 10-12 лет", Sport::Aesthetic, 15,
        {{"FLOW_EST_GR", 1}}, {{"GIRL_RESULT_EST_TV", 5.2}, {"GIRL_RESULT_EST_PRED", 17.5}}, true);
  group("kata", "Ката, юноши 12-13 лет", Sport::Kata, 16,
        {{"FLOW_KAT_EX", 3},
         {"FLOW_KAT_NAME", S("ЮНОШИ 12-13 лет")},
         {"FLOW_KAT_KATA_NAME1", S("Хэйан Сёдан")},
         {"FLOW_KAT_KATA_NAME2", S("Хэйан Нидан")},
         {"FLOW_KAT_KATA_NAME3", S("Бассай Дай")}},
        kataMarks());
  group("men", "Мужчины, многоборье", Sport::Men, 17,
        {{"FLOW_MAN_CAT", 1}, {"FLOW_VID", S("2 вида")}, {"FLOW_V1", 1}, {"FLOW_V2", 2}}, {});

  // A second event, because the artistic writers take a day and an event of their own. The event
  // and its day are both marked artistic, by EVENT_ART and DATE_ART.
  const auto art = b.event(S("Первенство области по спортивной гимнастике"),
                           {{"EVENT_FULLNAME", full},
                            {"EVENT_START", S("20.04.2021")},
                            {"EVENT_END", S("21.04.2021")},
                            {"EVENT_CITY", S("Санкт-Петербург")},
                            {"EVENT_ART", true},
                            {"EVENT_LOGO", logo()},
                            {"EVENT_LOGO_PRINT", 1}});
  c.artEvent = art.key;
  for (int j = 0; j < 6; ++j)
    art.judge(n.name(j), j + 1,
              {{"JUDGE_SIGN", true}, {"JUDGE_CATEGORY", S(roles[j])}, {"JUDGE_CITY", n.city()}});
  const auto artDay =
      art.day(S("1-й день"), {{"DATE_VALUE", S("20.04.2021")}, {"DATE_N", 1}, {"DATE_ART", true}});
  c.artDay = artDay.key;
  // Women are created first although their hour, 11 to 12, comes after the men's 10 to 11, so this
  // day is out of time order too.
  for (bool men : {false, true}) {
    const auto g = artDay.group(
        men ? S("10:00-11:00 Группа: Юниоры") : S("11:00-12:00 Группа: Юниорки"), Sport::Artistic,
        timed(men ? 10 : 11, men ? 11 : 12,
              {{"FLOW_ART_MAN", men},
               {"FLOW_ART_GRADE_NUMBER", 3},
               {"FLOW_ART_GRADE_NAME", S("1 разряд")},
               {"FLOW_ART_AGE_NAME", men ? S("Юниоры (13-15 лет)") : S("Юниорки (13-15 лет)")},
               {"FLOW_ART_AGE_NUMBER", 3},
               {"FLOW_ART_TYPE", true}}));
    const auto f = g.flow(S("Поток 1"));
    for (int i = 0; i < entries; ++i) {
      // The total adds up the apparatus below: six for men, four for women.
      data::FieldValues v = {{"GIRL_RESULT", (men ? 6 : 4) * (12.5 - i * 0.25)},
                             {"GIRL_POS", i + 1},
                             {"GIRL_CITY", n.city()},
                             {"GIRL_TEAM", n.club()},
                             {"GIRL_COACH", n.coach()},
                             {"GIRL_CATEGORY", S("1 р.")},
                             {"GIRL_ART_VK", false},
                             {"GIRL_DOB", S("2008")}};
      // Every apparatus placed, so that the apparatus sheet has its rows.
      for (int a = 1; a <= 6; ++a) {
        // The same mark and place on each apparatus: i = 1 gets 12.25 and place 2 everywhere. The
        // total above is then 6 * 12.25 = 73.5 for men and 4 * 12.25 = 49.0 for women; both
        // formulas have to change together.
        v.emplace_back(QStringLiteral("GIRL_RESULT_V%1").arg(a), 12.5 - i * 0.25);
        v.emplace_back(QStringLiteral("GIRL_POS_V%1").arg(a), i + 1);
      }
      f.girl(n.name(i), i + 1, v);
    }
    c.artGroups.push_back({g.key, men ? S("artistic-men") : S("artistic-women"), Sport::Artistic});
  }
  return c;
}

// The cards of the seven kinds, as the card window shows them for the
// competition's entries: rhythmic, a rhythmic team, artistic women and men,
// fitness tests, an aesthetic group, aerobics and kata.
struct Card {
  // Names the card in the list of written documents and, with hyphens for spaces, in its file
  // name.
  QString what;
  documents::cards::CardWriter writer;
  documents::cards::CardSheet sheet;
};
// Each sheet starts as a copy of an earlier one, `person` or `team`, and then gets the block of
// its own discipline. A field set on `person` therefore shows up on all the cards unless a later
// line replaces it.
std::vector<Card> cards(const Names& n) {
  using documents::cards::CardSheet;
  using documents::cards::CardWriter;
  CardSheet person;
  person.name = n.name(1);
  person.birth = S("2008");
  person.city = n.city();
  person.club = n.club();
  person.coach = n.coach();
  person.rank = S("КМС");
  static const char* const rhythmic[] = {
      "Без предмета", "Скакалка", "Обруч", "Мяч", "Булавы", "Лента", "3 + 2 предмета (групповые)"};
  // All seven rows get their titles with empty marks; the two rows below are then overwritten as
  // performed. Their marks add up to the total: 12,350 + 11,100 = 23,450.
  for (size_t i = 0; i < 7; ++i) person.apparatus[i] = {S(rhythmic[i]), QString(), QString()};
  person.apparatus[1] = {S("Скакалка"), S("12,350"), S("1")};
  person.apparatus[2] = {S("Обруч"), S("11,100"), S("2")};
  person.total = {S("Итого:"), S("23,450"), S("1")};
  // Takes the sheet by value, so the original keeps its members. The list is filled up to nine
  // with empty rows: a count of 5 gives five people and four blanks.
  auto members = [&](CardSheet s, int count) {
    s.members.clear();
    for (int i = 0; i < count; ++i) s.members.push_back({n.name(i), S("2008"), S("КМС")});
    for (int i = count; i < 9; ++i) s.members.push_back({});
    return s;
  };
  std::vector<Card> out;
  out.push_back({S("card rhythmic"), CardWriter::CardToWord, person});
  CardSheet team = members(person, 5);
  team.name = S("Команда ") + n.club();
  team.team = true;
  team.composer = n.coach();
  out.push_back({S("card rhythmic team"), CardWriter::CardToWord, team});
  for (bool men : {false, true}) {
    static const char* const women[] = {
        "Опорный прыжок", "Разновысокие брусья", "Бревно", "Вольные упражнения", "", "", ""};
    static const char* const man[] = {
        "Вольные упражнения",  "Конь",        "Кольца", "Опорный прыжок",
        "Параллельные брусья", "Перекладина", ""};
    CardSheet art = person;
    art.ART = true;
    art.ART_MAN = men;
    // The rows past the last apparatus, one for men and three for women, have neither title nor
    // mark. The totals match the filled rows: 6 * 12,500 = 75,000 and 4 * 12,500 = 50,000.
    for (size_t i = 0; i < 7; ++i)
      art.apparatus[i] = {S(men ? man[i] : women[i]), i < (men ? 6u : 4u) ? S("12,500") : QString(),
                          i < (men ? 6u : 4u) ? S("1") : QString()};
    art.total = {S("Итого:"), men ? S("75,000") : S("50,000"), S("1")};
    out.push_back(
        {men ? S("card artistic men") : S("card artistic women"), CardWriter::CardToWord, art});
  }
  CardSheet ofp = person;
  for (const char* t : kFitnessTests) ofp.ofp.tests.push_back({S(t), S("2.75")});
  ofp.ofp.total = {S("Итого: (результат/место)"), S("29.75"), S("1")};
  out.push_back({S("card fitness"), CardWriter::OFP_CardToWord, ofp});
  // Starts from the team, keeping its name and composer, and replaces its five members with nine.
  // People 6 to 8 repeat 0 to 2.
  CardSheet est = members(team, 9);
  est.est.category = S("Эстетическая гимнастика, девочки 10-12 лет");
  // The ninth text is the sum of the fourth and the eighth: 17.500 + 21.900 = 39.400.
  est.est.results = {S("5.200"), S("8.200"),  S("6.300"),  S("17.500"), S("7.200"), S("8.300"),
                     S("6.400"), S("21.900"), S("39.400"), S("2"),      S("1"),     S("1")};
  out.push_back({S("card aesthetic"), CardWriter::EST_CardToWord, est});
  CardSheet aer = members(person, 2);
  aer.group = S("Индивидуальные выступления, девочки");
  aer.composer = n.coach();
  // The figures agree with each other: 8.333 + 7.500 + 0.850 - 0.30 = 16.383.
  aer.aer.results = {S("8.333"), S("7.500"), S("0.850"), S("0.30"), S("16.383"), S("1")};
  out.push_back({S("card aerobics"), CardWriter::AER_CardToWord, aer});
  CardSheet kat = person;
  kat.group = S("Ката, юноши 12-13 лет");
  // One row per round: five marks, the round's result and two cells left empty. The first and last
  // marks are struck, being the lowest and the highest.
  for (size_t r = 0; r < 3; ++r) {
    kat.kat.cells[r] = {S("8.0"), S("8.2"),  S("8.4"),  S("8.6"),
                        S("8.8"), S("24.6"), QString(), QString()};
    kat.kat.struck[r] = {true, false, false, false, true};
  }
  // These must come after the loop, which assigns whole rows and would blank them again.
  kat.kat.cells[0][6] = S("49.2");
  kat.kat.cells[0][7] = S("1");
  kat.kat.cells[2][7] = S("1");
  out.push_back({S("card kata"), CardWriter::KAT_CardToWord, kat});
  return out;
}

}  // namespace

// Works on a copy, so one full summary can be cut many ways. Asking for more gymnasts than there
// are keeps them all.
documents::ArtSummary artSummaryOf(const documents::ArtSummary& full, int gymnasts, Blocks blocks) {
  documents::ArtSummary s = full;
  const size_t n = std::min(size_t(gymnasts), s.lines.size());
  s.lines.resize(n);
  for (size_t a = 0; a < 6; ++a) {
    auto& p = s.placed[a];
    p.resize(std::min(n, p.size()));
    if (blocks == Blocks::Gaps) {
      // Runs from the back, so that an erase doesn't shift the indexes still to be visited. The
      // block number moves the gaps: block 0 loses 0, 3, 6, block 1 loses 2, 5, 8 and block 2
      // loses 1, 4, 7.
      for (size_t i = p.size(); i-- > 0;)
        if ((i + a) % 3 == 0) p.erase(p.begin() + long(i));
    } else if (blocks == Blocks::Uneven) {
      // With n = 8 the blocks lose 0, 2, 4, 6, 8 and 10 places. The division drops the remainder,
      // and the subtraction is done in int so that the last block stops at zero instead of
      // wrapping round.
      p.resize(size_t(std::max(0, int(p.size()) - int(a * n / 4))));
    }
  }
  return s;
}

// Adds to whatever the builder already holds and leaves it with the caller, who can go on building
// before releasing the database.
Competition buildCompetition(support::Builder& b, int entries, bool longNames) {
  return buildWith(b, entries, Names{longNames});
}

// Runs the writers one after another, numbering the files in that order. A document counts as
// written when its file exists afterwards; the writers' own return values are not looked at.
std::vector<Written> writeEveryDocument(const QString& folder, int entries, bool longNames,
                                        QStringList* failed) {
  QDir().mkpath(folder);
  const QDir out(folder);
  auto b = std::make_unique<support::Builder>();
  const Competition c = buildCompetition(*b, entries, longNames);
  // Nothing can be added through the builder's nodes after this point. The competition remains the
  // program's database after the return.
  core::setDb(b->release());
  core::app().DocLanguage = 0;

  // Both have to outlive the runs below, since the writers' dialogs are answered through them.
  platform::ScriptedDialogs dialogs;
  ScriptedDocDialogs docDialogs;
  std::vector<Written> written;
  // Runs one writer and files the outcome under `written` or `failed`. With no `failed` list a
  // missing document is simply absent from the result.
  auto run = [&](const QString& name, const QString& what, const auto& writer) {
    const QString file = out.filePath(name);
    // A file left by an earlier run would otherwise pass for one written now.
    QFile::remove(file);
    // The dialogs pile up over all the runs; the count taken here limits the reason given below to
    // the texts this writer has shown.
    const size_t before = dialogs.shown().size();
    writer(file);
    if (QFileInfo::exists(file)) {
      written.push_back({file, what});
    } else if (failed) {
      QString why;
      for (size_t i = before; i < dialogs.shown().size(); ++i)
        why += u' ' + dialogs.shown()[i].text;
      *failed << what + why;
    }
  };
  auto job = [&](const QString& node, const QString& file) {
    WriterJob j;
    j.nodeKey = node;
    j.toPDF = false;
    j.language = 0;
    j.docFileName = file;
    return j;
  };

  run(S("01-information.docx"), S("event information"),
      [&](const QString& f) { EventInfo(job(c.day, f)); });
  run(S("02-programme.xlsx"), S("programme"), [&](const QString& f) { EventProg(job(c.day, f)); });
  run(S("03-entry-list.xlsx"), S("entry list"),
      [&](const QString& f) { ListOfGirls(job(c.day, f)); });
  run(S("04-start-list.xlsx"), S("start list"),
      [&](const QString& f) { StartProt(job(c.day, f), false); });
  run(S("05-judges-certificate.docx"), S("judges' certificate"),
      [&](const QString& f) { JudgesTeam(job(c.day, f)); });
  run(S("06-judges-list.xlsx"), S("judges' list"),
      [&](const QString& f) { JudgesTeam_(job(c.day, f), true); });
  // Goes on from the six fixed numbers above and is shared by everything below: the seven groups
  // take 07 to 13, the artistic protocols 14 and 15, and the cards begin at 19.
  int k = 7;
  for (const Competition::Group& g : c.groups) {
    run(QStringLiteral("%1-protocol-%2.xlsx").arg(k++, 2, 10, QLatin1Char('0')).arg(g.what),
        S("summary protocol ") + g.what, [&](const QString& f) {
          SummaryJob j;
          j.groupKey = g.key;
          j.eventKey = c.event;
          j.docFileName = f;
          j.apparatusPicture = [](int) { return QByteArray(); };
          switch (g.sport) {
            case support::Sport::Aerobics: aerobicsSummary(j); break;
            case support::Sport::Fitness: fitnessSummary(j); break;
            case support::Sport::Aesthetic: aestheticSummary(j); break;
            case support::Sport::Kata: kataSummary(j); break;
            // The rhythmic groups come here, and so does the men's group.
            default: rhythmicSummary(j); break;
          }
        });
  }
  for (const Competition::Group& g : c.artGroups) {
    run(QStringLiteral("%1-protocol-%2.xlsx").arg(k++, 2, 10, QLatin1Char('0')).arg(g.what),
        S("summary protocol ") + g.what, [&](const QString& f) {
          ArtSummaryJob j;
          j.groupKey = g.key;
          j.eventKey = c.artEvent;
          j.kind = kArtBoth;
          j.docFileName = f;
          artSummary(j);
        });
  }
  // One job serves three writers. Each lambda sets its own file name just before the call, which
  // works because run calls the lambda at once.
  ArtDayJob artDay;
  artDay.dayKey = c.artDay;
  run(QStringLiteral("%1-artistic-start.xlsx").arg(k++), S("artistic start protocol"),
      [&](const QString& f) {
        artDay.docFileName = f;
        ART_StartProt(artDay);
      });
  run(QStringLiteral("%1-artistic-judges.xlsx").arg(k++), S("artistic judges' protocols"),
      [&](const QString& f) {
        artDay.docFileName = f;
        ART_JudgesProt(artDay);
      });
  run(QStringLiteral("%1-artistic-programme.xlsx").arg(k++), S("artistic programme"),
      [&](const QString& f) {
        artDay.docFileName = f;
        ART_EventProg(artDay);
      });
  // The cards are left open, unsaved, in a fresh temporary folder each:
  // taken from there into this one.
  for (const Card& card : cards(Names{longNames})) {
    // The replacement covers the whole name: "19-card rhythmic.docx" becomes
    // "19-card-rhythmic.docx".
    const QString name = QStringLiteral("%1-%2.docx").arg(k++).arg(card.what).replace(u' ', u'-');
    run(name, card.what, [&](const QString& f) {
      // Forgets the previous card, so that the last opened document below can only be this one's.
      platform::clearOpenedDocuments();
      const QString event = card.sheet.ART ? c.artEvent : c.event;
      documents::cards::runCardWriter(card.writer, core::db(), event, card.sheet);
      const QStringList opened = platform::openedDocuments();
      // No document was opened, so no file appears under the name and run reports the card as
      // failed.
      if (opened.isEmpty()) return;
      const QFileInfo left(opened.back());
      // QFile::rename doesn't overwrite; it relies on run having removed the old file first.
      QFile::rename(left.filePath(), f);
      // The folder is deleted with all its contents, so its path is checked first: a document
      // opened from anywhere else keeps its folder.
      if (left.absolutePath().startsWith(QDir::tempPath() + QStringLiteral("/tarvex-")))
        QDir(left.absolutePath()).removeRecursively();
    });
  }
  platform::clearOpenedDocuments();
  return written;
}

}  // namespace documents::look
