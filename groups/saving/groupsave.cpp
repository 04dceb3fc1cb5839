/*
 * Turns the builder's settings and list rows into database rows without touching a window. Plain
 * functions work out the flow times, the refusals, the group's name and picture and its field
 * values; saveGroup then writes the group under its day, a row for each flow, and the entries
 * under their flows. Times are minutes from midnight until they are written as two-digit texts.
 * The flow spans have to be worked out beforehand, because saveGroup rejects an empty list.
 */
#include "groups/saving/groupsave.h"

#include <QRegularExpression>
#include <cmath>
#include <iterator>

#include "data/errors.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/flowlogic.h"
#include "platform/numbers.h"
#include "platform/strings.h"

namespace groups::saving {

using data::Table;

namespace {

using platform::S;

// Hours do not wrap at midnight: 1450 gives 24:10.
QString hhmm(int t) { return twoDigits(t / 60) + QLatin1Char(':') + twoDigits(t % 60); }

// "09:30 - 10:10" of a row's flow time.
std::optional<FlowSpan> parseFlowTime(const QString& t) {
  // Anchored at the start only, so text after the second time is ignored. "09:30 - 10:10" gives
  // 570 and 610.
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+):(\\d+)\\s*-\\s*(\\d+):(\\d+)"));
  const auto m = re.match(t);
  if (!m.hasMatch()) return std::nullopt;
  return FlowSpan{m.captured(1).toInt() * 60 + m.captured(2).toInt(),
                  m.captured(3).toInt() * 60 + m.captured(4).toInt()};
}

// The whole trimmed text has to be a number; an empty or mixed text gives no year.
std::optional<int> yearOf(const QString& t) {
  bool ok = false;
  const int y = t.trimmed().toInt(&ok);
  return ok ? std::optional<int>(y) : std::nullopt;
}

}  // namespace

// Builds one span for each flow number from 1 to the highest one the rows name, indexed by number
// minus one. The rows may come in any order.
std::vector<FlowSpan> flowTable(const std::vector<BuilderRow>& rows, int start) {
  std::vector<FlowSpan> out;
  for (const BuilderRow& r : rows) {
    // Text that is not a number converts to 0 and is skipped along with numbers below 1.
    const int f = r.flow.toInt();
    if (f < 1) continue;
    // Growing to the highest number leaves gaps marked with -1. The first row with a readable time
    // fills its flow, and later rows of that flow do not change it.
    if (size_t(f) > out.size()) out.resize(size_t(f), FlowSpan{-1, -1});
    if (out[size_t(f - 1)].from < 0)
      if (auto s = parseFlowTime(r.flowTime)) out[size_t(f - 1)] = *s;
  }
  // A flow no row names (or one without a time) starts where the one before
  // it ended.
  int at = start;
  // With start 570, flow 1 at 570-600 and flow 3 at 620-650, an unnamed flow 2 becomes 600-600, an
  // empty span that keeps the numbering whole.
  for (FlowSpan& s : out) {
    if (s.from < 0) s = {at, at};
    at = s.to;
  }
  // When no row names a flow there is still one empty span at the start, so callers can take
  // front() and back() and an empty group still gets one flow.
  if (out.empty()) out.push_back({start, start});
  return out;
}

QString timeRange(const std::vector<FlowSpan>& flows) {
  if (flows.empty()) return QString();
  return hhmm(flows.front().from) + QLatin1Char('-') + hhmm(flows.back().to);
}

// ---------------------------------------------------------------- checks

std::optional<Refusal> refusal(const CheckInput& in) {
  // Returns the first failed check only, in a fixed order: day end, apparatus, order, exercises.
  const GroupSettings& s = in.s;
  // An end at exactly 24:00 is refused too: 1400 plus 40 reaches 1440, while 1399 plus 40 passes.
  if (in.start + in.duration >= 24 * 60)
    return Refusal{S("При текущих настройках группы время окончания соревнований ") + in.dayText +
                   S(" выходит за пределы даты. (позже 24.00). Проверьте настройки!")};
  // Disciplines 5, 7 and 8 and groups flagged est or ofp skip the apparatus and order checks.
  const bool ownOrder =
      s.discipline != 5 && s.discipline != 7 && s.discipline != 8 && !s.est && !s.ofp;
  // Position 0 counts as no choice, as does -1. The wa setting lifts this check but not the order
  // check below.
  if (ownOrder && s.vidPos <= 0 && !s.wa) return Refusal{S("Не выбран ни один вид!"), Focus::Vid};
  // Only the first four of the six boxes are required, and a disabled box is passed over. The
  // index goes back with the refusal so that the window can focus that box.
  if (ownOrder)
    for (int i = 0; i < 4; ++i)
      if (s.orderEnabled[size_t(i)] && s.orderPos[size_t(i)] <= 0)
        return Refusal{S("Не указан порядок выступлений!"), Focus::Order, i};
  if (s.ofp && in.ofpTicked == 0)
    return Refusal{S("Не выбран ни один вид для ОФП!"), Focus::Exercises};
  return std::nullopt;
}

