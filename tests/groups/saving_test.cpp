/*
 * Tests the rules and the storage behind the builder without its window: the refusals before a
 * save, the values derived from the settings, saveGroup and the reading back for a re-build.
 * Settings and rows are turned into a SaveInput, saveGroup writes the group, its flows, entries
 * and team members, and the tests read these rows from the database again. Tests that store
 * something share the SaveTest fixture with an in-memory database; the others call plain functions
 * on values. The two failure points that matter most are a save that breaks off midway and a
 * re-build that must replace the old group completely.
 */
#include <gtest/gtest.h>

#include "data/fields.h"
#include "fixture.h"
#include "groups/flowlogic.h"
#include "groups/saving/groupload.h"
#include "groups/saving/groupsave.h"
#include "schedule/timing.h"

using namespace groups;
using namespace groups::saving;
using data::Table;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Makes a filled list row. The flow and its time are given as texts, as the list holds them, and
// flowTable reads the spans from there, so rows of the same flow should carry the same time.
BuilderRow row(const QString& n, const QString& name, const QString& flow,
               const QString& time = "09:00 - 09:30") {
  BuilderRow r;
  r.number = n;
  r.name = name;
  r.birth = "2014";
  r.city = S("Тверь");
  r.club = S("Юность");
  r.coach = S("Тренер А");
  r.grade = "1";
  r.flow = flow;
  r.flowTime = time;
  return r;
}

// Every table's row count, to show that a failed save left nothing.
std::vector<qint64> counts(data::Database& db) {
  // Row counts reveal added or removed rows but not changed values, which is why the failure test
  // also compares a snapshot of FLOWS.
  std::vector<qint64> out;
  for (Table t : {Table::EVENTS, Table::DATES, Table::JUDGES, Table::FLOWS, Table::SUBFLOWS,
                  Table::GIRLS, Table::RES, Table::TEAMS, Table::RESTABLE})
    out.push_back(db.count(t));
  return out;
}

// Gives a test a new database with one competition and helpers that read a saved group from the
// tables, so the checks see what was stored and not what saveGroup returned.
struct SaveTest : ::testing::Test {
  std::unique_ptr<grtest::Competition> comp;
  void SetUp() override {
    // The database comes first, as the competition is created in the current one.
    core::setDb(data::Database::createInMemory());
    comp = std::make_unique<grtest::Competition>();
  }
  void TearDown() override {
    comp.reset();
    core::closeDb();
  }
  data::Database& db() { return core::db(); }

  // Builds the input as for a new group on the competition's day; a test that re-builds sets
  // replaces afterwards.
  SaveInput input(GroupSettings s, std::vector<BuilderRow> rows) {
    SaveInput in;
    in.s = s;
    in.rows = std::move(rows);
    // The rows have been moved, so the flows are worked out from in.rows. The 540 minutes, 09:00,
    // serve as the start when the list is empty.
    in.flows = flowTable(in.rows, 9 * 60);
    in.name = timeRange(in.flows) + S(" Группа");
    in.date = "05.03.2024";
    in.dayKey = comp->day.key;
    // Men's gymnastics has a list of its own. Apparatus texts become codes by their place in this
    // list, so it has to fit the discipline.
    in.orderItems = s.discipline == 6 ? manOrderItems() : standardOrderItems();
    return in;
  }
  // The row is dereferenced without a check, so the group must still be stored when this is
  // called.
  data::Row group(const SavedGroup& g) {
    return *db().first(Table::FLOWS, data::keyIs(Table::FLOWS, g.group.key));
  }
  // Finds the entries of all the group's flows through the full key. Ordering by GIRL_ID gives the
  // order of insertion, which lets a test match them with the rows it passed in.
  std::vector<data::Row> girls(const SavedGroup& g) {
    std::vector<data::Row> out;
    for (const data::Row& r :
         db().select(Table::GIRLS, data::branchOf(Table::GIRLS, g.group.fullKey),
                     QStringLiteral("GIRL_ID")))
      out.push_back(r);
    return out;
  }
  // The members hang on the entry by its key. Use it for entries of teams, since an individual
  // entry has no TEAMS row to dereference.
  data::Row team(const data::Row& girl) {
    return *db().first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, girl.text(fld::GIRL_KEY)));
  }
};

// ---------------------------------------------------------------- checks

