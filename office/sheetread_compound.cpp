// .xls files: the compound file that holds the workbook stream, followed
// sector by sector from the disk (the file is never held whole) through
// its allocation table to the stream. Each chain of sectors takes a sector
// at most once, so that no walk costs more than the file's size, and its
// walk asks the read's progress at every sector it reads from the disk (a
// read costs more than many cells, and a chain may run through the whole
// file). The records of the stream are read in sheetread_biffrecords.cpp.
#include <QIODevice>
#include <algorithm>
#include <vector>

#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

constexpr uint32_t kEnd = 0xFFFFFFFE;  // the end of a chain; above it, free sectors

// The sectors a chain has taken: one taken twice is a loop, damage.
class Taken {
 public:
  explicit Taken(qsizetype sectors) : seen_(size_t(std::max<qsizetype>(sectors, 0))) {}
  // `s` is below the count given.
  void take(uint32_t s) {
    if (seen_[s]) throw DamagedError("chain loops");
    seen_[s] = true;
  }

 private:
  std::vector<bool> seen_;
};

// The sectors of a compound file: its allocation table and the chains
// through it, each checked against the file, read from the disk as needed.
class Compound {
 public:
  Compound(QIODevice& file, const Store& store) : f_(file), store_(store), size_(file.size()) {
    header_ = readAt(0, 512);
    if (header_.size() < 512 || !header_.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
      throw DamagedError("compound header");
    const int shift = u16(header_, 0x1E), miniShift = u16(header_, 0x20);
    if (shift != 9 && shift != 12) throw DamagedError("sector size");
    sec_ = qsizetype(1) << shift;
    mini_ = qsizetype(1) << (miniShift > 0 && miniShift < 12 ? miniShift : 6);
    sectors_ = (size_ - sec_) / sec_ + 1;
    // FAT sectors: 109 in the header, the rest in the DIFAT chain; each
    // named once.
    std::vector<uint32_t> fatSectors;
    Taken fat(sectors_);
    auto addFat = [&](uint32_t s) {
      if (s >= kEnd - 1 || qsizetype(s) >= sectors_) return;
      fat.take(s);
      fatSectors.push_back(s);
    };
    for (int i = 0; i < 109; ++i) addFat(u32(header_, 0x4C + i * 4));
    Taken difat(sectors_);
    for (uint32_t d = u32(header_, 0x44); d < kEnd - 1 && qsizetype(d) < sectors_;) {
      store_.pollNow();
      difat.take(d);
      const QByteArray b = sector(d);
      for (qsizetype i = 0; i < sec_ / 4 - 1; ++i) addFat(u32(b, i * 4));
      d = u32(b, sec_ - 4);
    }
    fat_.reserve(fatSectors.size() * size_t(sec_ / 4));
    for (uint32_t s : fatSectors) {
      store_.pollNow();
      const QByteArray d = sector(s);
      for (qsizetype i = 0; i < sec_ / 4; ++i) fat_.push_back(u32(d, i * 4));
    }
  }

  uint32_t headerWord(qsizetype at) const { return u32(header_, at); }
  qsizetype miniSize() const { return mini_; }

  // The sectors of a chain, up to `size` bytes (-1: the whole chain); at
  // most `cap` bytes are taken, more is a LimitError. A stream of a known
  // size is read into a block of its size, each sector straight into its
  // place (its last one as far as the stream goes). With `told` the
  // progress is told the bytes read.
  QByteArray chain(uint32_t start, qint64 size, qint64 cap, bool told = false) const {
    if (size > size_) throw DamagedError("stream larger than the file");
    if (size > cap) throw LimitError("stream size");
    QByteArray out;
    if (size >= 0) out.resize(qsizetype(size));
    qsizetype got = 0;
    Taken taken(qsizetype(fat_.size()));
    for (; start < kEnd - 1 && size_t(start) < fat_.size(); start = fat_[start]) {
      if (size >= 0 && got >= size) break;
      if (size < 0 && got + sec_ > cap) throw LimitError("stream size");
      if (told) store_.reach(got);
      store_.pollNow();
      taken.take(start);
      if (size < 0) out.resize(got + sec_);
      const qsizetype n = size < 0 ? sec_ : std::min(sec_, qsizetype(size) - got);
      readSector(start, out.data() + got, n);
      got += n;
    }
    if (size >= 0 && got < size) throw DamagedError("chain shorter than its stream");
    return out;
  }
  QByteArray directory() const { return chain(headerWord(0x30), -1, 16 << 20); }

 private:
  QByteArray readAt(qint64 at, qint64 n) const {
    if (!f_.seek(at)) return {};
    return f_.read(n);
  }
  // The first `n` bytes of sector `s` into `to`. A sector past the end of
  // the file reads nothing: damage; the last sector of a file may be cut at
  // the file's end, the rest of it zeros.
  void readSector(uint32_t s, char* to, qsizetype n) const {
    const qint64 got = f_.seek(qint64(s + 1) * sec_) ? f_.read(to, n) : -1;
    if (got <= 0) throw DamagedError("sector past the end");
    std::fill(to + got, to + n, '\0');
  }
  QByteArray sector(uint32_t s) const {
    QByteArray d(sec_, Qt::Uninitialized);
    readSector(s, d.data(), sec_);
    return d;
  }

  QIODevice& f_;
  const Store& store_;
  qint64 size_;
  QByteArray header_;
  qsizetype sec_ = 0, mini_ = 0, sectors_ = 0;
  std::vector<uint32_t> fat_;
};

}  // namespace