std::pair<QString, QString> orderedYears(const QString& from, const QString& to) {
  // Swaps only when both texts are numbers and the first is larger: "2012" and "2008" come back as
  // "2008" and "2012". Otherwise the pair stays as typed.
  const auto a = yearOf(from), b = yearOf(to);
  if (a && b && *a > *b) return {to, from};
  return {from, to};
}

QString teamNameProposal(const std::vector<BuilderRow>& rows, const QString& sexText) {
  // The proposal is built from the first row alone, so an empty list proposes nothing.
  if (rows.empty()) return QString();
  return rows.front().city + S(", ") + rows.front().coach + S(", ") + sexText.left(1);
}

QString teamGroupName(const QString& answer, const QString& stage) {
  QString n = S("Группа: ") + answer;
  if (!stage.isEmpty()) n += S(". ") + stage;
  return n;
}

QString composedName(const NameInput& in) {
  // For discipline 8 on a results day the given group name is ignored and the name is built from
  // age, grade and stage. Both forms contain the time range.
  if (in.discipline == 8 && in.resultsDay) {
    QString n = S("Группа: ") + in.range + QLatin1Char(' ') + in.artAge + S(", ") + in.artGrade;
    if (!in.stage.isEmpty()) n += S(". ") + in.stage;
    return n;
  }
  return in.range + QLatin1Char(' ') + in.groupName;
}

// ---------------------------------------------------------------- values

int groupPicture(const GroupSettings& s) {
  // Later tests override earlier ones, so the order carries the priority: est beats ofp and the
  // group types, and disciplines 5 to 8 beat est. For discipline 8, artSex 1 with artGrade 0 gives
  // 40.
  int p = s.ofp ? 25 : !s.group ? 12 : s.groupType == 1 ? 48 : s.groupType == 2 ? 49 : 16;
  if (s.est) p = 28;
  if (s.discipline == 5) p = 29;
  if (s.discipline == 6) p = s.manCat == 1 ? 31 : s.manCat == 2 ? 32 : 30;
  if (s.discipline == 7) p = s.katType == 1 ? 34 : 33;
  if (s.discipline == 8) {
    if (s.artSex == 0) p = s.artGrade == 0 ? 39 : 37;
    if (s.artSex == 1) p = s.artGrade == 0 ? 40 : 38;
  }
  return p;
}

int apparatusCode(const QString& text, const QStringList& orderItems) {
  // The search starts at 1 because item 0 is the empty choice. The item at position 1 gives code
  // 0, and a text that is not in the list gives -1.
  for (int i = 1; i < orderItems.size(); ++i)
    if (orderItems[i] == text) return i - 1;
  return -1;
}

qint64 startNumber(const QString& text) {
  // Only the number at the start counts: "12a" gives 12 and "3,7" gives 3, since a comma ends the
  // match. Text without a leading number gives 0.
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return 0;
  return qint64(platform::roundHalfEven(m.captured(1).toDouble()));
}

