/*
 * Holds the texts offered while typing and finds the first one that begins with the typed letters.
 * load() has to run first: it collects the people, derives the text lists and makes an upper-case
 * copy of each list. find() searches that copy and returns a position that is valid in the
 * original list too, so the lists must stay parallel.
 */
#include "participants/typeahead.h"

#include "data/database.h"
#include "data/fields.h"

namespace participants {

namespace {

using data::Table;

// A club stored as «Заря» is offered as "Заря", so a straight quote typed on the keyboard finds
// it.
QString straightQuotes(QString s) {
  s.replace(QChar(0x00AB), QLatin1Char('"'));
  s.replace(QChar(0x00BB), QLatin1Char('"'));
  return s;
}

}  // namespace

void TypeAhead::load(data::Database& db) {
  // Emptying everything first lets load() run again without doubling the items.
  people_.clear();
  for (auto& l : texts_) l.clear();
  for (auto& l : upper_) l.clear();
  {
    auto c = db.cursor(Table::GIRLS, data::Where(), QLatin1StringView(fld::GIRL_NAME),
                       {fld::GIRL_NAME, fld::GIRL_KEY, fld::GIRL_CITY, fld::GIRL_TEAM,
                        fld::GIRL_COACH, fld::GIRL_POST, fld::GIRL_CATEGORY, fld::GIRL_DOB});
    while (c.next()) {
      if (c.isNull(fld::GIRL_NAME)) continue;
      const QString name = straightQuotes(c.text(fld::GIRL_NAME));
      // Trimming serves only this test; a kept name retains its spaces.
      if (name.trimmed().isEmpty()) continue;
      people_.push_back({name, c.text(fld::GIRL_KEY), c.text(fld::GIRL_CITY),
                         c.text(fld::GIRL_TEAM), c.text(fld::GIRL_COACH), c.text(fld::GIRL_POST),
                         c.text(fld::GIRL_CATEGORY), c.text(fld::GIRL_DOB)});
    }
  }
  {
    QStringList fields;
    for (int i = 0; i < 6; ++i)
      fields << QLatin1StringView(fld::TEAM_MEMBER_N[i]) << QLatin1StringView(fld::TEAM_DOB_N[i])
             << QLatin1StringView(fld::TEAM_CATEGORY_N[i]);
    auto c = db.cursor(Table::TEAMS, data::Where(), QLatin1StringView(fld::TEAM_ID), fields);
    while (c.next())
      for (int i = 0; i < 6; ++i) {
        // Each member takes three neighbouring fields: name, birth date, category. The third
        // member, i = 2, has them at 6, 7 and 8.
        const QString& member = fields[i * 3];
        if (c.isNull(member)) continue;
        Candidate m;
        m.name = c.text(member);
        m.dob = c.text(fields[i * 3 + 1]);
        m.grade = c.text(fields[i * 3 + 2]);
        people_.push_back(std::move(m));
      }
  }
  // Names follows the order of people_ exactly, so a position found in Names can be passed to
  // person().
  for (const Candidate& p : people_) texts_[Names] << p.name;
  const std::pair<List, const char*> values[] = {{Cities, fld::GIRL_CITY},
                                                 {Clubs, fld::GIRL_TEAM},
                                                 {Coaches, fld::GIRL_COACH},
                                                 {Posts, fld::GIRL_POST}};
  for (const auto& [list, field] : values)
    for (const QVariant& v : db.distinct(Table::GIRLS, field)) {
      const QString t = straightQuotes(v.toString());
      if (!t.trimmed().isEmpty()) texts_[list] << t;
    }
  // The 5 matches the values of List and the size of both arrays; a new list has to change all
  // three.
  for (int l = 0; l < 5; ++l) {
    upper_[size_t(l)].reserve(texts_[size_t(l)].size());
    for (const QString& t : texts_[size_t(l)]) upper_[size_t(l)] << t.toUpper();
  }
}

int TypeAhead::find(List list, const QString& typed) const {
  if (typed.isEmpty()) return -1;
  const QString t = typed.toUpper();
  const QStringList& items = upper_[list];
  // Upper-casing can lengthen a text, so the original's length is checked too. Typed "ss" becomes
  // "SS" and matches the upper-case form of "ß", but that item has one character against two typed
  // and is passed over.
  for (int p = 0; p < items.size(); ++p)
    if (items[p].startsWith(t) && texts_[list][p].size() >= typed.size()) return p;
  return -1;
}

// p must be a valid position in the list, so the -1 from find() has to be sorted out before.
QString TypeAhead::text(List list, int p) const { return texts_[list][p]; }

}  // namespace participants
