// Writes the empty template database from the schema (build step).
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

#include "data/database.h"

// The database is built under a side name, so a failed create leaves an earlier output file as it
// was.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarvex_mktemplate <file>\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString tmp = out + QStringLiteral(".part");
  QFile::remove(tmp);
  try {
    data::Database::create(tmp);
  } catch (const data::DbError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  // QFile::rename does not overwrite, so the old file has to go before the finished one can take
  // its name.
  QFile::remove(out);
  if (!QFile::rename(tmp, out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