TEST(SaveChecks, RefusalsInTheirOrder) {
  // The starting point is a group that passes: two apparatus with both boxes enabled and filled. A
  // case then changes just what it is about.
  auto rhythmic = [] {
    GroupSettings s;
    s.vidPos = 2;
    s.orderEnabled = {true, true, false, false, false, false};
    s.orderPos = {1, 2, 0, 0, 0, 0};
    return s;
  };
  // An empty focus means that the save is allowed, while Focus::None is a refusal that points at
  // no control. A box of -1 leaves the box number unchecked.
  struct Case {
    const char* what;
    std::function<void(CheckInput&)> change;
    std::optional<Focus> focus;  // nullopt: saved
    int box = -1;
  };
  const Case cases[] = {
      {"a plain rhythmic group", [](CheckInput&) {}, std::nullopt},
      {"22:00 + 2 h ends at 24:00",
       [](CheckInput& c) {
         // 1320 + 120 = 1440 minutes, exactly midnight, and that is already refused; the next case
         // ends at 1439 and passes.
         c.start = 22 * 60;
         c.duration = 120;
       },
       Focus::None},
      {"22:00 + 1:59 ends before it",
       [](CheckInput& c) {
         c.start = 22 * 60;
         c.duration = 119;
       },
       std::nullopt},
      {"no apparatus", [](CheckInput& c) { c.s.vidPos = 0; }, Focus::Vid},
      {"only Б.П.",
       [](CheckInput& c) {
         // With wa set no apparatus has to be chosen, and no order box is enabled that would need
         // a value.
         c.s.vidPos = 0;
         c.s.wa = true;
         c.s.orderEnabled = {};
       },
       std::nullopt},
      {"box 4 enabled, empty",
       [](CheckInput& c) {
         // The first three boxes are filled and the fourth is enabled at position 0, so the
         // refusal names index 3.
         c.s.orderEnabled = {true, true, true, true, false, false};
         c.s.orderPos = {1, 2, 3, 0, 0, 0};
       },
       Focus::Order, 3},
      {"boxes 5 and 6 are not tested",
       [](CheckInput& c) { c.s.orderEnabled = {true, true, false, false, true, true}; },
       std::nullopt},
      {"aerobics skips both",
       [](CheckInput& c) {
         // No apparatus and empty boxes would stop a rhythmic group twice over; discipline 5 is
         // exempt from both checks.
         c.s.discipline = 5;
         c.s.vidPos = 0;
         c.s.orderPos = {};
       },
       std::nullopt},
      {"aesthetic skips both",
       [](CheckInput& c) {
         c.s.est = true;
         c.s.vidPos = 0;
       },
       std::nullopt},
      {"fitness tests with no exercise",
       [](CheckInput& c) {
         // Without an apparatus as well, yet the refusal points at the exercises: for fitness
         // tests that check takes the place of the apparatus check.
         c.s.ofp = true;
         c.s.vidPos = 0;
       },
       Focus::Exercises},
      {"fitness tests with one",
       [](CheckInput& c) {
         c.s.ofp = true;
         c.ofpTicked = 1;
       },
       std::nullopt},
  };
  for (const Case& k : cases) {
    // The input is new for each case, with 3 rows and an end at 540 + 60 = 600 minutes, so one
    // case cannot influence the next.
    CheckInput in;
    in.rows = 3;
    in.start = 9 * 60;
    in.duration = 60;
    in.s = rhythmic();
    in.dayText = "05.03.2024";
    k.change(in);
    const auto r = refusal(in);
    // Checked with ASSERT first, because the lines below dereference both optionals.
    ASSERT_EQ(r.has_value(), k.focus.has_value()) << k.what;
    if (!r) continue;
    EXPECT_EQ(r->focus, *k.focus) << k.what;
    if (k.box >= 0) {
      EXPECT_EQ(r->box, k.box) << k.what;
    }
  }
  // 1380 + 60 = 1440 is midnight again; here the text is compared, which must contain the day as
  // it was passed in.
  CheckInput late;
  late.start = 23 * 60;
  late.duration = 60;
  late.dayText = "05.03.2024";
  EXPECT_EQ(refusal(late)->message,
            S("При текущих настройках группы время окончания соревнований 05.03.2024 выходит за "
              "пределы даты. (позже 24.00). Проверьте настройки!"));
}

// The two years are swapped when they stand in the wrong order. This needs both texts to be years,
// so an age word or an empty box stays where it was typed.
TEST(SaveChecks, YearsComeEarlierFirstAndNoneIsLost) {
  EXPECT_EQ(orderedYears("2012", "2010"), std::make_pair(QString("2010"), QString("2012")));
  EXPECT_EQ(orderedYears("2010", "2012"), std::make_pair(QString("2010"), QString("2012")));
  // A typed text that is no year keeps both boxes as they are.
  EXPECT_EQ(orderedYears(S("взрослые"), "2010"), std::make_pair(S("взрослые"), QString("2010")));
  EXPECT_EQ(orderedYears("", "2010"), std::make_pair(QString(), QString("2010")));
}

