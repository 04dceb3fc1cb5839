/*
 * Builds a final competition out of a qualification in one transaction, reading the source rows
 * and writing only new ones. Run::go loads the source event, makeEvent adds the new event with its
 * judges and its day, and walkGroups picks the source groups that qualify and hands each to
 * makeGroup. That adds the final group with one flow, or with one flow per apparatus, and fill
 * copies the ranked gymnasts into each flow. Every row is added under the full key of the row
 * above it, so the order event, day, group, flow, entry is fixed. An exception on the way skips
 * the commit.
 */
#include "finals/final.h"

#include <array>
#include <string>
#include <unordered_set>

#include "core/grouptitle.h"
#include "data/fields.h"
#include "data/records.h"
#include "data/schema.h"
#include "data/text.h"
#include "data/values.h"
#include "groups/building/draw.h"
#include "participants/ops/entryops.h"

namespace finals {

using data::Table;
using data::Where;

namespace {

// Groups and entries have six apparatus slots each, indexed from 0 here. makeGroup decides whether
// group slot i lands in entry slot i or i + 1.
const char* const kGroupSlots[6] = {fld::FLOW_V1, fld::FLOW_V2, fld::FLOW_V3,
                                    fld::FLOW_V4, fld::FLOW_V5, fld::FLOW_V6};
const char* const kEntrySlots[6] = {fld::GIRL_V1, fld::GIRL_V2, fld::GIRL_V3,
                                    fld::GIRL_V4, fld::GIRL_V5, fld::GIRL_V6};
// The index is the apparatus code kept in the slots: an apparatus final stores k - 1 and names its
// flow kApparatus[k - 1]. The codes 2, 3, 4, 5 are thus hoop, ball, clubs and ribbon. The slot
// values 7 and -1 have no name here, so they must not be used as an index.
const char* const kApparatus[7] = {"Без предмета", "Скакалка", "Обруч", "Мяч",
                                   "Булавы",       "Лента",    "3+2"};

// Both ends are included: range("GIRL_MUSIC_", 1, 7) gives the seven names GIRL_MUSIC_1 to
// GIRL_MUSIC_7.
QStringList range(const char* stem, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::fromLatin1(stem) + QString::number(i);
  return out;
}

// What a final entry takes over from its qualification entry: the person,
// the discipline and the music; results only with the marks.
const QStringList& personFields() {
  static const QStringList f =
      QStringList{
          fld::GIRL_NAME,          fld::GIRL_DOB,     fld::GIRL_CATEGORY, fld::GIRL_CITY,
          fld::GIRL_TEAM,          fld::GIRL_COACH,   fld::GIRL_POST,     fld::GIRL_IS_GROUP,
          fld::GIRL_IS_GROUP_TYPE, fld::GIRL_PERFORM, fld::GIRL_ART_VK,   fld::GIRL_ART_BOY,
          fld::GIRL_OFP,           fld::GIRL_EST,     fld::GIRL_AER,      fld::GIRL_MAN,
          fld::GIRL_KAT,           fld::GIRL_ART,     fld::GIRL_KAT_TYPE, fld::GIRL_CHECKED} +
      range("GIRL_MUSIC_", 1, 7);
  return f;
}
// Written only when fill is told to take the marks; otherwise the new entry is inserted without
// these fields.
const QStringList& resultFields() {
  static const QStringList f =
      QStringList{fld::GIRL_RESULT,  fld::GIRL_SUBRESULT, fld::GIRL_PENALTY,
                  fld::GIRL_TOTAL_D, fld::GIRL_TOTAL_A,   fld::GIRL_TOTAL_E} +
      range("GIRL_RESULT_V", 1, 7) + range("GIRL_TOTAL_D_V", 1, 7) + range("GIRL_TOTAL_A_V", 1, 7) +
      range("GIRL_TOTAL_E_V", 1, 7);
  return f;
}

// Name, dates, city, kind and the final flag are left out because makeEvent sets them itself; a
// field listed here too would stand twice in the same insert.
const QStringList kEventCopied = {fld::EVENT_PLACE,     fld::EVENT_ORGANIZER,  fld::EVENT_SEC,
                                  fld::EVENT_LOGO,      fld::EVENT_LOGO_PRINT, fld::EVENT_LOGO_DIM,
                                  fld::EVENT_TEAM_TYPE, fld::EVENT_TEAM_N,     fld::EVENT_SKIP_POS,
                                  fld::EVENT_CHECK_EAD, fld::EVENT_ART};

// A flag that yields no value counts as not set.
bool on(const data::Row& r, const char* f) { return data::optYes(r, f).value_or(false); }

// One person of the taken list: name, birth, club and city, each trimmed,
// an empty field as Null, letter case ignored.
std::u32string personKey(const data::Row& g) {
  // Club and city are part of the key, so two namesakes with the same birth date but different
  // clubs remain two persons.
  std::u32string k;
  for (const char* f : {fld::GIRL_NAME, fld::GIRL_DOB, fld::GIRL_TEAM, fld::GIRL_CITY})
    data::appendFoldedField(k, data::KeyField::Text, g.text(f).trimmed().toUtf8());
  return k;
}
using Taken = std::unordered_set<std::u32string>;

// The state of one run. The counter and the taken list are not reset, so an object serves a single
// go(); options, generator and callback are held by reference and must outlive it.
class Run {
 public:
  Run(data::Database& db, const FinalOptions& o, std::mt19937_64& rng, const FinalProgress& p)
      : db_(db), o_(o), rng_(rng), progress_(p) {}

