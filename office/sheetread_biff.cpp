// .xls files: the compound file is followed sector by sector from the disk
// (the file is never held whole) to its workbook stream; the records of the
// stream are checked before FreeXL walks them, since it trusts every length
// and count in them; and what FreeXL leaves out (the kept results of
// formulas, booleans, error values, rich-text labels and the number format
// of each number cell) is taken from the records here.
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

uint16_t u16(const QByteArray& b, qsizetype at) {
  return at >= 0 && at + 2 <= b.size() ? uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8) : 0;
}
uint32_t u32(const QByteArray& b, qsizetype at) {
  return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16;
}
double f64(const QByteArray& b, qsizetype at) {
  double v = 0;
  if (at >= 0 && at + 8 <= b.size()) memcpy(&v, b.constData() + at, 8);
  return v;
}

constexpr uint32_t kEnd = 0xFFFFFFFE;
constexpr uint16_t kMaxRecord = 8224;  // data bytes of the longest BIFF8 record
constexpr uint32_t kNoSheet = 0xFFFFFFFF;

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
    // FAT sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const uint32_t s = u32(header_, 0x4C + i * 4);
      if (s < kEnd - 1 && qsizetype(s) < sectors_) fatSectors.push_back(s);
    }
    uint32_t difat = u32(header_, 0x44);
    for (qsizetype guard = 0; difat < kEnd - 1 && qsizetype(difat) < sectors_ && guard < sectors_;
         ++guard) {
      const QByteArray d = sector(difat);
      for (qsizetype i = 0; i < sec_ / 4 - 1; ++i) {
        const uint32_t s = u32(d, i * 4);
        if (s < kEnd - 1 && qsizetype(s) < sectors_) fatSectors.push_back(s);
      }
      difat = u32(d, sec_ - 4);
    }
    if (qsizetype(fatSectors.size()) > sectors_) throw DamagedError("allocation table");
    fat_.reserve(fatSectors.size() * size_t(sec_ / 4));
    for (uint32_t s : fatSectors) {
      store_.poll();
      const QByteArray d = sector(s);
      for (qsizetype i = 0; i < sec_ / 4; ++i) fat_.push_back(u32(d, i * 4));
    }
  }

  uint32_t headerWord(qsizetype at) const { return u32(header_, at); }
  qsizetype miniSize() const { return mini_; }

  // The sectors of a chain, up to `size` bytes (-1: the whole chain); at
  // most `cap` bytes are taken, more is a LimitError.
  QByteArray chain(uint32_t start, qint64 size, qint64 cap) const {
    QByteArray out;
    if (size > size_) throw DamagedError("stream larger than the file");
    if (size > cap) throw LimitError("stream size");
    if (size >= 0) out.reserve(qsizetype(size));
    for (qsizetype guard = 0; start < kEnd - 1 && size_t(start) < fat_.size() && guard < sectors_;
         ++guard) {
      if (size >= 0 && out.size() >= size) break;
      if (size < 0 && out.size() + sec_ > cap) throw LimitError("stream size");
      store_.poll();
      out += sector(start);
      start = fat_[start];
    }
    if (size >= 0) {
      if (out.size() < size) throw DamagedError("chain shorter than its stream");
      out.truncate(qsizetype(size));
    }
    return out;
  }
  QByteArray directory() const { return chain(headerWord(0x30), -1, 16 << 20); }

 private:
  QByteArray readAt(qint64 at, qint64 n) const {
    if (!f_.seek(at)) return {};
    return f_.read(n);
  }
  // A sector past the end of the file reads short: damage.
  QByteArray sector(uint32_t s) const {
    QByteArray d = readAt(qint64(s + 1) * sec_, sec_);
    if (d.size() != sec_) {
      // The last sector of a file may be cut at the file's end.
      if (d.isEmpty()) throw DamagedError("sector past the end");
      d.resize(sec_, '\0');
    }
    return d;
  }

  QIODevice& f_;
  const Store& store_;
  qint64 size_;
  QByteArray header_;
  qsizetype sec_ = 0, mini_ = 0, sectors_ = 0;
  std::vector<uint32_t> fat_;
};

QString errorText(uint8_t code) {
  switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    default: return QStringLiteral("#N/A");
  }
}