// Fields that do not apply, or for which nothing was chosen, are left out of the list and not
// written as blanks. LoadGroup reverses the conversions made here, so a change to one needs the
// same change in the other.
data::FieldValues groupFields(const GroupSettings& s) {
  const int d = s.discipline;
  const auto [from, to] = orderedYears(s.yearFrom, s.yearTo);
  data::FieldValues v = {
      {fld::FLOW_AGE_FROM, from},
      {fld::FLOW_AGE_TO, to},
      {fld::FLOW_CATEGORY, s.category},
      {fld::FLOW_VID, s.vid},
      {fld::FLOW_GROUP, s.group ? 1 : 0},
      {fld::FLOW_GROUP_TYPE, s.groupType},
      {fld::FLOW_WA, s.wa ? QStringLiteral("1") : QStringLiteral("0")},
      {fld::FLOW_PROG, s.byYear ? QStringLiteral("1") : QStringLiteral("0")},
      {fld::FLOW_SEC, s.sec},
      {fld::FLOW_LETTER, s.letter},
      {fld::FLOW_NUM_SF, leadingInt(s.numSf)},
      {fld::FLOW_MIN_SF, leadingInt(s.minSf)},
      {fld::FLOW_VERT, s.vert ? 1 : 0},
      // Every discipline flag is written, so none reads as Null later.
      {fld::FLOW_OFP, s.ofp},
      {fld::FLOW_EST, s.est},
      {fld::FLOW_AER, d == 5},
      {fld::FLOW_MAN, d == 6},
      {fld::FLOW_KAT, d == 7},
      {fld::FLOW_ART, d == 8},
  };
  // Positions 0 and -1 both store -1, and position 3 stores 2. LoadGroup adds the one back.
  for (int k = 0; k < 6; ++k)
    v.emplace_back(fld::FLOW_V_N[k], std::max(s.orderPos[size_t(k)], 0) - 1);
  // The maximum itself is stored, not the position: positions 0, 1 and 2 give 8, 10 and 20. Any
  // other position writes no field.
  if (s.maxDPos >= 0 && s.maxDPos <= 2)
    v.emplace_back(fld::FLOW_MAX_D, s.maxDPos == 0 ? 8 : s.maxDPos == 1 ? 10 : 20);
  // Starts as the apparatus count and is replaced by 1 for est, discipline 5 and ofp. It is added
  // at the very end, after these branches have settled it.
  int ex = s.ex;
  if (d == 1 || d == 2 || d == 6) {
    // Discipline 6 shares the step fields with 1 and 2 but has no age group.
    if (d != 6) {
      v.emplace_back(fld::FLOW_AGE_GROUP_NUM, s.ageGroup);
      v.emplace_back(fld::FLOW_AGE_GROUP_NAME, s.ageGroupName);
    }
    v.emplace_back(fld::FLOW_STEP_NUM, s.categoryPos);
    v.emplace_back(fld::FLOW_STEP_NAME, s.stageName);
  }
  if (s.est) {
    v.emplace_back(fld::FLOW_EST_GR, s.estGr);
    v.emplace_back(fld::FLOW_EST_SHORT, s.estShort ? 1 : 0);
    ex = 1;
  }
  if (d == 5) {
    v.emplace_back(fld::FLOW_AER_CAT, s.aerCat);
    v.emplace_back(fld::FLOW_AER_AGE, s.aerAge);
    // Read with either decimal sign, whatever the locale.
    if (!s.aerD.trimmed().isEmpty())
      if (auto k = parseCoefficient(s.aerD.trimmed())) v.emplace_back(fld::FLOW_AER_DD_K, *k);
    v.emplace_back(fld::FLOW_AER_FINAL, s.aerFinal);
    // -1 means that no option was checked; the field is then left out, and a later load leaves the
    // options alone.
    if (s.aerSex >= 0) v.emplace_back(fld::FLOW_AER_SEX, s.aerSex);
    if (auto y = aerYearText(s.aerAge, s.aerY1, s.aerY2)) v.emplace_back(fld::FLOW_AER_YEAR, *y);
    ex = 1;
  }
  if (d == 6) {
    v.emplace_back(fld::FLOW_MAN_CAT, s.manCat);
  }
  if (d == 7) {
    v.emplace_back(fld::FLOW_KAT_TYPE, s.katType);
    v.emplace_back(fld::FLOW_KAT_AGE, s.katAge);
    if (s.katSex >= 0) v.emplace_back(fld::FLOW_KAT_SEX, s.katSex);
    v.emplace_back(fld::FLOW_KAT_NAME, s.katName);
    if (auto n = platform::parseNumber(s.katEx)) v.emplace_back(fld::FLOW_KAT_EX, *n);
    for (int i = 0; i < 3; ++i) {
      v.emplace_back(fld::FLOW_KAT_KATA_NAME_N[i], s.kataNames[size_t(i)]);
      v.emplace_back(fld::FLOW_KAT_KATA_IND_N[i], s.kataPos[size_t(i)]);
    }
  }
  if (d == 8) {
    // Two-way choices are stored as a yes for option 0, and LoadGroup turns a yes back into 0.
    v.emplace_back(fld::FLOW_ART_MAN, s.artSex == 0);
    v.emplace_back(fld::FLOW_ART_AGE_NUMBER, s.artAge);
    v.emplace_back(fld::FLOW_ART_AGE_NAME, s.artAgeName);
    v.emplace_back(fld::FLOW_ART_TYPE, s.artStage == 0);
    v.emplace_back(fld::FLOW_ART_GRADE_NUMBER, s.artGrade);
    v.emplace_back(fld::FLOW_ART_GRADE_NAME, s.artGradeName);
    v.emplace_back(fld::FLOW_ART_FIG, s.artFig);
  }
  if (s.ofp) {
    // A load reads this count first and then that many names.
    v.emplace_back(fld::FLOW_OFP_N, s.ofpN);
    // The schema holds fifteen; the list never ticks more.
    for (int i = 0; i < s.ofpExercises.size() && i < int(std::size(fld::FLOW_OFP_EX_N)); ++i)
      v.emplace_back(fld::FLOW_OFP_EX_N[i], s.ofpExercises[i]);
    ex = 1;
  }
  v.emplace_back(fld::FLOW_EX, ex);
  return v;
}