  FinalResult go();

 private:
  void makeEvent(const data::Row& src);
  void walkGroups();
  void makeGroup(const data::Row& src);
  // Takes the rows into the flow; returns the new entries' ids in start order.
  void fill(const QString& flowKey, const QString& flowFullKey, const Where& rows,
            const QString& order, bool marks, const std::array<int, 6>& appSlots, Taken& taken);
  void step();

  data::Database& db_;
  const FinalOptions& o_;
  std::mt19937_64& rng_;
  const FinalProgress& progress_;
  FinalResult out_;
  QString dayFullKey_;
  Taken taken_;  // kinds 1 and 2: one list for the whole run
  int counter_ = 0, maximum_ = 0;
};

// The source event is read and the entries are counted before the transaction opens, so a missing
// event throws with nothing begun. The count is the progress maximum and covers all entries of the
// event, also those of groups that are skipped later.
FinalResult Run::go() {
  const auto src = db_.first(Table::EVENTS, data::keyIs(Table::EVENTS, o_.sourceKey));
  if (!src) throw data::DbError(data::kErrNoCurrentRow, QStringLiteral("Нет текущей записи."));
  maximum_ = int(db_.count(Table::GIRLS, data::branchOf(Table::GIRLS, o_.sourceKey)));
  data::Transaction tx(db_);
  makeEvent(*src);
  walkGroups();
  tx.commit();
  return out_;
}

void Run::makeEvent(const data::Row& src) {
  const QString date = data::dateText(o_.date);
  // EVENT_PARENT stores the kind as kindIndex + 1, that is 1, 2 or 3. The window reads it back
  // when this final is itself chosen as a source: 1 is accepted, 2 and 3 are refused.
  data::FieldValues v{{fld::EVENT_NAME, o_.name},
                      {fld::EVENT_FULLNAME, o_.date.toString(QStringLiteral("yyyy.MM.dd")) +
                                                QStringLiteral(", ") + o_.name},
                      {fld::EVENT_START, date},
                      {fld::EVENT_END, date},
                      {fld::EVENT_CITY, o_.sourceCity},
                      {fld::EVENT_FINAL, true},
                      {fld::EVENT_PARENT, QString::number(o_.kindIndex + 1)}};
  for (const QString& f : kEventCopied) v.emplace_back(f, src.value(f));
  // An event is a root row, hence the empty parent key; the judges and the day below need the key
  // made here.
  const data::NewRow ev = data::addTreeRow(db_, Table::EVENTS, QLatin1Char('R'), QString(), v);
  out_.eventKey = ev.key;

  // JUDGE_EVENT is kept out of the copied fields and added with the new key, so the copies belong
  // to the final while the source judges stay where they are.
  const QStringList judgeFields =
      data::fieldNamesExcept(Table::JUDGES, {QLatin1StringView(fld::JUDGE_EVENT)});
  for (const data::Row& j : db_.select(Table::JUDGES, Where::eq(fld::JUDGE_EVENT, o_.sourceKey),
                                       QLatin1StringView(fld::JUDGE_ID))) {
    data::FieldValues jv;
    for (const QString& f : judgeFields) jv.emplace_back(f, j.value(f));
    jv.emplace_back(fld::JUDGE_EVENT, ev.key);
    db_.insert(Table::JUDGES, jv);
  }

  const data::NewRow day =
      data::addTreeRow(db_, Table::DATES, QLatin1Char('D'), ev.fullKey,
                       {{fld::DATE_VALUE, date},
                        {fld::DATE_PARENT, ev.key},
                        {fld::DATE_NAME, QStringLiteral("1-й день: ") + date +
                                             QStringLiteral(". Время: 09:00-09:00")},
                        {fld::DATE_HOUR_FROM, QStringLiteral("09")},
                        {fld::DATE_HOUR_TO, QStringLiteral("09")},
                        {fld::DATE_MIN_FROM, QStringLiteral("00")},
                        {fld::DATE_MIN_TO, QStringLiteral("00")},
                        {fld::DATE_N, 1}});
  out_.dayKey = day.key;
  // Kept for makeGroup, which adds each group under this full key.
  dayFullKey_ = day.fullKey;
}

// Entries of the group with a place from 1 to 999. A place of 0, an empty place and places from
// 1000 up do not count as ranked.
Where ranked(const QString& groupFullKey) {
  return data::branchOf(Table::GIRLS, groupFullKey) && data::ofKind(Table::GIRLS, 'G') &&
         Where(QStringLiteral("GIRL_POS > ? AND GIRL_POS < ?"), {0, 1000});
}

void Run::walkGroups() {
  // Combo indexes become grade bounds: the defaults 2 and 4 give low 5 and high 7, and the test on
  // FLOW_STEP_NUM - 1 then lets the numbers 6, 7 and 8 through. Bounds given in reverse order are
  // swapped.
  int low = o_.gradeFrom + 3, high = o_.gradeTo + 3;
  if (low > high) std::swap(low, high);
  const auto groups = db_.select(
      Table::FLOWS, data::branchOf(Table::FLOWS, o_.sourceKey) && data::ofKind(Table::FLOWS, 'F'),
      QStringLiteral("FLOW_AGE_FROM, FLOW_ID"));
  for (const data::Row& g : groups) {
    // Groups with one of these discipline flags or a positive group type are passed over without
    // an error.
    if (on(g, fld::FLOW_OFP) || on(g, fld::FLOW_MAN) || on(g, fld::FLOW_EST) ||
        on(g, fld::FLOW_AER) || on(g, fld::FLOW_ART) || on(g, fld::FLOW_KAT) ||
        data::optInt(g, fld::FLOW_GROUP_TYPE).value_or(0) > 0)
      continue;
    const auto stepNum = data::optInt(g, fld::FLOW_STEP_NUM);
    if (!stepNum || *stepNum - 1 < low || *stepNum - 1 > high) continue;
    if (data::optInt(g, fld::FLOW_GROUP).value_or(0) == 1 && !o_.groupExercises) continue;
    // A group without a ranked entry is left out here, so the final gets no empty group from it.
    if (db_.count(Table::GIRLS, ranked(g.text(fld::FLOW_FULLKEY))) == 0) continue;
    makeGroup(g);
  }
}

void Run::makeGroup(const data::Row& src) {
  const QString srcName = src.text(fld::FLOW_FULLNAME);
  // Only builds the exception; the caller throws it. One unsuitable group ends the whole run,
  // including the groups already made.
  auto cannot = [&](const char* why) {
    return FinalError(QStringLiteral("Группа \"") + core::groupTitle(srcName) +
                      QStringLiteral("\" не может быть перенесена в финал: ") +
                      QString::fromUtf8(why) + QLatin1Char('.'));
  };
  // The group starts as a copy of its source row. Its own keys, date and parent are excluded
  // because they must point into the new event.
  data::FieldValues v;
  for (const QString& f : data::fieldNamesExcept(
           Table::FLOWS, {QLatin1StringView(fld::FLOW_KEY), QLatin1StringView(fld::FLOW_FULLKEY),
                          QLatin1StringView(fld::FLOW_DATE), QLatin1StringView(fld::FLOW_PARENT)}))
    v.emplace_back(f, src.value(f));
  // Overwrites a copied field in place and appends one that is not there, so that no field appears
  // twice in the insert.
  auto set = [&v](const char* f, const QVariant& x) {
    for (auto& p : v)
      if (p.first == QLatin1StringView(f)) {
        p.second = x;
        return;
      }
    v.emplace_back(QString::fromLatin1(f), x);
  };
  set(fld::FLOW_DATE, data::dateText(o_.date));
  set(fld::FLOW_PARENT, out_.dayKey);

  // wa and app start with the source group's values. Kind index 1 keeps them as they are, the
  // other two kinds replace them through apparatus().
  QString wa = src.text(fld::FLOW_WA);
  std::array<QVariant, 6> app;
  for (int i = 0; i < 6; ++i) app[size_t(i)] = src.value(kGroupSlots[i]);
  // Changes the fields that describe the programme and the local wa and app together, since the
  // entry slots are worked out from those two afterwards. In each call ex equals the number of
  // exercises, counting the extra leading one when w is "1".
  auto apparatus = [&](const QString& w, int ex, const char* vid, std::array<int, 6> a, int parts,
                       const char* ending) {
    wa = w;
    set(fld::FLOW_WA, w);
    set(fld::FLOW_EX, ex);
    set(fld::FLOW_VID, QString::fromUtf8(vid));
    for (int i = 0; i < 6; ++i) app[size_t(i)] = a[size_t(i)];
    set(fld::FLOW_FULLNAME, finalGroupName(srcName, parts, QString::fromUtf8(ending)));
  };
  if (o_.kindIndex == 0) {
    const auto fg = data::optInt(src, fld::FLOW_GROUP);
    // walkGroups reads a missing FLOW_GROUP as 0 and lets the group pass, so the gap shows up
    // here, where the programme depends on it.
    if (!fg) throw cannot("не указан вид выступления (индивидуальное или групповое)");
    const int grade = int(data::optInt(src, fld::FLOW_STEP_NUM).value_or(0));
    if (*fg != 0)
      apparatus(QStringLiteral("0"), 2, "2 вида", {7, 7, -1, -1, -1, -1}, 2, " 2 вида, групповые");
    else if (grade == 4)
      apparatus(QStringLiteral("1"), 3, "2 вида", {7, 7, -1, -1, -1, -1}, 1, " Б.П.+2 вида");
    else if (grade == 5 || grade == 6)
      apparatus(QStringLiteral("1"), 4, "3 вида", {7, 7, 7, -1, -1, -1}, 1, " Б.П.+3 вида");
    else
      apparatus(QStringLiteral("0"), 4, "4 вида", {2, 3, 4, 5, -1, -1}, 1, " 4 вида");
  } else if (o_.kindIndex == 2) {
    apparatus(QStringLiteral("0"), 1, "1 вид", {7, -1, -1, -1, -1, -1}, 1, " Виды");
  }
  for (int i = 0; i < 6; ++i) {
    // Chiefly matters for kind index 1, whose slots come straight from the source: an empty slot
    // stops the run before the group row is added.
    if (app[size_t(i)].isNull()) throw cannot("не заданы предметы");
    set(kGroupSlots[i], app[size_t(i)]);
  }
  std::array<int, 6> appSlots{};
  // With wa "1" an exercise with code 0 comes first and the group's slots move up by one, the
  // sixth being dropped. For grade 4 the group slots 7, 7, -1, -1, -1, -1 become the entry slots
  // 0, 7, 7, -1, -1, -1.
  if (wa == QLatin1String("1")) {
    appSlots = {0,
                int(app[0].toLongLong()),
                int(app[1].toLongLong()),
                int(app[2].toLongLong()),
                int(app[3].toLongLong()),
                int(app[4].toLongLong())};
  } else {
    for (int i = 0; i < 6; ++i) appSlots[size_t(i)] = int(app[size_t(i)].toLongLong());
  }
  const data::NewRow group = data::addTreeRow(db_, Table::FLOWS, QLatin1Char('F'), dayFullKey_, v);
  out_.groupKeys << group.key;

  const QString srcFull = src.text(fld::FLOW_FULLKEY);
  // Kind indexes 0 and 1 get one flow for all finalists, in the order of their places. Marks go
  // along only for index 0.
  if (o_.kindIndex < 2) {
    const data::NewRow flow =
        data::addTreeRow(db_, Table::SUBFLOWS, QLatin1Char('S'), group.fullKey,
                         {{fld::SUBFLOW_PARENT, group.key},
                          {fld::SUBFLOW_HOUR_FROM, QStringLiteral("09")},
                          {fld::SUBFLOW_MIN_FROM, QStringLiteral("00")},
                          {fld::SUBFLOW_HOUR_TO, QStringLiteral("09")},
                          {fld::SUBFLOW_MIN_TO, QStringLiteral("00")},
                          {fld::SUBFLOW_NAME, QStringLiteral("Поток 1")},
                          {fld::SUBFLOW_FULLNAME, QStringLiteral("09:00-09:00 Поток 1")}});
    out_.flowKeys << flow.key;
    fill(flow.key, flow.fullKey, ranked(srcFull), QStringLiteral("GIRL_POS, GIRL_ID"),
         o_.kindIndex == 0 && o_.copyMarks, appSlots, taken_);
    return;
  }
  // Numbers the flows really made, so a skipped apparatus leaves no gap. If only k = 3 and k = 4
  // have ranked gymnasts, the flows are "1 Обруч" and "2 Мяч". The number also serves as the
  // flow's hour.
  int n = 0;
  for (int k = 1; k <= 6; ++k) {
    const QString pos = QString::fromLatin1(fld::GIRL_POS_V_N[k - 1]);
    // The place on this apparatus has to be above 0, while the overall place only has to be below
    // 1000.
    const Where rows = data::branchOf(Table::GIRLS, srcFull) && data::ofKind(Table::GIRLS, 'G') &&
                       Where(pos + QStringLiteral(" > ? AND GIRL_POS < ?"), {0, 1000});
    if (db_.count(Table::GIRLS, rows) == 0) continue;
    ++n;
    const QString name = QString::fromUtf8(kApparatus[k - 1]);
    const data::NewRow flow =
        data::addTreeRow(db_, Table::SUBFLOWS, QLatin1Char('S'), group.fullKey,
                         {{fld::SUBFLOW_PARENT, group.key},
                          {fld::SUBFLOW_HOUR_FROM, QString::number(n)},
                          {fld::SUBFLOW_MIN_FROM, QStringLiteral("00")},
                          {fld::SUBFLOW_HOUR_TO, QString::number(n)},
                          {fld::SUBFLOW_MIN_TO, QStringLiteral("00")},
                          {fld::SUBFLOW_NAME, name},
                          {fld::SUBFLOW_FULLNAME, QString::number(n) + QLatin1Char(' ') + name}});
    out_.flowKeys << flow.key;
    Taken taken;  // one gymnast may stand in several apparatus finals
    fill(flow.key, flow.fullKey, rows, pos + QStringLiteral(", GIRL_ID"), false,
         {k - 1, -1, -1, -1, -1, -1}, taken);
  }
}

// Walks the rows in the given order and copies each person not yet in `taken`, until the limit is
// reached. Entries are numbered as they are made; a draw, if asked for, changes only the start
// numbers afterwards.
void Run::fill(const QString& flowKey, const QString& flowFullKey, const Where& rows,
               const QString& order, bool marks, const std::array<int, 6>& appSlots, Taken& taken) {
  std::vector<qint64> made;
  const bool limited = o_.limit > 0;
  for (const data::Row& g : db_.select(Table::GIRLS, rows, order)) {
    if (limited && int(made.size()) >= o_.limit) break;
    const std::u32string person = personKey(g);
    // A person already taken is passed over without using up one of the limited places. With the
    // list shared by the whole run, someone ranked in two source groups lands in the group walked
    // first, which is the one with the lower FLOW_AGE_FROM.
    if (taken.contains(person)) {
      step();
      continue;
    }
    // The number comes from the entries made so far, so skipped persons leave no gap.
    data::FieldValues v{{fld::GIRL_PARENT, flowKey}, {fld::GIRL_START_N, int(made.size()) + 1}};
    for (const QString& f : personFields()) v.emplace_back(f, g.value(f));
    if (marks)
      for (const QString& f : resultFields()) v.emplace_back(f, g.value(f));
    for (int i = 0; i < 6; ++i) v.emplace_back(kEntrySlots[i], appSlots[size_t(i)]);
    const data::NewRow e = data::addTreeRow(db_, Table::GIRLS, QLatin1Char('G'), flowFullKey, v);
    const QString srcKey = g.text(fld::GIRL_KEY);
    // The row in RES belongs to the marks and goes with them, while the team row is copied for
    // every finalist.
    if (marks) participants::copyChildRow(db_, Table::RES, fld::RES_PARENT, srcKey, e.key);
    participants::copyChildRow(db_, Table::TEAMS, fld::TEAM_PARENT, srcKey, e.key);
    taken.insert(person);
    made.push_back(e.id);
    ++out_.entries;
    // Leaves before step(), so the last finalist of a full flow is not reported and the counter
    // may end well below the maximum.
    if (limited && int(made.size()) == o_.limit) break;
    step();
  }
  if (!o_.draw || made.empty()) return;
  // One draw per flow. The order counts from 0, hence the + 1, and order2[i] belongs to the i-th
  // entry made.
  const std::vector<int> order2 = groups::building::drawOrder(int(made.size()), rng_);
  for (size_t i = 0; i < made.size(); ++i)
    db_.update(Table::GIRLS, made[i], {{fld::GIRL_START_N, order2[i] + 1}});
}

// Apparatus finals may pass the same source entry several times, so the counter is held at the
// maximum.
void Run::step() {
  counter_ = std::min(counter_ + 1, std::max(maximum_, 1));
  if (progress_) progress_(counter_, maximum_);
}

}  // namespace

// Each part kept gets its comma back, and the endings begin with a space for that reason. "A, B,
// C" with parts 1 and " 4 вида" gives "A, B, 4 вида". A name without a comma keeps its whole text,
// and with `parts` at or above the number of parts only the ending is left.
QString finalGroupName(const QString& fullName, int parts, const QString& ending) {
  const QStringList p = fullName.split(QLatin1Char(','));
  if (p.size() <= 1) return fullName + ending;
  QString out;
  for (int i = 0; i < int(p.size()) - parts; ++i) out += p[i] + QLatin1Char(',');
  return out + ending;
}

FinalResult makeFinal(data::Database& db, const FinalOptions& o, std::mt19937_64& rng,
                      const FinalProgress& progress) {
  // A fresh Run for each call, so the counter and the list of taken persons start empty.
  Run r(db, o, rng, progress);
  return r.go();
}

}  // namespace finals