QByteArray xlsWorkbookStream(QIODevice& file, Store& store) {
  const Compound cf(file, store);
  const QByteArray dir = cf.directory();
  const qsizetype count = dir.size() / 128;
  if (count == 0) throw DamagedError("no directory");
  // Entries no writer makes are refused here.
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype e = i * 128;
    const uint8_t type = uint8_t(dir[e + 0x42]);
    const int nameLen = u16(dir, e + 0x40);
    // The name field holds 32 UTF-16 units, the terminating zero included.
    if (nameLen > 64 || nameLen % 2 != 0) throw DamagedError("directory name");
    if (type > 5 || type == 3 || type == 4) throw DamagedError("directory type");
    if ((i == 0) != (type == 5)) throw DamagedError("root entry");
    if (type == 0) continue;
    // A storage or stream is named: a character at least, then the zero.
    if (nameLen < 4) throw DamagedError("directory name");
    for (const qsizetype link : {0x44, 0x48, 0x4C}) {
      const uint32_t id = u32(dir, e + link);
      if (id != 0xFFFFFFFF && qsizetype(id) >= count) throw DamagedError("directory link");
    }
  }
  auto nameOf = [&](qsizetype e) {
    const int nameLen = u16(dir, e + 0x40);
    return data::decodeText16(QByteArrayView(dir).sliced(e, 2 * std::max(0, nameLen / 2 - 1)));
  };
  // A password-protected .xlsx is a compound file holding the encrypted
  // package beside its "EncryptionInfo" stream.
  for (qsizetype e = 0; e + 128 <= dir.size(); e += 128)
    if (uint8_t(dir[e + 0x42]) == 2 && nameOf(e) == QLatin1String("EncryptionInfo"))
      throw ReadFailure(ReadError::Encrypted, QStringLiteral("Файл защищён паролем"));

  const qint64 room = store.limits.maxExpandedBytes - store.expanded;
  for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
    const QString name = nameOf(e);
    if (uint8_t(dir[e + 0x42]) != 2 ||
        (name != QLatin1String("Workbook") && name != QLatin1String("Book")))
      continue;
    const uint32_t start = u32(dir, e + 0x74);
    const qint64 size = qint64(u32(dir, e + 0x78));
    // A workbook holds a record at least: an empty stream was cut away.
    if (size == 0) throw DamagedError("empty workbook stream");
    if (size > file.size()) throw DamagedError("stream size");
    if (size > room) throw LimitError("stream size");
    store.charge(size);
    store.toTell = 2 * size;
    if (size >= qint64(cf.headerWord(0x38))) return cf.chain(start, size, room, true);
    // A small stream lives in the mini stream of the root entry.
    const QByteArray rootStream = cf.chain(u32(dir, 0x74), qint64(u32(dir, 0x78)), room);
    const QByteArray miniFat = cf.chain(cf.headerWord(0x3C), -1, room);
    const qsizetype mini = cf.miniSize();
    QByteArray out;
    Taken taken(rootStream.size() / mini);
    for (uint32_t m = start; m < kEnd - 1 && out.size() < size;
         m = u32(miniFat, qsizetype(m) * 4)) {
      store.poll();
      if (qsizetype(m + 1) * mini > rootStream.size()) throw DamagedError("mini stream");
      taken.take(m);
      out += rootStream.mid(qsizetype(m) * mini, mini);
    }
    if (out.size() < size) throw DamagedError("mini stream");
    out.truncate(qsizetype(size));
    return out;
  }
  return {};
}

}  // namespace office::sheetread