// ---------------------------------------------------------------- the save

namespace {

// LoadGroup asks teamMode with the window's own settings. A field missing here could make a save
// and a later load disagree on whether the entries are teams.
TeamSettings teamSettingsOf(const GroupSettings& s) {
  TeamSettings t;
  t.discipline = s.discipline;
  t.group = s.group;
  t.aesthetic = s.est;
  t.groupType = s.groupType;
  t.aerKind = s.aerCat;
  t.manType = s.manCat;
  t.kataType = s.katType;
  return t;
}

// The group's type and discipline flags are repeated on each entry.
data::FieldValues entryFields(const SaveInput& in, const BuilderRow& r) {
  const GroupSettings& s = in.s;
  data::FieldValues v = {
      {fld::GIRL_NAME, r.name},
      {fld::GIRL_DOB, r.birth},
      {fld::GIRL_CITY, r.city},
      {fld::GIRL_TEAM, r.club},
      {fld::GIRL_COACH, r.coach},
      {fld::GIRL_CATEGORY, r.grade},
      {fld::GIRL_START_N, startNumber(r.number)},
      {fld::GIRL_IS_GROUP, s.group ? 1 : 0},
      {fld::GIRL_IS_GROUP_TYPE, s.groupType},
      {fld::GIRL_PERFORM, true},
      {fld::GIRL_OFP, s.ofp},
      {fld::GIRL_EST, s.est},
      {fld::GIRL_AER, s.discipline == 5},
      {fld::GIRL_MAN, s.discipline == 6},
      {fld::GIRL_KAT, s.discipline == 7},
      {fld::GIRL_ART, s.discipline == 8},
      {fld::GIRL_ART_BOY, s.discipline == 8 && s.artSex == 0},
  };
  // The row holds the apparatus as text, and its code is found through the items of the first
  // order box. Text without a match is stored as -1.
  for (int k = 0; k < 6; ++k)
    v.emplace_back(fld::GIRL_V_N[k], apparatusCode(r.vid[size_t(k)], in.orderItems));
  if (s.discipline == 7) v.emplace_back(fld::GIRL_KAT_TYPE, s.katType);
  return v;
}

// The TEAMS row of a team and its author. A short members text counts its
// missing items as empty.
void addTeam(data::Database& db, const SaveInput& in, const QString& girlKey, qint64 girlId,
             const QString& members) {
  // At least one slot is written, and never more than there are member columns.
  const int n = std::clamp(in.s.memberSlots, 1, int(std::size(fld::TEAM_MEMBER_N)));
  data::FieldValues v = {{fld::TEAM_PARENT, girlKey}};
  // Items are separated by '|', and each holds name, birth and category separated by '*'. With two
  // slots, "A*2010*I|B*2011*II|C" gives two members and the author C, because the item after the
  // last slot is the author.
  const QStringList items = members.split(QLatin1Char('|'));
  for (int m = 1; m <= n; ++m) {
    // Without any members text the slots are still written, blank and inactive.
    if (members.isEmpty()) {
      v.emplace_back(fld::TEAM_MEMBER_N[m - 1], QString());
      v.emplace_back(fld::TEAM_DOB_N[m - 1], QString());
      v.emplace_back(fld::TEAM_CATEGORY_N[m - 1], QString());
      v.emplace_back(fld::TEAM_ACTIVE_N[m - 1], 0);
      continue;
    }
    const QString item = m - 1 < items.size() ? items[m - 1] : QString();
    // A blank item in a text that is not empty adds no columns for its slot.
    if (item.isEmpty()) continue;
    const QStringList p = item.split(QLatin1Char('*'));
    const QString name = p.value(0);
    v.emplace_back(fld::TEAM_MEMBER_N[m - 1], name);
    v.emplace_back(fld::TEAM_DOB_N[m - 1], p.value(1));
    v.emplace_back(fld::TEAM_CATEGORY_N[m - 1], p.value(2));
    // A slot counts as active only when it has a name.
    if (!name.isEmpty()) v.emplace_back(fld::TEAM_ACTIVE_N[m - 1], 1);
  }
  db.insert(Table::TEAMS, v);
  // An empty text clears the author. Otherwise the author is taken from the item after the
  // members, for groups and est only; other teams leave GIRL_POST untouched.
  if (members.isEmpty())
    db.update(Table::GIRLS, girlId, {{fld::GIRL_POST, QString()}});
  else if (in.s.group || in.s.est)
    db.update(Table::GIRLS, girlId, {{fld::GIRL_POST, items.value(n)}});
}

}  // namespace