TEST(SaveValues, NamesCodesAndNumbers) {
  // For ordinary disciplines the name is the time range followed by the given text. For discipline
  // 8 the given text is ignored, and the name is composed of age, grade and stage behind the time.
  EXPECT_EQ(composedName({"10:00-11:30", S("Группа: x"), 1, true, {}, {}, {}}),
            S("10:00-11:30 Группа: x"));
  EXPECT_EQ(composedName({"10:00-11:30", S("ignored"), 8, true, S("Мальчики (7 лет)"),
                          S("3 юношеский разряд"), S("Квалификация")}),
            S("Группа: 10:00-11:30 Мальчики (7 лет), 3 юношеский разряд. Квалификация"));
  // The proposal takes the city and the coach of the row and a letter for the sex; without rows
  // there is nothing to propose.
  EXPECT_EQ(teamNameProposal({row("1", "A", "1")}, S("Женщины")), S("Тверь, Тренер А, Ж"));
  EXPECT_EQ(teamNameProposal({}, S("Женщины")), QString());
  EXPECT_EQ(teamGroupName(S("Тверь"), S("Финал")), S("Группа: Тверь. Финал"));

  // The D coefficient reads the same with either decimal sign.
  for (const char* typed : {"1.8", "1,8"}) {
    // The coefficient is typed text, and groupFields gives a list of names and values, so the
    // field is searched for and found confirms that it was there at all.
    GroupSettings s;
    s.discipline = 5;
    s.aerD = typed;
    bool found = false;
    for (const auto& [f, v] : groupFields(s))
      if (f == QLatin1String(fld::FLOW_AER_DD_K)) {
        found = true;
        EXPECT_DOUBLE_EQ(v.toDouble(), 1.8) << typed;
      }
    EXPECT_TRUE(found) << typed;
  }

  // The code is the position less one because of the empty first item: Б.П. gets 0 and the ball 3.
  // A text that is not in the list gives -1, the value also stored for unused boxes.
  const QStringList items = standardOrderItems();
  EXPECT_EQ(apparatusCode(S("Мяч"), items), 3);
  EXPECT_EQ(apparatusCode(S("Лента"), items), 5);
  EXPECT_EQ(apparatusCode(S("Б.П."), items), 0);
  EXPECT_EQ(apparatusCode(S("Выбор"), items), 7);
  EXPECT_EQ(apparatusCode(QString(), items), -1) << "the empty first item is never matched";
  EXPECT_EQ(apparatusCode(S("ОФП"), items), -1);

  // Halves are rounded to the even neighbour, 2.5 to 2 and 3.5 to 4. Text after the digits is
  // ignored, a text without a number gives 0, and 40000 shows that the range is wider than 16
  // bits.
  const std::pair<const char*, qint64> numbers[] = {
      {"12", 12}, {"2.5", 2}, {"3.5", 4}, {"7a", 7}, {"abc", 0}, {"", 0}, {" 40000", 40000}};
  for (const auto& [t, n] : numbers) EXPECT_EQ(startNumber(t), n) << t;
}

// The picture depends on the discipline and then on its own subdivision, so the cases vary one
// setting at a time: the group type, the men's category, or the artistic sex and grade.
TEST(SaveValues, GroupPictures) {
  struct Case {
    std::function<void(GroupSettings&)> set;
    int picture;
  };
  const Case cases[] = {
      {[](GroupSettings&) {}, 12},
      {[](GroupSettings& s) { s.group = true; }, 16},
      {[](GroupSettings& s) {
         s.group = true;
         s.groupType = 1;
       },
       48},
      {[](GroupSettings& s) {
         s.group = true;
         s.groupType = 2;
       },
       49},
      {[](GroupSettings& s) {
         s.ofp = true;
         s.discipline = 3;
       },
       25},
      {[](GroupSettings& s) {
         s.est = true;
         s.discipline = 4;
       },
       28},
      {[](GroupSettings& s) { s.discipline = 5; }, 29},
      {[](GroupSettings& s) {
         s.discipline = 6;
         s.manCat = 1;
       },
       31},
      {[](GroupSettings& s) {
         s.discipline = 6;
         s.manCat = 2;
       },
       32},
      {[](GroupSettings& s) {
         s.discipline = 7;
         s.katType = 1;
       },
       34},
      {[](GroupSettings& s) {
         s.discipline = 8;
         s.artSex = 0;
         s.artGrade = 0;
       },
       39},
      {[](GroupSettings& s) {
         s.discipline = 8;
         s.artSex = 0;
         s.artGrade = 3;
       },
       37},
      {[](GroupSettings& s) {
         s.discipline = 8;
         s.artSex = 1;
         s.artGrade = 0;
       },
       40},
      {[](GroupSettings& s) {
         s.discipline = 8;
         s.artSex = 1;
         s.artGrade = 2;
       },
       38},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Starts from default settings, which by themselves give picture 12.
    GroupSettings s;
    c.set(s);
    EXPECT_EQ(groupPicture(s), c.picture) << "case " << i++;
  }
}

TEST(SaveValues, FlowTableFromTheRows) {
  // Flow 1 appears in the first and the third row but yields one span. 09:00 to 09:40 is 540 to
  // 580 minutes, and 10:55 is 655.
  const std::vector<BuilderRow> rows = {row("1", "A", "1", "09:00 - 09:40"),
                                        row("2", "B", "2", "09:40 - 10:55"),
                                        row("3", "C", "1", "09:00 - 09:40")};
  EXPECT_EQ(flowTable(rows, 0), (std::vector<FlowSpan>{{540, 580}, {580, 655}}));
  EXPECT_EQ(timeRange(flowTable(rows, 0)), "09:00-10:55");
  // The second argument is the start for an empty list, which gives a single span of zero length;
  // with rows present, as above, it has no effect.
  EXPECT_EQ(flowTable({}, 600), (std::vector<FlowSpan>{{600, 600}}));
}

// ---------------------------------------------------------------- the save

