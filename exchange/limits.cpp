#include "exchange/limits.h"

#include <unistd.h>

#include <algorithm>

namespace exchange {

namespace {

constexpr qint64 kGiB = 1ll << 30;

// Peak memory per cell, measured on the filled event (bench_exchange): the
// export's workbook model and its save 59-72 bytes, the reader and the
// load 27-34; with room for longer texts.
constexpr qint64 kBytesPerCell = 96;

qint64 physicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
  return pages > 0 && size > 0 ? qint64(pages) * qint64(size) : 4 * kGiB;
}

}  // namespace

Limits limitsFor(qint64 physicalBytes) {
  Limits l;
  l.memoryBytes = std::clamp(physicalBytes / 2, kGiB, 16 * kGiB);
  l.maxCells = l.memoryBytes / kBytesPerCell;
  // Inflated XML is streamed, not kept; the kept texts count here too, so
  // this bounds memory as well as time.
  l.maxExpandedBytes = 2 * l.memoryBytes;
  return l;
}

Limits limits() {
  static const Limits l = limitsFor(physicalMemory());
  return l;
}

office::ReadLimits readLimits(const Limits& l) {
  office::ReadLimits r;
  r.maxCells = l.maxCells;
  r.maxExpandedBytes = l.maxExpandedBytes;
  // A file never takes more than it inflates to, beside its logo.
  r.maxFileBytes = l.maxExpandedBytes + (64ll << 20);
  return r;
}

office::ReadLimits readLimits() { return readLimits(limits()); }

qint64 expandedBytes(qint64 cells, qint64 rows, qint64 texts, qint64 textChars) {
  // A cell's XML ('<c r="XFD1048576" s="12" t="s"><v>-1.7976931348623157E+308</v></c>')
  // stays under 64 bytes, a row's own under 48; a text's entry in the
  // shared strings takes 48 bytes and its characters at most 7 each (an
  // escaped control character), and the reader keeps it at 80 bytes and
  // two a character. Styles, relationships and the rest are far under 1 MB.
  return cells * 64 + rows * 48 + texts * (48 + 80) + textChars * (7 + 2) + (1ll << 20);
}

}  // namespace exchange
