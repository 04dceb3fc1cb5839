/*
 * Turns node keys into lookups, inserts and deletes on the competition tree, and converts marks,
 * dates and names between typed and stored form. The last letter of a key picks its table, and a
 * full key is the dotted path from the event down, so a branch is an equality or prefix test on
 * one column. Lookups by key and deleteNode are built on keyIs and branchOf, which refuse tables
 * outside the tree. Adding a row takes two writes, because its key contains the autonumber that
 * the insert gives out. The conversions at the end touch no database.
 */
#include "data/records.h"

#include <cmath>

#include "data/fields.h"
#include "platform/numbers.h"

namespace data {

// ---------------------------------------------------------------- keys

QChar kindOf(QStringView key) { return key.isEmpty() ? QChar() : key.back(); }

std::optional<Table> tableOfKind(QChar letter) {
  switch (letter.unicode()) {
    case 'R': return Table::EVENTS;
    case 'D':
    case 'V': return Table::DATES;
    case 'F':
    case 'B': return Table::FLOWS;
    case 'S':
    case 'K': return Table::SUBFLOWS;
    case 'G': return Table::GIRLS;
    default: return std::nullopt;
  }
}

// Empty for RES, TEAMS, JUDGES and RESTABLE, whose rows have no node key; requireTreeField turns
// that empty name into an error before it can reach the SQL.
QString keyField(Table t) {
  switch (t) {
    case Table::EVENTS: return QLatin1StringView(fld::EVENT_KEY);
    case Table::DATES: return QLatin1StringView(fld::DATE_KEY);
    case Table::FLOWS: return QLatin1StringView(fld::FLOW_KEY);
    case Table::SUBFLOWS: return QLatin1StringView(fld::SUBFLOW_KEY);
    case Table::GIRLS: return QLatin1StringView(fld::GIRL_KEY);
    default: return QString();
  }
}

// Unlike keyField, this also answers for the tables outside the tree, naming the field that links
// a row to its entry or event, so childrenOf can read those rows too.
QString parentField(Table t) {
  switch (t) {
    case Table::EVENTS: return QLatin1StringView(fld::EVENT_PARENT);
    case Table::DATES: return QLatin1StringView(fld::DATE_PARENT);
    case Table::FLOWS: return QLatin1StringView(fld::FLOW_PARENT);
    case Table::SUBFLOWS: return QLatin1StringView(fld::SUBFLOW_PARENT);
    case Table::GIRLS: return QLatin1StringView(fld::GIRL_PARENT);
    case Table::RES: return QLatin1StringView(fld::RES_PARENT);
    case Table::TEAMS: return QLatin1StringView(fld::TEAM_PARENT);
    case Table::JUDGES: return QLatin1StringView(fld::JUDGE_EVENT);
    case Table::RESTABLE: return QLatin1StringView(fld::RESTABLE_EVENT_KEY);
  }
  return QString();
}

QString fullKeyField(Table t) {
  switch (t) {
    case Table::EVENTS: return QLatin1StringView(fld::EVENT_KEY);
    case Table::DATES: return QLatin1StringView(fld::DATE_FULLKEY);
    case Table::FLOWS: return QLatin1StringView(fld::FLOW_FULLKEY);
    case Table::SUBFLOWS: return QLatin1StringView(fld::SUBFLOW_FULLKEY);
    case Table::GIRLS: return QLatin1StringView(fld::GIRL_FULLKEY);
    default: return QString();
  }
}

namespace {

QString requireTreeField(Table t, const QString& f) {
  if (f.isEmpty())
    throw DbError(kErrUsage,
                  QStringLiteral("Таблица %1 не входит в дерево соревнований").arg(tableName(t)));
  return f;
}

// The node key at the end of a full key.
QString lastSegment(const QString& fullKey) {
  const qsizetype dot = fullKey.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fullKey : fullKey.mid(dot + 1);
}

}  // namespace

QString fullKeyOf(const QString& parentFullKey, const QString& key) {
  return parentFullKey + QLatin1Char('.') + key;
}

Where keyIs(Table t, const QString& key) {
  return Where::eq(requireTreeField(t, keyField(t)), key);
}

// With 1R.2D the equality finds the node's own row and the prefix "1R.2D." finds 1R.2D.7F below
// it. The closing dot makes the match end at a complete key.
Where branchOf(Table t, const QString& fullKey) {
  const QString f = requireTreeField(t, fullKeyField(t));
  return Where::eq(f, fullKey) || Where::keyPrefix(f, fullKey + QLatin1Char('.'));
}

Where ofKind(Table t, QChar letter) {
  return Where::kindIs(requireTreeField(t, keyField(t)), letter);
}

// Autonumber 12 and letter D give 12D, then 012D, then 0012D, until no row has the key. The letter
// stays last, so tableOfKind still works on the result.
QString freeNodeKey(Database& db, Table t, qint64 autonumber, QChar letter) {
  QString key = QString::number(autonumber) + letter;
  while (db.count(t, keyIs(t, key)) > 0) key.prepend(QLatin1Char('0'));
  return key;
}

NewRow addTreeRow(Database& db, Table t, QChar letter, const QString& parentFullKey,
                  const FieldValues& values) {
  requireTreeField(t, keyField(t));
  Transaction tx(db);
  FieldValues v = values;
  // An event's parent field holds the kind of competition, so it isn't filled in here. Elsewhere a
  // parent given by the caller wins, whatever the letter case of the field name; without one the
  // last key of parentFullKey is used, 2D for 1R.2D.
  if (t != Table::EVENTS) {
    const QString pf = parentField(t);
    bool hasParent = false;
    for (const auto& p : v)
      if (p.first.compare(pf, Qt::CaseInsensitive) == 0) hasParent = true;
    if (!hasParent) v.emplace_back(pf, lastSegment(parentFullKey));
  }
  NewRow out;
  // The insert comes first because the key is made from the id it returns. The shared transaction
  // keeps a row without its generated key from being committed on its own.
  out.id = db.insert(t, v);
  out.key = freeNodeKey(db, t, out.id, letter);
  if (t == Table::EVENTS) {
    out.fullKey = out.key;
    db.update(t, out.id, {{keyField(t), out.key}});
  } else {
    out.fullKey = fullKeyOf(parentFullKey, out.key);
    db.update(t, out.id, {{keyField(t), out.key}, {fullKeyField(t), out.fullKey}});
  }
  tx.commit();
  return out;
}

// ---------------------------------------------------------------- finding

std::optional<Row> rowByKey(Database& db, const QString& key) {
  const auto t = tableOfKind(kindOf(key));
  if (!t) return std::nullopt;
  try {
    return db.first(*t, keyIs(*t, key));
  } catch (const DbError&) {
    return std::nullopt;  // a failed lookup counts as no row
  }
}

Recordset rowByKey(Database& db, Table t, const QString& key) {
  return db.select(t, keyIs(t, key));
}

Recordset childrenOf(Database& db, Table childTable, const QString& parentKey,
                     const QString& orderBy) {
  return db.select(childTable, Where::eq(parentField(childTable), parentKey), orderBy);
}

Recordset branchRows(Database& db, Table t, const QString& fullKey, const QString& orderBy) {
  return db.select(t, branchOf(t, fullKey), orderBy);
}

QString fullKeyOfNode(Database& db, const QString& key) {
  const auto t = tableOfKind(kindOf(key));
  if (!t) return QString();
  // Only the full-key column is asked for. Unlike rowByKey, a failed query is not swallowed here,
  // so deleteNode can't mistake it for an empty full key.
  const auto r = db.first(*t, keyIs(*t, key), QString(), {fullKeyField(*t)});
  return r ? r->text(fullKeyField(*t)) : QString();
}

Recordset judgesOf(Database& db, const QString& eventKey) {
  return db.select(Table::JUDGES, Where::eq(fld::JUDGE_EVENT, eventKey),
                   QStringLiteral("JUDGE_POS, JUDGE_ID"));
}

Recordset journalOf(Database& db, const QString& eventKey) {
  return db.select(Table::RESTABLE, Where::eq(fld::RESTABLE_EVENT_KEY, eventKey),
                   QStringLiteral("RESTABLE_DATETIME, ID"));
}

Recordset marksOf(Database& db, const QString& girlKey) {
  return db.select(Table::RES, Where::eq(fld::RES_PARENT, girlKey));
}

Recordset membersOf(Database& db, const QString& girlKey) {
  return db.select(Table::TEAMS, Where::eq(fld::TEAM_PARENT, girlKey));
}

// ---------------------------------------------------------------- same athlete

Where sameAthlete(const QString& eventKey, const Athlete& a) {
  return Where::keyPrefix(fld::GIRL_FULLKEY, eventKey + QLatin1Char('.')) &&
         Where::eqOrNull(fld::GIRL_NAME, a.name) && Where::eqOrNull(fld::GIRL_DOB, a.dob) &&
         Where::eqOrNull(fld::GIRL_CITY, a.city) && Where::eqOrNull(fld::GIRL_TEAM, a.team) &&
         Where::eqOrNull(fld::GIRL_COACH, a.coach);
}

Recordset sameAthleteRows(Database& db, const QString& eventKey, const Athlete& a) {
  return db.select(Table::GIRLS, sameAthlete(eventKey, a), QLatin1StringView(fld::GIRL_ID));
}

// ---------------------------------------------------------------- deleting

bool deleteNode(Database& db, const QString& key) {
  const auto t = tableOfKind(kindOf(key));
  if (!t) return false;
  // Counted separately because fullKeyOfNode returns an empty string for a missing node, and the
  // branch deletes below must not run on that.
  if (db.count(*t, keyIs(*t, key)) == 0) return false;
  const QString fullKey = fullKeyOfNode(db, key);

  static constexpr Table kTreeOrder[] = {Table::EVENTS, Table::DATES, Table::FLOWS, Table::SUBFLOWS,
                                         Table::GIRLS};
  Transaction tx(db);
  // Marks and members of every entry in the branch go first, while the
  // entries can still be found.
  const Where entries = branchOf(Table::GIRLS, fullKey);
  // RES and TEAMS rows know only their entry's key, not its full key, so the branch is applied to
  // GIRLS in a subquery. Its parameters travel along with the SQL text, and both deletes reuse it.
  const Where entryKeys(QStringLiteral("(SELECT \"GIRL_KEY\" FROM \"GIRLS\" WHERE ") +
                            entries.sql() + QLatin1Char(')'),
                        entries.params());
  db.removeWhere(Table::RES,
                 Where(QStringLiteral("\"RES_PARENT\" IN ") + entryKeys.sql(), entryKeys.params()));
  db.removeWhere(Table::TEAMS, Where(QStringLiteral("\"TEAM_PARENT\" IN ") + entryKeys.sql(),
                                     entryKeys.params()));
  bool below = false;
  for (Table tt : kTreeOrder) {
    // Deleting starts at the node's own table, which is why the list runs from the top down. For a
    // flow, EVENTS and DATES are skipped and FLOWS, SUBFLOWS and GIRLS are processed.
    if (tt == *t) below = true;
    if (!below) continue;
    if (tt == Table::EVENTS)
      db.removeWhere(tt, keyIs(tt, key));
    else
      db.removeWhere(tt, branchOf(tt, fullKey));
  }
  if (*t == Table::EVENTS) {
    db.removeWhere(Table::JUDGES, Where::eq(fld::JUDGE_EVENT, key));
    db.removeWhere(Table::RESTABLE, Where::eq(fld::RESTABLE_EVENT_KEY, key));
  }
  tx.commit();
  return true;
}

// ---------------------------------------------------------------- marks

bool isZeroMark(double v) { return std::fabs(v - kZeroMark) < 1e-9; }

// No value means the text was rejected, which a caller must keep apart from the 0.0 of an empty
// cell. Typed 0 gives 0.00001, 9 gives 9, and -1 gives no value.
std::optional<double> markFromText(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.isEmpty()) return 0.0;
  const auto v = platform::parseNumber(t);
  if (!v || *v < 0) return std::nullopt;
  if (*v == 0.0) return kZeroMark;
  return *v;
}