TEST_F(SaveTest, TwoFlowsKeepListOrderAndTheirTimes) {
  GroupSettings s;
  s.vidPos = 2;
  s.vid = S("2 вида");
  // The times in the rows below fit these numbers: 8 entries * 2 exercises * 90 s = 1440 s or 24
  // minutes, 9 entries make 27 minutes, hence 09:24 and 09:51.
  s.ex = 2;
  s.sec = 90;
  s.numSf = "8";
  s.minSf = "3";
  // Positions 4 and 6 are the ball and the ribbon and are stored as codes 3 and 5.
  s.orderPos = {4, 6, 0, 0, 0, 0};
  std::vector<BuilderRow> rows;
  // Odd numbers up to 15 go to flow 1, eight entries; the eight even ones and number 17 go to flow
  // 2. The flows are interleaved so that grouping the entries by their place in the list would be
  // noticed.
  for (int i = 1; i <= 17; ++i) {
    // Flow 1 rows stand at the odd positions, whatever their place.
    BuilderRow r =
        row(QString::number(i), QStringLiteral("E%1").arg(i), i % 2 && i < 17 ? "1" : "2",
            i % 2 && i < 17 ? "09:00 - 09:24" : "09:24 - 09:51");
    r.vid = {S("Мяч"), S("Лента"), "", "", "", ""};
    rows.push_back(r);
  }
  const SavedGroup g = saveGroup(db(), input(s, rows));
  // ASSERT guards the indexing of flows below.
  ASSERT_EQ(g.flows.size(), 2u);
  EXPECT_EQ(g.entries, 17);
  EXPECT_EQ(g.flows[1].text, S("Поток 2: 09:24-09:51"));
  const data::Row f = group(g);
  EXPECT_EQ(f.text(fld::FLOW_PARENT), comp->day.key);
  EXPECT_EQ(f.text(fld::FLOW_HOUR_FROM) + f.text(fld::FLOW_MIN_FROM), "0900");
  EXPECT_EQ(f.text(fld::FLOW_HOUR_TO) + f.text(fld::FLOW_MIN_TO), "0951");
  // A full key is the parent's full key, a dot and the own key. Searching and removing a whole
  // branch depends on it, and the entries are checked for the same rule further down.
  EXPECT_EQ(f.text(fld::FLOW_FULLKEY), comp->day.fullKey + "." + g.group.key);
  EXPECT_EQ(f.text(fld::FLOW_FULLNAME), S("09:00-09:51 Группа"));
  EXPECT_EQ(f.integer(fld::FLOW_V1), 3);
  EXPECT_EQ(f.integer(fld::FLOW_V2), 5);
  // An unused apparatus is stored as -1, since 0 is a valid code, that of Б.П.
  EXPECT_EQ(f.integer(fld::FLOW_V3), -1);
  EXPECT_EQ(f.integer(fld::FLOW_EX), 2);
  EXPECT_EQ(f.integer(fld::FLOW_NUM_SF), 8);
  // A NULL flag and a stored false both read as not set, so the first check is needed to tell them
  // apart.
  EXPECT_FALSE(f.isNull(fld::FLOW_AER)) << "every discipline flag is written";
  EXPECT_FALSE(f.yes(fld::FLOW_AER));

  const auto flow1 = db().first(Table::SUBFLOWS, data::keyIs(Table::SUBFLOWS, g.flows[0].key));
  EXPECT_EQ(flow1->text(fld::SUBFLOW_NAME), S("Поток 1"));
  EXPECT_EQ(flow1->text(fld::SUBFLOW_FULLNAME), S("Поток 1: 09:00-09:24"));
  QStringList inFlow1;
  // Within the flow the entries must keep the order of the list, although rows of the other flow
  // lay between them.
  for (const data::Row& r : data::childrenOf(db(), Table::GIRLS, g.flows[0].key, "GIRL_ID"))
    inFlow1 << r.text(fld::GIRL_NAME);
  EXPECT_EQ(inFlow1, QStringList({"E1", "E3", "E5", "E7", "E9", "E11", "E13", "E15"}));
  const data::Row e = girls(g).front();
  EXPECT_EQ(e.integer(fld::GIRL_START_N), 1);
  EXPECT_EQ(e.integer(fld::GIRL_V1), 3);
  EXPECT_EQ(e.integer(fld::GIRL_V2), 5);
  EXPECT_EQ(e.integer(fld::GIRL_V6), -1);
  EXPECT_TRUE(e.yes(fld::GIRL_PERFORM));
  EXPECT_EQ(e.text(fld::GIRL_FULLKEY), g.flows[0].fullKey + "." + e.text(fld::GIRL_KEY));
  EXPECT_TRUE(e.isNull(fld::GIRL_RESULT)) << "a new entry carries no result";
  EXPECT_EQ(db().count(Table::TEAMS), 0) << "individual entries have no members";
}

TEST_F(SaveTest, AnEmptyListIsOneFlowWithoutEntries) {
  GroupSettings s;
  // A group with wa and no rows is valid; its single flow begins and ends at the start time passed
  // by input().
  s.wa = true;
  const SavedGroup g = saveGroup(db(), input(s, {}));
  ASSERT_EQ(g.flows.size(), 1u);
  EXPECT_EQ(g.flows[0].text, S("Поток 1: 09:00-09:00"));
  EXPECT_EQ(girls(g).size(), 0u);
}