struct Reader {
  QByteArray s;
  bool biff8 = true;
  QString codec = QStringLiteral("windows-1252");

  // A string of `chars` characters starting at `at` inside `rec`, BIFF8
  // style (a flags byte first, then the optional run count and extended
  // size) or BIFF5 style (8-bit text in the codepage). The records were
  // checked, so the characters lie inside the record.
  QString text(const QByteArray& rec, qsizetype at, int chars) const {
    if (!biff8) {
      QStringDecoder dec(codec.toLatin1().constData());
      const QByteArray bytes = rec.mid(at, chars);
      return dec.isValid() ? QString(dec.decode(bytes)) : QString::fromLatin1(bytes);
    }
    if (at >= rec.size()) return {};
    const uint8_t flags = uint8_t(rec[at]);
    at += 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    if (at > rec.size()) return {};
    if (flags & 1)
      return data::decodeText16(QByteArrayView(rec).sliced(
          at, 2 * std::clamp<qsizetype>(chars, 0, (rec.size() - at) / 2)));
    return QString::fromLatin1(rec.constData() + at,
                               std::clamp<qsizetype>(chars, 0, rec.size() - at));
  }
};

// Bytes a BIFF8 string takes in its record from its flags byte at `at`:
// the flags, the optional run count and extended size, the characters.
// -1 when the header itself does not fit before `end`.
qint64 biff8StringBytes(const QByteArray& s, qsizetype at, qsizetype end, int chars) {
  if (at + 1 > end) return -1;
  const uint8_t flags = uint8_t(s[at]);
  const qint64 head = 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
  if (at + head > end) return -1;
  return head + qint64(chars) * ((flags & 1) ? 2 : 1);
}

// The string table (SST and the CONTINUE records after it) walked the way
// FreeXL walks it: each string's header whole in one record, its characters
// in that record or split once into the next, its formatting runs and
// extended data carried past at most one record end. A table FreeXL would
// read past, or read wrongly, is damaged.
void checkStringTable(const QByteArray& s, const std::vector<std::pair<qsizetype, qsizetype>>& segs,
                      const Store& store) {
  if (segs.empty() || segs[0].second < 8) throw DamagedError("string table");
  const uint32_t unique = u32(s, segs[0].first + 4);
  size_t seg = 0;
  qsizetype pos = 8;  // within the current record's data
  auto len = [&]() { return segs[seg].second; };
  auto byteAt = [&](qsizetype p) { return uint8_t(s[segs[seg].first + p]); };
  auto wordAt = [&](qsizetype p) { return u16(s, segs[seg].first + p); };
  auto next = [&]() {
    if (++seg >= segs.size()) throw DamagedError("string table cut");
    pos = 0;
  };
  for (uint32_t i = 0; i < unique; ++i) {
    store.poll();
    if (pos == len()) next();
    if (pos + 3 > len()) throw DamagedError("string header");
    const int chars = wordAt(pos);
    const uint8_t flags = byteAt(pos + 2);
    const qsizetype head = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    if (chars == 0 || pos + head > len()) throw DamagedError("string header");
    const qint64 extra =
        ((flags & 0x08) ? 4 * qint64(wordAt(pos + 3)) : 0) +
        ((flags & 0x04) ? qint64(u32(s, segs[seg].first + pos + 3 + ((flags & 0x08) ? 2 : 0))) : 0);
    pos += head;
    const qint64 need = qint64(chars) * ((flags & 1) ? 2 : 1);
    bool split = false;
    if (need <= len() - pos) {
      pos += qsizetype(need);
    } else {
      const qsizetype avail = len() - pos;
      if ((flags & 1) && avail % 2 != 0) throw DamagedError("split character");
      const qint64 left = chars - ((flags & 1) ? avail / 2 : avail);
      next();
      const uint8_t flags2 = byteAt(0);
      pos = 1;
      const qint64 need2 = left * ((flags2 & 1) ? 2 : 1);
      if (need2 > len() - pos) throw DamagedError("string over more than two records");
      pos += qsizetype(need2);
      split = true;
    }
    if (extra <= len() - pos) {
      pos += qsizetype(extra);
    } else {
      const qint64 over = extra - (len() - pos);
      if (i + 1 == unique) break;  // nothing is read after the last string
      if (split) throw DamagedError("string data carried twice");
      next();
      if (over >= len()) throw DamagedError("string data past a record");
      pos = qsizetype(over);
    }
  }
}

}  // namespace