QString markToText(double v, int decimals) {
  if (isZeroMark(v)) return platform::formatFixed(0.0, decimals);
  if (v == 0.0) return QString();
  return platform::formatFixed(v, decimals);
}

// ---------------------------------------------------------------- dates

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

QDate parseDateText(QStringView text) {
  const QString t = text.trimmed().toString();
  QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
  return d;
}

QString dateDay(QStringView text) { return text.left(2).toString(); }
QString dateMonth(QStringView text) { return text.mid(3, 2).toString(); }
QString dateYear(QStringView text) { return text.right(4).toString(); }

int birthYear(QStringView dob) {
  const QStringView last = dob.trimmed().right(4);
  // Read as the leading digits of those four characters (blanks skipped).
  int value = 0;
  bool any = false;
  for (QChar c : last) {
    if (c == QLatin1Char(' ') && !any) continue;
    // isDigit also accepts digits of other scripts; the second test limits them to 0 to 9, so that
    // subtracting '0' gives the right value. A blank after the first digit ends the number here
    // too.
    if (!c.isDigit() || c.unicode() > '9') break;
    value = value * 10 + (c.unicode() - '0');
    any = true;
  }
  return value;
}

// ---------------------------------------------------------------- names

namespace {

// The marks of n straight quotes, from the left; `nested`: the second quote
// opens a pair inside the first.
QList<QChar> quoteMarks(qsizetype n, bool nested) {
  static const QChar open(0x00AB), close(0x00BB), apos(QLatin1Char('\''));
  switch (n) {
    case 0: return {};
    case 1: return {open};
    case 2: return {open, close};
    case 3: return {open, nested ? open : close, close};
    // Nested, "A "B"" becomes «A «B»»; side by side, "A" "B" becomes «A» «B».
    case 4:
      return nested ? QList<QChar>{open, open, close, close}
                    : QList<QChar>{open, close, open, close};
    case 5: return {open, open, open, close, close};
    case 6: return {open, open, open, close, close, close};
    default: return QList<QChar>(n, apos);
  }
}

QList<qsizetype> quotesOf(const QString& text) {
  QList<qsizetype> q;
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == QLatin1Char('"')) q << i;
  return q;
}