// Every discipline stored and read back: the group's own fields, an entry's
// flags and, for teams, the members.
TEST_F(SaveTest, EveryDisciplineReadsBack) {
  // Set prepares the settings, members is the text of the one row, and check looks at the stored
  // group and entry. For teamMembers, 0 means a TEAMS row without active members, whereas -1 means
  // that there must be no such row.
  struct Case {
    const char* what;
    std::function<void(GroupSettings&)> set;
    QString members;  // of the one row
    std::function<void(const data::Row& group, const data::Row& entry)> check;
    int teamMembers = -1;  // members written, -1: no TEAMS row
  };
  const Case cases[] = {
      {"individual",
       [](GroupSettings& s) {
         s.ageGroup = 3;
         s.ageGroupName = S("Девочки");
         // The position of the category is stored as FLOW_STEP_NUM, next to the name of the stage.
         s.categoryPos = 2;
         s.stageName = S("Финал");
       },
       {},
       [](const data::Row& f, const data::Row& e) {
         EXPECT_EQ(f.integer(fld::FLOW_AGE_GROUP_NUM), 3);
         EXPECT_EQ(f.text(fld::FLOW_AGE_GROUP_NAME), S("Девочки"));
         EXPECT_EQ(f.integer(fld::FLOW_STEP_NUM), 2);
         EXPECT_EQ(f.text(fld::FLOW_STEP_NAME), S("Финал"));
         EXPECT_EQ(e.integer(fld::GIRL_IS_GROUP), 0);
       }},
      {"team of nine with two members and an author",
       [](GroupSettings& s) {
         s.discipline = 2;
         s.group = true;
         s.memberSlots = 9;
       },
       S("Аня*2014*1|Вера*2015*2|") + QString("**|").repeated(7) + S("Автор"),
       [](const data::Row& f, const data::Row& e) {
         EXPECT_EQ(f.integer(fld::FLOW_GROUP), 1);
         EXPECT_EQ(e.integer(fld::GIRL_IS_GROUP), 1);
         EXPECT_EQ(e.text(fld::GIRL_POST), S("Автор"));
       },
       2},
      {"men's pairs",
       [](GroupSettings& s) {
         s.discipline = 6;
         s.manCat = 1;
         s.memberSlots = 2;
         s.categoryPos = 1;
       },
       S("Петр*2010*1|Иван*2011*1|"),
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_MAN));
         EXPECT_EQ(f.integer(fld::FLOW_MAN_CAT), 1);
         EXPECT_EQ(f.integer(fld::FLOW_STEP_NUM), 1);
         // Men's groups have no age group, so the field must stay NULL rather than hold a 0.
         EXPECT_TRUE(f.isNull(fld::FLOW_AGE_GROUP_NUM));
         EXPECT_TRUE(e.yes(fld::GIRL_MAN));
         EXPECT_TRUE(e.isNull(fld::GIRL_POST)) << "neither group nor aesthetic";
       },
       2},
      {"trio",
       [](GroupSettings& s) {
         s.discipline = 2;
         s.group = true;
         s.groupType = 2;
         s.memberSlots = 3;
       },
       S("А*1*1|Б*2*2|В*3*3|"),
       [](const data::Row& f, const data::Row& e) {
         EXPECT_EQ(f.integer(fld::FLOW_GROUP_TYPE), 2);
         EXPECT_EQ(e.integer(fld::GIRL_IS_GROUP_TYPE), 2);
         EXPECT_EQ(e.text(fld::GIRL_POST), QString());
       },
       3},
      {"aesthetic",
       [](GroupSettings& s) {
         s.discipline = 4;
         s.est = true;
         s.estGr = 2;
         s.estShort = true;
         // Set to 3 on purpose: an aesthetic group is stored with 1 exercise whatever the settings
         // say.
         s.ex = 3;
         s.memberSlots = 15;
       },
       {},
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_EST));
         EXPECT_EQ(f.integer(fld::FLOW_EST_GR), 2);
         EXPECT_EQ(f.integer(fld::FLOW_EST_SHORT), 1);
         EXPECT_EQ(f.integer(fld::FLOW_EX), 1);
         EXPECT_TRUE(e.yes(fld::GIRL_EST));
         EXPECT_EQ(e.text(fld::GIRL_POST), QString()) << "empty members: an empty author";
         // An empty text and NULL compare equal as strings, so this line makes sure that the empty
         // author was really written.
         EXPECT_FALSE(e.isNull(fld::GIRL_POST));
       },
       0},
      {"aerobics trio",
       [](GroupSettings& s) {
         s.discipline = 5;
         s.aerCat = 2;
         s.aerAge = 0;
         s.aerSex = 2;
         s.aerY1 = "2012";
         s.aerY2 = "2014";
         // Typed text that has to come back as a real number.
         s.aerD = "1.8";
         s.aerFinal = true;
         s.memberSlots = 3;
       },
       S("А*1*1|Б*2*2|В*3*3|Автор"),
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_AER));
         EXPECT_EQ(f.integer(fld::FLOW_AER_CAT), 2);
         EXPECT_EQ(f.integer(fld::FLOW_AER_SEX), 2);
         EXPECT_DOUBLE_EQ(f.real(fld::FLOW_AER_DD_K), 1.8);
         EXPECT_TRUE(f.yes(fld::FLOW_AER_FINAL));
         // The text joins an age label with the two years given in the settings.
         EXPECT_EQ(f.text(fld::FLOW_AER_YEAR), S("9-11 ЛЕТ (2012-2014 Г.Р.)"));
         EXPECT_EQ(f.integer(fld::FLOW_EX), 1);
         EXPECT_TRUE(e.yes(fld::GIRL_AER));
         EXPECT_TRUE(e.isNull(fld::GIRL_POST)) << "an aerobics author is not stored";
       },
       3},
      {"kata group",
       [](GroupSettings& s) {
         s.discipline = 7;
         s.katType = 1;
         s.katAge = 2;
         s.katSex = 2;
         s.katName = S("Группа");
         s.katEx = "3";
         s.kataNames = {"A", "B", "C"};
         // Names and positions are parallel lists counted from 0, while the fields count from 1:
         // NAME3 is the third name and IND2 the second position, 4.
         s.kataPos = {0, 4, 7};
         s.memberSlots = 3;
       },
       S("А*1*1|Б*2*2|В*3*3|"),
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_KAT));
         EXPECT_EQ(f.integer(fld::FLOW_KAT_TYPE), 1);
         EXPECT_EQ(f.real(fld::FLOW_KAT_EX), 3.0);
         EXPECT_EQ(f.text(fld::FLOW_KAT_KATA_NAME3), "C");
         EXPECT_EQ(f.integer(fld::FLOW_KAT_KATA_IND2), 4);
         EXPECT_TRUE(e.yes(fld::GIRL_KAT));
         EXPECT_EQ(e.integer(fld::GIRL_KAT_TYPE), 1);
       },
       3},
      {"artistic men",
       [](GroupSettings& s) {
         s.discipline = 8;
         // Sex 0 stands for men and must set the flag on the group and the boy's flag on the
         // entry.
         s.artSex = 0;
         s.artAge = 1;
         s.artAgeName = S("Мальчики");
         s.artStage = 0;
         s.artGrade = 2;
         s.artGradeName = S("2 разряд");
         s.artFig = true;
       },
       {},
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_ART));
         EXPECT_TRUE(f.yes(fld::FLOW_ART_MAN));
         EXPECT_TRUE(f.yes(fld::FLOW_ART_TYPE));
         EXPECT_TRUE(f.yes(fld::FLOW_ART_FIG));
         EXPECT_EQ(f.text(fld::FLOW_ART_GRADE_NAME), S("2 разряд"));
         EXPECT_TRUE(e.yes(fld::GIRL_ART));
         EXPECT_TRUE(e.yes(fld::GIRL_ART_BOY));
       }},
      {"fitness tests",
       [](GroupSettings& s) {
         s.discipline = 3;
         s.ofp = true;
         // Two exercises fill the first two fields, and the third must remain NULL.
         s.ofpN = 2;
         s.ofpExercises = {S("Бег"), S("Прыжок")};
         s.ex = 4;
       },
       {},
       [](const data::Row& f, const data::Row& e) {
         EXPECT_TRUE(f.yes(fld::FLOW_OFP));
         EXPECT_EQ(f.integer(fld::FLOW_OFP_N), 2);
         EXPECT_EQ(f.text(fld::FLOW_OFP_EX2), S("Прыжок"));
         EXPECT_TRUE(f.isNull(fld::FLOW_OFP_EX3));
         EXPECT_EQ(f.integer(fld::FLOW_EX), 1);
         EXPECT_TRUE(e.yes(fld::GIRL_OFP));
         EXPECT_EQ(e.integer(fld::GIRL_V1), -1) << "ОФП is no apparatus";
       }},
  };
  // The groups are added to the same database one after another; group() and girls() look them up
  // by key, so earlier cases do not interfere.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupSettings s;
    s.sec = 60;
    s.numSf = "8";
    s.minSf = "3";
    c.set(s);
    BuilderRow r = row("1", "X", "1");
    r.members = c.members;
    // Fitness tests carry ОФП in place of an apparatus, which is not in the order list and
    // therefore ends up as -1.
    r.vid[0] = s.ofp ? S("ОФП") : S("Мяч");
    const SavedGroup g = saveGroup(db(), input(s, {r}));
    const auto entries = girls(g);
    ASSERT_EQ(entries.size(), 1u);
    c.check(group(g), entries[0]);
    const auto t =
        db().first(Table::TEAMS, data::Where::eq(fld::TEAM_PARENT, entries[0].text(fld::GIRL_KEY)));
    // Compared before t is used: a TEAMS row must exist exactly for the cases that expect one.
    ASSERT_EQ(t.has_value(), c.teamMembers >= 0);
    if (!t) continue;
    int active = 0;
    // Sums the marks over the 15 slots of the table; a NULL mark counts as 0, so unwritten slots
    // do not disturb the total.
    for (int m = 1; m <= 15; ++m) active += int(t->integer(QStringLiteral("TEAM_ACTIVE%1").arg(m)));
    EXPECT_EQ(active, c.teamMembers);
  }
}

