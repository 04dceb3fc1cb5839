#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "documents/protocols/artistic.h"
#include "support/builder.h"

// Every document of a small competition, written through the writers' own
// runs (their dialogs answered as loaded) into one folder: an event with a
// long name and a logo, six judges, a day with a group of every discipline
// and a schedule item, and an artistic event; then the participant card of
// each of the seven kinds. For a look by eye (scripts/look-documents) and
// for the print tests.
namespace documents::look {

// The competition's keys.
struct Competition {
  QString event, day, artEvent, artDay;
  struct Group {
    QString key, what;
    support::Sport sport;
    bool team = false;
  };
  std::vector<Group> groups;     // one of every discipline, on `day`
  std::vector<Group> artGroups;  // women and men, on `artDay`
};
Competition buildCompetition(support::Builder& b, int entries, bool longNames);

// An artistic summary of the competition cut to its first `gymnasts`,
// its apparatus blocks as `blocks` says: every gymnast placed; gaps (every
// third one left out, from a point of each block's own); or blocks of
// uneven length (the k-th of n gymnasts shorter by k * n / 4).
enum class Blocks { Placed, Gaps, Uneven };
documents::ArtSummary artSummaryOf(const documents::ArtSummary& full, int gymnasts, Blocks blocks);

struct Written {
  QString file;  // the saved document
  QString what;  // the writer
};

// `entries`: entries per group. `longNames`: names, clubs and coaches long
// enough to wrap. Runs with the program's database replaced by the
// competition's (core::setDb); returns what was written, in order.
// `failed` gets the writers that made no file.
std::vector<Written> writeEveryDocument(const QString& folder, int entries, bool longNames,
                                        QStringList* failed = nullptr);

}  // namespace documents::look