// Writes from the top down, since each level needs the full key of the one above: day, group,
// flow, entry, and then the TEAMS row by the entry's key. The old group is deleted after the new
// one is written but before the commit, so both changes stand or fall together.
SavedGroup saveGroup(data::Database& db, const SaveInput& in) {
  // The first and last spans are read below, so an empty list has to stop here.
  if (in.flows.empty()) throw data::DbError(data::kErrUsage, S("Группа без потоков"));
  data::Transaction tx(db);
  const auto day =
      db.first(Table::DATES, data::keyIs(Table::DATES, in.dayKey), QString(), {fld::DATE_FULLKEY});
  if (!day) throw data::DbError(data::kErrNotFound, S("День соревнований не найден: ") + in.dayKey);
  const QString dayFull = day->text(fld::DATE_FULLKEY);
  const GroupSettings& s = in.s;

  // A group of discipline 8 also marks its day.
  if (s.discipline == 8) db.update(Table::DATES, day->id(), {{fld::DATE_ART, true}});

  SavedGroup out;
  data::FieldValues g = groupFields(s);
  const FlowSpan first = in.flows.front(), last = in.flows.back();
  g.emplace_back(fld::FLOW_DATE, in.date);
  // The group's hours run from the start of the first flow to the end of the last: 570 is stored
  // as hour 09 and minute 30.
  g.emplace_back(fld::FLOW_HOUR_FROM, twoDigits(first.from / 60));
  g.emplace_back(fld::FLOW_MIN_FROM, twoDigits(first.from % 60));
  g.emplace_back(fld::FLOW_HOUR_TO, twoDigits(last.to / 60));
  g.emplace_back(fld::FLOW_MIN_TO, twoDigits(last.to % 60));
  g.emplace_back(fld::FLOW_FULLNAME, in.name);
  const data::NewRow group = data::addTreeRow(db, Table::FLOWS, QLatin1Char('F'), dayFull, g);
  out.group = {group.key, group.fullKey, in.name};
  out.picture = groupPicture(s);

  const bool teams = teamMode(teamSettingsOf(s));
  const QString prefix = s.discipline == 8 ? S("Команда № ") : S("Поток ");
  for (size_t p = 0; p < in.flows.size(); ++p) {
    const FlowSpan f = in.flows[p];
    // The number comes from the position in the list, so the first span is always 1 and matches
    // the flow number in the rows.
    const QString name = prefix + QString::number(p + 1);
    const QString full = name + S(": ") + hhmm(f.from) + QLatin1Char('-') + hhmm(f.to);
    const data::NewRow flow = data::addTreeRow(db, Table::SUBFLOWS, QLatin1Char('S'), group.fullKey,
                                               {{fld::SUBFLOW_HOUR_FROM, twoDigits(f.from / 60)},
                                                {fld::SUBFLOW_MIN_FROM, twoDigits(f.from % 60)},
                                                {fld::SUBFLOW_HOUR_TO, twoDigits(f.to / 60)},
                                                {fld::SUBFLOW_MIN_TO, twoDigits(f.to % 60)},
                                                {fld::SUBFLOW_FULLNAME, full},
                                                {fld::SUBFLOW_NAME, name}});
    out.flows.push_back({flow.key, flow.fullKey, full});
    // The whole list is gone through for each flow, so entries are added in list order within
    // their flow.
    for (const BuilderRow& r : in.rows) {
      // A row outside the flows 1..F is not saved.
      if (r.flow.trimmed().toInt() != int(p + 1)) continue;
      const data::NewRow girl =
          data::addTreeRow(db, Table::GIRLS, QLatin1Char('G'), flow.fullKey, entryFields(in, r));
      // Comes after the entry's own row, because the TEAMS row and the author update need its key
      // and id.
      if (teams) addTeam(db, in, girl.key, girl.id, r.members);
      ++out.entries;
    }
  }

  // The replaced group goes with every row under it: flows, items, entries,
  // their marks and members.
  if (!in.replaces.isEmpty() && in.replaces != group.key)
    out.replaced = data::deleteNode(db, in.replaces);
  // An exception anywhere above leaves before this line, so neither the new rows nor the deletion
  // are committed here.
  tx.commit();
  return out;
}

}  // namespace groups::saving