QByteArray xlsWorkbookStream(QIODevice& file, Store& store) {
  const Compound cf(file, store);
  const QByteArray dir = cf.directory();
  const qsizetype count = dir.size() / 128;
  if (count == 0) throw DamagedError("no directory");
  // FreeXL trusts the directory: entries no writer makes are refused here.
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype e = i * 128;
    const uint8_t type = uint8_t(dir[e + 0x42]);
    const int nameLen = u16(dir, e + 0x40);
    // The name field holds 32 UTF-16 units, the terminating zero included.
    if (nameLen > 64 || nameLen % 2 != 0) throw DamagedError("directory name");
    if (type > 5 || type == 3 || type == 4) throw DamagedError("directory type");
    if ((i == 0) != (type == 5)) throw DamagedError("root entry");
    if (type == 0) continue;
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
    if (size > file.size()) throw DamagedError("stream size");
    if (size > room) throw LimitError("stream size");
    store.charge(size);
    if (size >= qint64(cf.headerWord(0x38))) return cf.chain(start, size, room);
    // A small stream lives in the mini stream of the root entry.
    const QByteArray rootStream = cf.chain(u32(dir, 0x74), qint64(u32(dir, 0x78)), room);
    const QByteArray miniFat = cf.chain(cf.headerWord(0x3C), -1, room);
    QByteArray out;
    uint32_t m = start;
    const qsizetype mini = cf.miniSize();
    for (qsizetype guard = 0; m < kEnd - 1 && guard < miniFat.size() / 4 && out.size() < size;
         ++guard) {
      if (qsizetype(m + 1) * mini > rootStream.size()) throw DamagedError("mini stream");
      out += rootStream.mid(qsizetype(m) * mini, mini);
      m = u32(miniFat, qsizetype(m) * 4);
    }
    if (out.size() < size) throw DamagedError("mini stream");
    out.truncate(qsizetype(size));
    return out;
  }
  return {};
}

