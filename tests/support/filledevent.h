#pragma once

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QRandomGenerator>
#include <vector>

#include "data/database.h"
#include "data/fields.h"
#include "data/records.h"

// An event with every field of every row filled, for the exchange round
// trip and its benchmark: header-only, so benchmarks use it without the
// test support library.
namespace support {

// A value for every field of a row of table `t` (keys and autonumber
// aside): texts that look like numbers or dates, empty texts, single-
// precision numbers, yes/no and time stamps; about one field in nine left
// Null. The fields of `own` take their values from there.
inline data::FieldValues filledFields(data::Table t, int i, QRandomGenerator& rng,
                                      const data::FieldValues& own = {}) {
  using data::FieldKind;
  const data::TableDef& d = data::tableDef(t);
  data::FieldValues v = own;
  auto isOwn = [&](const QString& name) {
    for (const auto& [f, x] : own)
      if (f.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (int f = 1; f < d.fieldCount(); ++f) {
    const FieldKind k = d.field(f).kind;
    if (k == FieldKind::Key || k == FieldKind::Autonumber || k == FieldKind::Picture) continue;
    if (isOwn(d.fieldName(f))) continue;
    if ((i * 13 + f) % 9 == 0) continue;
    QVariant x;
    switch (k) {
      case FieldKind::Text:
      case FieldKind::Variant:
        switch ((i + f) % 5) {
          case 0: x = QStringLiteral("09"); break;
          case 1: x = QStringLiteral("Значение %1.%2").arg(i).arg(f); break;
          case 2: x = QStringLiteral(""); break;
          case 3: x = QStringLiteral("0012"); break;
          default: x = QStringLiteral("12.03.2021"); break;
        }
        break;
      case FieldKind::Integer: x = qint64(i * 7 + f); break;
      case FieldKind::Real: x = double(float(rng.generateDouble() * 30.0)); break;
      case FieldKind::YesNo: x = (i + f) % 2 == 0; break;
      case FieldKind::DateTime:
        x = QDateTime(QDate(2021, 3, 12), QTime(10, 15, 30, 250)).addSecs(qint64(i) * 61 + f);
        break;
      default: break;
    }
    v.emplace_back(d.fieldName(f), x);
  }
  return v;
}

inline QByteArray filledEventLogo() {
  QImage img(64, 64, QImage::Format_ARGB32);
  img.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return bytes;
}

inline constexpr int kFilledJudges = 12;
inline constexpr int kFilledGroups = 100;

// Adds to `db`, in one transaction, the event "Кубок города" with a logo:
// a day of kFilledGroups groups (one in ten a day item), each with one flow,
// and a results day; `entries` entries spread over the flows in turn, each
// with a result and a marks row, one in ten a team with its members row;
// kFilledJudges judges and a journal of entries / 2 rows. Returns its key.
inline QString addFilledEvent(data::Database& db, int entries) {
  using data::Table;
  QRandomGenerator rng(72);
  data::Transaction tx(db);
  const auto event =
      data::addTreeRow(db, Table::EVENTS, u'R', QString(),
                       filledFields(Table::EVENTS, 0, rng,
                                    {{fld::EVENT_NAME, QStringLiteral("Кубок")},
                                     {fld::EVENT_FULLNAME, QStringLiteral("Кубок города")},
                                     {fld::EVENT_LOGO, filledEventLogo()}}));
  const auto day =
      data::addTreeRow(db, Table::DATES, u'D', event.fullKey, filledFields(Table::DATES, 1, rng));
  data::addTreeRow(db, Table::DATES, u'V', event.fullKey, filledFields(Table::DATES, 2, rng));
  for (int j = 0; j < kFilledJudges; ++j)
    db.insert(Table::JUDGES, filledFields(Table::JUDGES, j, rng, {{fld::JUDGE_EVENT, event.key}}));
  std::vector<data::NewRow> flows;
  for (int g = 0; g < kFilledGroups; ++g) {
    const auto group = data::addTreeRow(db, Table::FLOWS, g % 10 == 9 ? u'B' : u'F', day.fullKey,
                                        filledFields(Table::FLOWS, g, rng));
    flows.push_back(data::addTreeRow(db, Table::SUBFLOWS, u'S', group.fullKey,
                                     filledFields(Table::SUBFLOWS, g, rng)));
  }
  for (int i = 0; i < entries; ++i) {
    const bool team = i % 10 == 0;
    // Entries of one flow lie apart in the source: the load brings them together.
    const auto girl =
        data::addTreeRow(db, Table::GIRLS, u'G', flows[size_t(i % kFilledGroups)].fullKey,
                         filledFields(Table::GIRLS, i, rng,
                                      {{fld::GIRL_NAME, QStringLiteral("Иванова %1").arg(i)},
                                       {fld::GIRL_RESULT, double(float(1 + i % 29))},
                                       {fld::GIRL_IS_GROUP, team ? 1 : 0},
                                       {fld::GIRL_EST, false},
                                       {fld::GIRL_AER, false},
                                       {fld::GIRL_MAN, false},
                                       {fld::GIRL_KAT, false}}));
    db.insert(Table::RES, filledFields(Table::RES, i, rng, {{fld::RES_PARENT, girl.key}}));
    if (team)
      db.insert(Table::TEAMS, filledFields(Table::TEAMS, i, rng, {{fld::TEAM_PARENT, girl.key}}));
  }
  for (int j = 0; j < entries / 2; ++j)
    db.insert(Table::RESTABLE,
              filledFields(Table::RESTABLE, j, rng, {{fld::RESTABLE_EVENT_KEY, event.key}}));
  tx.commit();
  return event.key;
}

}  // namespace support