TEST_F(SaveTest, MembersTextsAsTheyCome) {
  GroupSettings s;
  s.discipline = 2;
  s.group = true;
  s.memberSlots = 9;
  // Four forms of the members text in one group: complete, not given at all, a member without a
  // name, and one that ends in the middle of a slot.
  BuilderRow full = row("1", "A", "1"), empty = row("2", "B", "1"), noName = row("3", "C", "1"),
             shortText = row("4", "D", "1");
  full.members = S("Аня*2014*1|Вера*2015*2|") + QString("**|").repeated(7) + S("Автор");
  noName.members = S("*2014*КМС|") + QString("**|").repeated(8);
  shortText.members = S("Аня*2014");  // cut short, past the import's warning
  const SavedGroup g = saveGroup(db(), input(s, {full, empty, noName, shortText}));
  const auto e = girls(g);
  ASSERT_EQ(e.size(), 4u);

  const data::Row t0 = team(e[0]);
  EXPECT_EQ(t0.text(fld::TEAM_MEMBER2), S("Вера"));
  EXPECT_EQ(t0.text(fld::TEAM_DOB2), "2015");
  EXPECT_EQ(t0.text(fld::TEAM_CATEGORY2), "2");
  EXPECT_EQ(t0.integer(fld::TEAM_ACTIVE2), 1);
  EXPECT_EQ(t0.text(fld::TEAM_MEMBER3), QString());
  // A blank slot in a given text has an empty name but a NULL mark, unlike the entry without a
  // text, whose marks are written as 0.
  EXPECT_TRUE(t0.isNull(fld::TEAM_ACTIVE3)) << "a member without a name is not active";
  EXPECT_TRUE(t0.isNull(fld::TEAM_MEMBER10)) << "slots past the team are not written";

  // Without a members text the nine slots are still written, with empty names and a 0 as mark,
  // while slot 10 lies beyond the team and stays NULL.
  const data::Row t1 = team(e[1]);
  EXPECT_FALSE(t1.isNull(fld::TEAM_MEMBER9));
  EXPECT_EQ(t1.text(fld::TEAM_MEMBER9), QString());
  EXPECT_EQ(t1.integer(fld::TEAM_ACTIVE9), 0);
  EXPECT_FALSE(t1.isNull(fld::TEAM_ACTIVE9));
  EXPECT_TRUE(t1.isNull(fld::TEAM_MEMBER10));
  EXPECT_EQ(e[1].text(fld::GIRL_POST), QString());

  const data::Row t2 = team(e[2]);
  // Birth year and grade are kept even though the name is empty; just the active mark depends on
  // the name.
  EXPECT_EQ(t2.text(fld::TEAM_DOB1), "2014");
  EXPECT_EQ(t2.text(fld::TEAM_CATEGORY1), S("КМС"));
  EXPECT_TRUE(t2.isNull(fld::TEAM_ACTIVE1)) << "no name, no active mark";

  const data::Row t3 = team(e[3]);
  // What the short text does contain is stored, and the absent grade and author come out empty.
  EXPECT_EQ(t3.text(fld::TEAM_MEMBER1), S("Аня"));
  EXPECT_EQ(t3.text(fld::TEAM_CATEGORY1), QString());
  EXPECT_EQ(e[3].text(fld::GIRL_POST), QString());
}