XlsLayout checkWorkbookRecords(const QByteArray& s, const Store& store) {
  if (s.size() < 8 || u16(s, 0) != 0x0809) throw DamagedError("workbook stream");
  XlsLayout out;
  const uint16_t version = u16(s, 4);
  if (version != 0x0600 && version != 0x0500) return out;  // BIFF2-4: FreeXL alone
  const bool biff8 = version == 0x0600;
  out.biff58 = true;
  std::vector<uint32_t> bofs, sheetOffsets;
  uint32_t rows = 0, cols = 0;        // the substream's declared range, 0: none yet
  qint64 usedRows = 0, usedCols = 0;  // what its records reach
  auto endRange = [&] {
    out.usedCells += usedRows * usedCols;
    usedRows = usedCols = 0;
  };
  int depth = 0;  // substreams open: a sheet, a chart inside it
  bool strings = false;
  std::vector<std::pair<qsizetype, qsizetype>> sst;  // SST and its CONTINUEs: data, length
  bool inSst = false;
  for (qsizetype at = 0; at + 4 <= s.size();) {
    store.poll();
    const uint16_t type = u16(s, at), len = u16(s, at + 2);
    if (depth == 0 && type != 0x0809) {
      // Between substreams and after the last one only the zeros a writer
      // pads the stream with may stand.
      for (qsizetype k = at; k < s.size(); ++k)
        if (s[k] != 0) throw DamagedError("records outside a substream");
      break;
    }
    if (len > kMaxRecord || at + 4 + len > s.size()) throw DamagedError("record length");
    const qsizetype rec = at + 4;
    auto need = [&](int n) {
      if (len < n) throw DamagedError("record too short");
    };
    // A cell inside the declared range; FreeXL keeps cells by that range.
    auto cell = [&](int n) {
      need(n);
      if (rows != 0 && (u16(s, rec) >= rows || u16(s, rec + 2) >= cols))
        throw DamagedError("cell outside the range");
      usedRows = std::max<qint64>(usedRows, u16(s, rec) + 1);
      usedCols = std::max<qint64>(usedCols, u16(s, rec + 2) + 1);
    };
    // A string of `chars` characters whose flags byte (BIFF8) or first
    // character (BIFF5) stands at `from`: inside the record, or FreeXL
    // reads past it.
    auto string = [&](qsizetype from, int chars) {
      const qint64 bytes =
          biff8 ? biff8StringBytes(s, rec + from, rec + len, chars) : qint64(chars);
      if (bytes < 0 || from + bytes > len) throw DamagedError("string longer than its record");
    };
    if (inSst && type != 0x003C) {
      checkStringTable(s, sst, store);
      inSst = false;
    }
    switch (type) {
      case 0x0000: throw DamagedError("empty record");  // a zeroed block
      case 0x0809:
        need(biff8 ? 16 : 8);
        bofs.push_back(uint32_t(at));
        ++depth;
        endRange();
        rows = cols = 0;
        break;
      case 0x000A: --depth; break;  // EOF
      case 0x0208:                  // ROW: a row's height and format
        need(6);
        usedRows = std::max<qint64>(usedRows, u16(s, rec) + 1);
        break;
      case 0x0085:  // BOUNDSHEET: offset, state, kind, name
        need(biff8 ? 8 : 7);
        sheetOffsets.push_back(u32(s, rec));
        if (uint8_t(s[rec + 6]) == 0) throw DamagedError("sheet name");
        if (biff8) {
          // FreeXL takes any flags but 0 as UTF-16.
          const int w = uint8_t(s[rec + 7]) == 0 ? 1 : 2;
          if (8 + uint8_t(s[rec + 6]) * w > len) throw DamagedError("sheet name");
        } else if (7 + uint8_t(s[rec + 6]) > len) {
          throw DamagedError("sheet name");
        }
        break;
      case 0x041E:  // FORMAT
        if (biff8) {
          need(5);
          if (u16(s, rec + 2) == 0) throw DamagedError("format code");
          string(4, u16(s, rec + 2));
        } else {
          need(3);
          string(3, uint8_t(s[rec + 2]));
        }
        break;
      case 0x00FC:  // SST
        if (!biff8 || strings) throw DamagedError("string table");
        strings = true;
        need(8);
        sst.assign(1, {rec, len});
        inSst = true;
        break;
      case 0x003C:  // CONTINUE
        if (inSst) sst.emplace_back(rec, len);
        break;
      case 0x0200:  // DIMENSION
        need(biff8 ? 14 : 10);
        rows = biff8 ? u32(s, rec + 4) : u16(s, rec + 2);
        cols = biff8 ? u16(s, rec + 10) : u16(s, rec + 6);
        if (rows > 65536 || cols > 256) throw DamagedError("range");
        if (rows == 0 || cols == 0) rows = cols = 0;
        out.gridCells += qint64(rows) * cols;
        break;
      case 0x0203: cell(14); break;  // NUMBER
      case 0x027E: cell(10); break;  // RK
      case 0x0205: cell(8); break;   // BOOLERR
      case 0x0201: cell(6); break;   // BLANK
      case 0x00FD: cell(10); break;  // LABELSST
      case 0x0204:                   // LABEL
        cell(biff8 ? 9 : 8);
        if (biff8 && u16(s, rec + 6) == 0) throw DamagedError("label");
        string(8, u16(s, rec + 6));
        break;
      case 0x00D6:  // RSTRING: a label with formatting runs
        cell(biff8 ? 9 : 8);
        string(8, u16(s, rec + 6));
        break;
      case 0x0207:  // STRING, the text result of a formula
        need(biff8 ? 3 : 2);
        string(2, u16(s, rec));
        break;
      case 0x0006: cell(20); break;  // FORMULA
      case 0x00BD:                   // MULRK
      case 0x00BE: {                 // MULBLANK
        cell(6);
        const int each = type == 0x00BD ? 6 : 2;
        if ((len - 6) % each != 0) throw DamagedError("cell list");
        const int last = u16(s, rec + 2) + (len - 6) / each - 1;
        if (rows != 0 && last >= int(cols)) throw DamagedError("cell outside the range");
        usedCols = std::max<qint64>(usedCols, last + 1);
        break;
      }
      default: break;
    }
    at = rec + len;
  }
  endRange();
  if (inSst) checkStringTable(s, sst, store);
  // A stream that ends inside a sheet was cut.
  if (depth != 0) throw DamagedError("substream not ended");
  for (uint32_t o : sheetOffsets)
    if (std::find(bofs.begin(), bofs.end(), o) == bofs.end()) throw DamagedError("sheet offset");
  return out;
}