// Only the space itself: a tab at either end survives until it is a space.
QString trimSpaces(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == QLatin1Char(' ')) ++a;
  while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
  return s.mid(a, b - a);
}

}  // namespace

QString typographQuotes(const QString& text) {
  const QList<qsizetype> q = quotesOf(text);
  auto spaceOrQuoteBefore = [&](qsizetype pos) {
    if (pos == 0) return false;
    const QChar c = text[pos - 1];
    return c.isSpace() || c == QLatin1Char('"') || c == QChar(0x00AB) || c == QChar(0x00BB);
  };
  // The size test must come first, as q[1] exists only from two quotes on. A space or another
  // quote before the second one means it opens an inner pair; a letter there means it closes the
  // first.
  const QList<QChar> marks = quoteMarks(q.size(), q.size() > 1 && spaceOrQuoteBefore(q[1]));
  QString out = text;
  for (qsizetype i = 0; i < q.size(); ++i) out[q[i]] = marks[i];
  return out;
}

// Works in a fixed order: trim, find the quotes, decide the nesting, replace control characters
// and #, then set the marks. Each replacement is one character for one, so the positions in q stay
// valid to the end.
QString cleanName(const QString& text, bool finalTrim) {
  QString t = trimSpaces(text);
  const QList<qsizetype> q = quotesOf(t);
  // Judged on the text as it stands before any quote or control character
  // is replaced.
  const bool nested = q.size() > 1 && q[1] > 0 &&
                      (t[q[1] - 1] == QLatin1Char(' ') || t[q[1] - 1] == QLatin1Char('"'));
  for (QChar& c : t) {
    if (c.unicode() < 32)
      c = QLatin1Char(' ');
    else if (c == QLatin1Char('#'))
      c = QChar(0x2116);
  }
  const QList<QChar> marks = quoteMarks(q.size(), nested);
  for (qsizetype i = 0; i < q.size(); ++i) t[q[i]] = marks[i];
  // A leading tab passes the first trim and has become a space by now; it stays unless finalTrim
  // is set.
  return finalTrim ? trimSpaces(t) : t;
}

}  // namespace data