TEST_F(SaveTest, AFailureMidSaveLeavesEveryTableAsItWas) {
  // The old group of a re-build, with marks and members, must survive too.
  const data::NewRow old =
      comp->group("old", support::disciplineFields(support::Sport::Rhythmic, true));
  // The old group gets a team and a mark, so its rows in TEAMS and RES are at stake when the
  // re-build fails.
  const auto oldFlow = comp->flow(old, S("Поток 1"));
  comp->team(comp->girl(oldFlow, S("Команда"), 1), {S("Аня")});
  comp->marks(comp->girl(oldFlow, S("Вера"), 2), {{"RES_V1D1", 2.5}});
  // The trigger strikes at the member name of the second entry. By then the new group, its flow
  // and the first entry with its team have been inserted, so there is something to roll back.
  db().exec(QStringLiteral(
      "CREATE TRIGGER fail_on_purpose BEFORE INSERT ON TEAMS WHEN NEW.TEAM_MEMBER1 = 'Сбой' "
      "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
  const auto before = counts(db());
  const auto flowsBefore = grtest::snapshot(Table::FLOWS);

  GroupSettings s;
  s.discipline = 2;
  s.group = true;
  s.memberSlots = 2;
  BuilderRow a = row("1", "A", "1"), b = row("2", "B", "1");
  a.members = S("Аня*1*1|Вера*1*1|");
  b.members = S("Сбой*1*1|Вера*1*1|");
  SaveInput in = input(s, {a, b});
  // With replaces set, the removal of the old group belongs to the same save and has to be undone
  // with it.
  in.replaces = old.key;
  EXPECT_THROW(saveGroup(db(), in), data::DbError);
  EXPECT_EQ(counts(db()), before);
  EXPECT_EQ(grtest::describeDiff(Table::FLOWS, flowsBefore, grtest::snapshot(Table::FLOWS)), "");
  // Depth 0 shows that the failed save has closed its transaction; otherwise later writes would
  // still belong to it.
  EXPECT_EQ(db().transactionDepth(), 0);
}

// Fills the old group with what can hang on it, entries, a team, marks and a break, and expects
// the branch to be gone afterwards while a neighbouring group stays.
TEST_F(SaveTest, ARebuildRemovesEveryRowOfTheOldGroup) {
  const data::NewRow old =
      comp->group("old", support::disciplineFields(support::Sport::Rhythmic, true));
  const auto f1 = comp->flow(old, S("Поток 1"));
  // The break is a row of kind K in the same table as the flows, so a removal limited to ordinary
  // flows would leave it behind.
  comp->flow(old, S("Перерыв"), {}, QLatin1Char('K'));
  comp->team(comp->girl(f1, S("Команда"), 1), {S("Аня")});
  comp->marks(comp->girl(f1, S("Вера"), 2), {{"RES_V1D1", 2.5}});
  const data::NewRow other = comp->group("other", {}, nullptr, "10:00", "11:00");
  comp->girl(comp->flow(other, S("Поток 1")), S("Оля"), 1);

  GroupSettings s;
  SaveInput in = input(s, {row("1", S("Вера"), "1")});
  in.replaces = old.key;
  const SavedGroup g = saveGroup(db(), in);
  EXPECT_TRUE(g.replaced);
  // The full key covers the group and whatever lies beneath it, so zero here means that no row was
  // orphaned.
  EXPECT_EQ(db().count(Table::FLOWS, data::branchOf(Table::FLOWS, old.fullKey)), 0);
  EXPECT_EQ(db().count(Table::SUBFLOWS, data::branchOf(Table::SUBFLOWS, old.fullKey)), 0);
  EXPECT_EQ(db().count(Table::GIRLS, data::branchOf(Table::GIRLS, old.fullKey)), 0);
  EXPECT_EQ(db().count(Table::RES), 0);
  EXPECT_EQ(db().count(Table::TEAMS), 0);
  EXPECT_EQ(db().count(Table::GIRLS), 2) << "the new entry and the other group's";
  // The new group and the neighbour remain.
  EXPECT_EQ(db().count(Table::FLOWS), 2);
}

TEST_F(SaveTest, ArtisticMarksItsDay) {
  GroupSettings s;
  s.discipline = 8;
  SaveInput in = input(s, {row("1", "A", "1")});
  const SavedGroup g = saveGroup(db(), in);
  // Saving an artistic group also changes its day: DATE_ART must be set on the stored row.
  EXPECT_TRUE(
      db().first(Table::DATES, data::keyIs(Table::DATES, comp->day.key))->yes(fld::DATE_ART));
  // Artistic flows are named as teams with a number; the time comes from the default span of
  // row().
  EXPECT_EQ(g.flows[0].text, S("Команда № 1: 09:00-09:30"));
}

TEST_F(SaveTest, ArtisticNameOnAResultsDaySurvivesTheRecomputation) {
  // The last argument makes this a day of another kind, V. The call is qualified because the
  // member day of Competition hides the method.
  const data::NewRow results = comp->Builder::day(comp->event, S("Итоги"),
                                                  {{"DATE_HOUR_FROM", "10"},
                                                   {"DATE_MIN_FROM", "00"},
                                                   {"DATE_HOUR_TO", "10"},
                                                   {"DATE_MIN_TO", "00"}},
                                                  QLatin1Char('V'));
  GroupSettings s;
  s.discipline = 8;
  s.sec = 60;
  s.ex = 1;
  SaveInput in = input(s, {row("1", "A", "1", "10:00 - 10:45")});
  // The helper has put in the competition's ordinary day and a plain name, so both are replaced
  // before saving.
  in.dayKey = results.key;
  in.name = composedName({timeRange(in.flows), S("x"), 8, true, S("Мальчики (7 лет)"),
                          S("3 юношеский разряд"), S("Квалификация")});
  const SavedGroup g = saveGroup(db(), in);
  // The recomputation sets the times anew and rewrites them inside the stored name, so the word
  // before the time and the text after it have to survive.
  schedule::recomputeEvent(db(), comp->event.key);
  const QString name = group(g).text(fld::FLOW_FULLNAME);
  // The end time is left out of the check: the row claims 45 minutes, but the recomputation works
  // out its own length.
  EXPECT_TRUE(name.startsWith(S("Группа: 10:00-"))) << name.toStdString();
  EXPECT_TRUE(name.endsWith(S(" Мальчики (7 лет), 3 юношеский разряд. Квалификация")))
      << name.toStdString();
}

// ---------------------------------------------------------------- the re-build load

TEST_F(SaveTest, AStoredGroupReadsBackInStartOrder) {
  // The entries are stored as 7, 2, 5 across two flows, so sorting by flow or by insertion would
  // give another order than the expected 2, 5, 7.
  const data::NewRow g =
      comp->group("g", support::disciplineFields(support::Sport::Rhythmic, true));
  const auto f1 = comp->flow(g, S("Поток 1"));
  const auto f2 = comp->flow(g, S("Поток 2"));
  comp->girl(f1, S("Седьмая"), 7, {{"GIRL_POST", S("Автор")}});
  // An entry marked as not performing must be loaded like the others.
  comp->girl(f2, S("Вторая"), 2, {{"GIRL_PERFORM", false}});
  comp->team(comp->girl(f1, S("Пятая"), 5, {{"GIRL_POST", S("Автор 5")}}), {S("Аня"), S("Вера")});

  const auto s = readStoredGroup(db(), g.key);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->entries.size(), 3u);
  QStringList names, numbers;
  for (const StoredEntry& e : s->entries) {
    names << e.row.name;
    numbers << e.row.number;
  }
  EXPECT_EQ(names, QStringList({S("Вторая"), S("Пятая"), S("Седьмая")}));
  // The stored 2, 5, 7 are renumbered without gaps.
  EXPECT_EQ(numbers, QStringList({"1", "2", "3"}));
  // The old flow is not carried over, since the flows are divided anew for the re-built list.
  EXPECT_TRUE(s->entries[0].row.flow.isEmpty());

  // Three slots are asked for and two members are stored, so a blank slot fills up the text before
  // the author.
  EXPECT_EQ(loadedMembers(s->entries[1], 3), S("Аня**|Вера**|**|Автор 5"));
  // No TEAMS row: empty members, and the author stays the author.
  EXPECT_EQ(loadedMembers(s->entries[2], 2), S("**|**|Автор"));
  // The blank slots keep the author behind the second bar, where parseMembers looks for it when
  // told that there are two slots.
  EXPECT_EQ(parseMembers(loadedMembers(s->entries[2], 2), 2).author, S("Автор"));
  EXPECT_EQ(loadedMembers(s->entries[0], 2), S("**|**|"));

  // A key without a row and the key of a day both give an empty result, which the window treats as
  // nothing to load.
  EXPECT_FALSE(readStoredGroup(db(), "999F"));
  EXPECT_FALSE(readStoredGroup(db(), comp->day.key)) << "only a group is re-built";
}

}  // namespace
