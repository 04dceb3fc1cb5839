/*
 * Turns the builder's team settings into the shape of a card, checks and converts the card's
 * texts, and reads the lists behind its type-ahead. cardKind comes first: checkCard, cardRow and
 * cardInputOf all take the CardKind it returns, so they agree on how many member slots count.
 * cardInputOf and cardRow are the two directions between a list row and the boxes, with checkCard
 * meant to run before cardRow. Nothing is kept between calls; the database functions let their
 * errors pass to the caller.
 */
#include "groups/import/cardlogic.h"

#include <algorithm>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"
#include "groups/import/importlogic.h"
#include "platform/strings.h"

namespace groups {

namespace {

using platform::S;

// Stored names show « and » as the straight quote a user types.
QString plainQuotes(QString s) {
  s.replace(QChar(0x00AB), QLatin1Char('"'));
  s.replace(QChar(0x00BB), QLatin1Char('"'));
  return s;
}

// The quotes are replaced after the database has removed duplicates, so two stored spellings that
// differ in quotes alone give two equal entries. Blankness is tested on a trimmed copy, but the
// entry keeps its own spaces.
QStringList distinctList(data::Database& db, const char* field) {
  QStringList out;
  for (const QVariant& v : db.distinct(data::Table::GIRLS, QLatin1StringView(field))) {
    const QString t = plainQuotes(v.toString());
    if (!trimSpaces(t).isEmpty()) out << t;
  }
  return out;
}

}  // namespace

// The first matching setting wins: group, then aesthetic, then the discipline. When none gives a
// shape, the defaults of CardKind stand and describe an athlete's card.
CardKind cardKind(const TeamSettings& s) {
  CardKind k;
  k.caption = S("Карточка спортсмена");
  k.nameLabel = S("Имя спортсмена");
  struct Shape {
    int members, icon, height, frame, top;
    bool composed, year;
  };
  std::optional<Shape> t;
  const Shape pair{2, 17, 4875, 1155, 3690, true, false};
  const Shape trio{3, 17, 5175, 1515, 4020, true, false};
  if (s.group) {
    const Shape g[3] = {{9, 6, 7155, 3465, 5970, false, true},
                        {2, 6, 4875, 1155, 3690, false, false},
                        {3, 6, 5175, 1515, 4020, false, false}};
    // groupType is the index itself; a value outside 0..2 takes the nearest shape, so 7 gives the
    // three-member one.
    t = g[std::clamp(s.groupType, 0, 2)];
  } else if (s.aesthetic) {
    t = Shape{15, 17, 9225, 5505, 8040, false, false};
  } else if (s.discipline == 5 && s.aerKind > 0) {
    const Shape a[5] = {pair,
                        trio,
                        {5, 17, 5865, 2175, 4680, true, false},
                        {8, 17, 6855, 3165, 5670, true, false},
                        {8, 17, 6855, 3165, 5670, true, false}};
    // aerKind counts from 1, so 3 reads index 2, the team of five. A value above 5 takes the last
    // shape.
    t = a[std::clamp(s.aerKind, 1, 5) - 1];
    k.askIncomplete = true;
    // Members of these teams may be saved with a name and no year; checkCard reads the flag.
    k.membersNeedYear = false;
  } else if (s.discipline == 6 && s.manType == 1) {
    t = pair;
    k.askIncomplete = true;
  } else if (s.discipline == 6 && s.manType == 2) {
    t = Shape{6, 6, 6225, 2535, 5070, false, true};
  } else if (s.discipline == 7 && s.kataType == 1) {
    // askIncomplete stays false here, so a save does not ask about empty rows and the composed
    // name passes over them.
    t = trio;
  }
  if (!t) return k;
  k.team = true;
  k.caption = S("Карточка команды");
  k.members = t->members;
  k.icon = t->icon;
  k.height = t->height;
  k.frameHeight = t->frame;
  k.authorTop = t->top;
  k.composed = t->composed;
  k.yearEnabled = t->year;
  k.nameLabel =
      k.composed ? S("Состав команды (заполняется в таблице ниже)") : S("Название команды");
  return k;
}

// The blank first item is the choice of no grade; the form selects it by index 0.
QStringList cardGradeItems() {
  return {QString(), S("3-й юн."), S("2-й юн."), S("1-й юн."), S("3-й"),          S("2-й"),
          S("1-й"),  S("КМС"),     S("МС"),      S("МСМК"),    S("Юный гимнаст"), S("Ю Г")};
}

QStringList cardYearItems(int y) {
  QStringList out;
  // Both ends are included, which makes 38 items: for 2024 they run from 2021 down to 1984.
  for (int v = y - 3; v >= y - 40; --v) out << QString::number(v);
  return out;
}

QString composedPlaceholder() { return S("Заполните состав команды в таблице ниже..."); }

// For the rows "A", "", "B" and n = 3, firstEmpty is 1 either way; the name is "A" with
// stopAtEmpty and "A, B" without it.
ComposedName composeName(const std::vector<Member>& members, int n, bool stopAtEmpty) {
  ComposedName c;
  QStringList names;
  for (int k = 0; k < n && k < int(members.size()); ++k) {
    const QString& m = members[size_t(k)].name;
    if (m.isEmpty()) {
      if (c.firstEmpty < 0) c.firstEmpty = k;
      if (stopAtEmpty) break;
      continue;
    }
    names << m;
  }
  QString joined = names.join(QStringLiteral(", "));
  // Tabs and line breaks become spaces before the trim, so those at the ends can go with it.
  for (QChar& ch : joined)
    if (ch.unicode() < 32) ch = QLatin1Char(' ');
  c.name = trimSpaces(joined);
  return c;
}

// The first failure is returned, in the order name, year, member rows. A wholly empty member row
// passes, a birth without a name is refused on all team kinds, and a name without a birth depends
// on membersNeedYear. A team's own year is not asked for.
CardRefusal checkCard(const CardInput& in, const CardKind& kind) {
  const QString noName = S("Должно быть указано имя спортсмена!");
  const QString noYear = S("Должен быть указан год рождения!");
  if (in.name.isEmpty()) return {CardRefusal::Name, -1, noName};
  if (!kind.team && in.year.isEmpty()) return {CardRefusal::Year, -1, noYear};
  for (int k = 0; k < kind.members && k < int(in.members.size()); ++k) {
    const Member& m = in.members[size_t(k)];
    if (!m.birth.isEmpty() && m.name.isEmpty()) return {CardRefusal::MemberName, k, noName};
    if (!m.name.isEmpty() && m.birth.isEmpty() && kind.membersNeedYear)
      return {CardRefusal::MemberYear, k, noYear};
  }
  return {};
}

// Year, grade and the member texts are taken as they are. For an athlete r.members stays empty,
// and a caller that edits a row has to put the old text back.
BuilderRow cardRow(const CardInput& in, const CardKind& kind) {
  BuilderRow r;
  r.name = data::cleanName(in.name, true);
  r.birth = in.year;
  r.city = data::cleanName(in.city, true);
  r.club = data::cleanName(in.club, true);
  r.coach = data::cleanName(in.coach, true);
  r.grade = in.grade;
  if (kind.team) {
    Members m;
    m.items.assign(in.members.begin(),
                   in.members.begin() + std::min<size_t>(in.members.size(), size_t(kind.members)));
    m.author = in.author;
    r.members = formatMembers(m, kind.members);
  }
  return r;
}

CardInput cardInputOf(const BuilderRow& row, const CardKind& kind) {
  CardInput in;
  in.name = row.name;
  in.year = row.birth;
  in.city = row.city;
  in.club = row.club;
  in.coach = row.coach;
  in.grade = row.grade;
  // The full number of rows is made for all kinds, so filling the form from the result also blanks
  // the rows a team does not use.
  in.members.resize(kCardMemberRows);
  if (kind.team && !row.members.isEmpty()) {
    const Members m = parseMembers(row.members, kind.members);
    // Needs at least kind.members items from parseMembers and a team no larger than
    // kCardMemberRows; the aesthetic team uses all 15.
    for (int k = 0; k < kind.members; ++k) in.members[size_t(k)] = m.items[size_t(k)];
    in.author = m.author;
  }
  return in;
}

// ---------------------------------------------------------------- type-ahead

TypeAheadLists loadTypeAhead(data::Database& db) {
  TypeAheadLists l;
  auto t = [](const data::Cursor& c, const char* f) { return c.text(QLatin1StringView(f)); };
  for (data::Cursor c = db.cursor(data::Table::GIRLS, data::Where(),
                                  QLatin1StringView(fld::GIRL_NAME).toString(),
                                  {QLatin1StringView(fld::GIRL_NAME).toString(),
                                   QLatin1StringView(fld::GIRL_CITY).toString(),
                                   QLatin1StringView(fld::GIRL_TEAM).toString(),
                                   QLatin1StringView(fld::GIRL_COACH).toString(),
                                   QLatin1StringView(fld::GIRL_POST).toString(),
                                   QLatin1StringView(fld::GIRL_CATEGORY).toString(),
                                   QLatin1StringView(fld::GIRL_DOB).toString(),
                                   QLatin1StringView(fld::GIRL_KEY).toString()});
       c.next();) {
    if (c.isNull(QLatin1StringView(fld::GIRL_NAME))) continue;
    const QString name = plainQuotes(t(c, fld::GIRL_NAME));
    if (trimSpaces(name).isEmpty()) continue;
    // The values follow the field order of NameEntry: GIRL_TEAM becomes the club and GIRL_POST the
    // author. GIRL_KEY is kept so that storedTeam can find the team later.
    l.names.push_back({name, t(c, fld::GIRL_CITY), t(c, fld::GIRL_TEAM), t(c, fld::GIRL_COACH),
                       t(c, fld::GIRL_POST), t(c, fld::GIRL_CATEGORY), t(c, fld::GIRL_DOB),
                       t(c, fld::GIRL_KEY)});
  }
  for (data::Cursor c = db.cursor(data::Table::TEAMS); c.next();)
    for (int n = 0; n < 6; ++n) {
      const char* f = fld::TEAM_MEMBER_N[n];
      if (c.isNull(f)) continue;
      // City, club, coach, author and key stay empty, as a member slot supplies just name, birth
      // and grade.
      NameEntry e;
      e.name = c.text(f);
      e.birth = c.text(fld::TEAM_DOB_N[n]);
      e.grade = c.text(fld::TEAM_CATEGORY_N[n]);
      l.names.push_back(e);
    }
  l.cities = distinctList(db, fld::GIRL_CITY);
  l.clubs = distinctList(db, fld::GIRL_TEAM);
  l.coaches = distinctList(db, fld::GIRL_COACH);
  l.authors = distinctList(db, fld::GIRL_POST);
  return l;
}

std::optional<int> matchPrefix(const QStringList& list, const QString& typed) {
  // Without this test an empty text would match the first entry, since it is a prefix of anything.
  if (typed.isEmpty()) return std::nullopt;
  const QString t = typed.toUpper();
  for (int i = 0; i < list.size(); ++i) {
    const QString& e = list[i];
    if (e.size() >= typed.size() && e.left(typed.size()).toUpper() == t) return i;
  }
  return std::nullopt;
}

// Position i here is position i in l.names. The form relies on this to get from a matched name to
// its other data.
QStringList namesOf(const TypeAheadLists& l) {
  QStringList out;
  out.reserve(qsizetype(l.names.size()));
  for (const NameEntry& e : l.names) out << e.name;
  return out;
}

std::vector<Member> storedTeam(data::Database& db, const QString& key) {
  std::vector<Member> out;
  if (key.isEmpty()) return out;
  for (const data::Row& r :
       db.select(data::Table::TEAMS, data::Where::eq(QLatin1StringView(fld::TEAM_PARENT), key))) {
    // Starts afresh for each row found, so if several rows share the key the last one is returned.
    out.assign(6, Member{});
    for (int n = 0; n < 6; ++n)
      out[size_t(n)] = {r.text(fld::TEAM_MEMBER_N[n]), r.text(fld::TEAM_DOB_N[n]),
                        r.text(fld::TEAM_CATEGORY_N[n])};
  }
  return out;
}

}  // namespace groups
