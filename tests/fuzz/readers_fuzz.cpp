// libFuzzer target for the spreadsheet readers: the input is written to a
// file (fuzz_input.h: as itself, or the package its parts make) and opened
// as a user's file is, whatever its kind; then every sheet's name and every
// cell's kind, value, number and texts are taken, as the importers and the
// preview take them. scripts/fuzz-readers builds and runs it.
#include <unistd.h>
#include <QCoreApplication>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "office/sheetreader.h"

namespace {

void takeEverything(const office::SheetReader& r) {
  qsizetype chars = 0;
  for (int s = 1; s <= r.sheetCount(); ++s) {
    chars += r.sheetName(s).size();
    r.forEachCell(s, [&](int row, int col) {
      chars += r.text(s, row, col).size() + r.text(s, row, col, u',').size() +
               r.displayText(s, row, col).size() + r.numberFormat(s, row, col).size();
      chars += r.value(s, row, col).toString().size();
      if (r.number(s, row, col)) ++chars;
      return true;
    });
    chars += r.lastRow(s) + r.lastColumn(s);
    chars += r.firstPicture(s).size();
  }
  chars += qsizetype(r.formulasWithoutValue().size());
  if (chars == -1) std::abort();  // keeps the work from being left out
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int argc = 1;
  static char name[] = "fuzz_readers";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  // One file per fuzzing process, in memory when the system has it.
  static const QString dir = QLatin1String(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
  static const QString stem = QStringLiteral("tarvex-fuzz-%1").arg(getpid());
  const QString path =
      fuzzinput::write(dir, stem, std::string_view(reinterpret_cast<const char*>(data), size));
  if (path.isEmpty()) std::abort();
  office::SheetReader r;
  if (r.open(path, fuzzinput::readLimits())) takeEverything(r);
  office::ReadError error = office::ReadError::None;
  const QStringList names = office::SheetReader::sheetNames(path, {}, &error);
  if (names.size() < 0) std::abort();
  return 0;
}