void supplementXls(const QByteArray& stream, Store& store, int firstSheet) {
  Reader rd;
  rd.s = stream;
  const QByteArray& s = rd.s;
  // FreeXL read the file, so a stream this walk cannot follow is damage.
  if (s.size() < 8 || u16(s, 0) != 0x0809) throw DamagedError("workbook stream");
  const uint16_t version = u16(s, 4);
  if (version != 0x0600 && version != 0x0500) return;  // BIFF2-4: FreeXL alone
  rd.biff8 = version == 0x0600;

  // Globals: code page, number formats, cell formats, worksheet offsets.
  std::unordered_map<uint16_t, QString> formats;
  std::vector<uint16_t> xfFormat;
  std::vector<uint32_t> sheetOffsets, allOffsets;  // worksheets; every sheet
  double origin = 0;
  qsizetype at = 0;
  bool globalsEnd = false;
  while (at + 4 <= s.size()) {
    store.poll();
    const uint16_t type = u16(s, at), len = u16(s, at + 2);
    if (len > kMaxRecord || at + 4 + len > s.size()) throw DamagedError("record length");
    const QByteArray rec = s.mid(at + 4, len);
    at += 4 + len;
    if (type == 0x000A) {  // EOF of the globals
      globalsEnd = true;
      break;
    }
    if (type == 0x0022 && u16(rec, 0) == 1) {
      origin = serialOf(1904, 1, 1);
    } else if (type == 0x0042) {
      const uint16_t cp = u16(rec, 0);
      if (cp >= 1250 && cp <= 1258) rd.codec = QStringLiteral("windows-%1").arg(cp);
      if (cp == 866) rd.codec = QStringLiteral("IBM866");
    } else if (type == 0x041E) {
      const uint16_t id = u16(rec, 0);
      formats[id] = rd.biff8 ? rd.text(rec, 4, u16(rec, 2))
                             : rd.text(rec, 3, rec.size() > 2 ? uint8_t(rec[2]) : 0);
    } else if (type == 0x00E0) {
      xfFormat.push_back(u16(rec, 2));
    } else if (type == 0x0085) {
      if (rec.size() < 6) throw DamagedError("sheet record");
      allOffsets.push_back(u32(rec, 0));
      sheetOffsets.push_back(uint8_t(rec[5]) == 0 ? u32(rec, 0) : kNoSheet);
    }
  }
  if (!globalsEnd) throw DamagedError("globals");
  // FreeXL's sheets are the worksheets, or every sheet; any other count
  // means the two reads disagree on the file.
  const qsizetype have = qsizetype(store.sheets.size()) - firstSheet;
  if (have == qsizetype(allOffsets.size())) {
    // sheetOffsets marks the sheets without cells of their own.
  } else if (have == qsizetype(std::count_if(sheetOffsets.begin(), sheetOffsets.end(),
                                             [](uint32_t o) { return o != kNoSheet; }))) {
    sheetOffsets.erase(std::remove(sheetOffsets.begin(), sheetOffsets.end(), kNoSheet),
                       sheetOffsets.end());
  } else {
    throw DamagedError("sheet count");
  }

  std::unordered_map<uint32_t, uint32_t> storeFormatOfXf;
  std::vector<int8_t> dateOf;
  auto formatOfXf = [&](uint16_t xf) -> uint32_t {
    const auto it = storeFormatOfXf.find(xf);
    if (it != storeFormatOfXf.end()) return it->second;
    uint32_t idx = 0;
    if (xf < xfFormat.size()) {
      const uint16_t id = xfFormat[xf];
      const auto f = formats.find(id);
      idx = store.addFormat(f != formats.end() ? f->second : builtinFormat(id));
    }
    storeFormatOfXf.emplace(xf, idx);
    return idx;
  };
  auto isDate = [&](uint32_t idx) {
    if (idx >= dateOf.size()) dateOf.resize(store.formats.size(), -1);
    if (dateOf[idx] < 0) dateOf[idx] = isDateFormat(store.formats[idx]) ? 1 : 0;
    return dateOf[idx] == 1;
  };

  for (size_t i = 0; i < sheetOffsets.size(); ++i) {
    const int sheet = firstSheet + int(i);
    std::unordered_map<uint64_t, uint16_t> xfOf;
    if (sheetOffsets[i] == kNoSheet) continue;
    qsizetype p = qsizetype(sheetOffsets[i]);
    if (p + 4 > s.size() || u16(s, p) != 0x0809) throw DamagedError("sheet offset");
    int pendingRow = -1, pendingCol = -1;
    bool sheetEnd = false;
    for (; p + 4 <= s.size();) {
      store.poll();
      const uint16_t type = u16(s, p), len = u16(s, p + 2);
      if (len > kMaxRecord || p + 4 + len > s.size()) throw DamagedError("record length");
      const QByteArray rec = s.mid(p + 4, len);
      p += 4 + len;
      if (type == 0x000A) {
        sheetEnd = true;
        break;
      }
      if (type == 0x0203 || type == 0x027E) {  // NUMBER, RK
        xfOf[cellKey(u16(rec, 0), u16(rec, 2))] = u16(rec, 4);
      } else if (type == 0x00BD) {  // MULRK
        const int row = u16(rec, 0), first = u16(rec, 2);
        for (qsizetype k = 0; 4 + k * 6 + 6 <= rec.size() - 2; ++k)
          xfOf[cellKey(row, int(first + k))] = u16(rec, 4 + k * 6);
      } else if (type == 0x0006 && rec.size() >= 14) {  // FORMULA: its kept result
        const int row = u16(rec, 0), col = u16(rec, 2);
        const uint16_t xf = u16(rec, 4);
        if (u16(rec, 12) != 0xFFFF) {
          const uint32_t fmt = formatOfXf(xf);
          const bool date = isDate(fmt);
          Cell& c = store.put(sheet, row, col, date ? CellKind::DateTime : CellKind::Number);
          c.number = date ? f64(rec, 6) + origin : f64(rec, 6);
          c.format = fmt;
        } else {
          const uint8_t kind = uint8_t(rec[6]);
          if (kind == 0) {
            pendingRow = row;
            pendingCol = col;
          } else if (kind == 1) {
            store.put(sheet, row, col, CellKind::Boolean).number = rec[8] ? 1 : 0;
          } else if (kind == 2) {
            store.put(sheet, row, col, CellKind::Error).text =
                store.addString(errorText(uint8_t(rec[8])));
          }
        }
      } else if (type == 0x0207 && pendingRow >= 0) {  // STRING after a FORMULA
        const int chars = u16(rec, 0);
        store.put(sheet, pendingRow, pendingCol, CellKind::Text).text =
            store.addString(rd.text(rec, 2, chars));
        pendingRow = -1;
      } else if (type == 0x00D6) {  // RSTRING: FreeXL passes these labels over
        store.put(sheet, u16(rec, 0), u16(rec, 2), CellKind::Text).text =
            store.addString(rd.text(rec, 8, u16(rec, 6)));
      } else if (type == 0x0205 && rec.size() >= 8) {  // BOOLERR
        const int row = u16(rec, 0), col = u16(rec, 2);
        if (rec[7])
          store.put(sheet, row, col, CellKind::Error).text =
              store.addString(errorText(uint8_t(rec[6])));
        else
          store.put(sheet, row, col, CellKind::Boolean).number = rec[6] ? 1 : 0;
      }
    }
    if (!sheetEnd) throw DamagedError("sheet end");
    // Number formats of the plain number cells FreeXL read.
    if (xfOf.empty()) continue;
    for (Cell& c : store.sheets[size_t(sheet)].cells) {
      store.poll();
      if (c.kind != CellKind::Number) continue;
      const auto it = xfOf.find(c.key());
      if (it == xfOf.end()) continue;
      c.format = formatOfXf(it->second);
      if (isDate(c.format)) c.kind = CellKind::DateTime;
    }
  }
}

}  // namespace office::sheetread
