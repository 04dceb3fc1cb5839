// .xls files: the compound file is followed sector by sector from the disk
// (the file is never held whole) to its workbook stream; the records of the
// stream are checked whole, then a BIFF5 or BIFF8 workbook (every .xls
// written since 1995) is read from them here: the sheets, the string table,
// every kind of cell with a value, formula results and number formats.
// Every text keeps its characters as the file stores them, a U+0000 or a
// lone surrogate among them. FreeXL reads the older kinds alone
// (sheetread_xls.cpp).
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

uint16_t u16(QByteArrayView b, qsizetype at) {
  return at >= 0 && at + 2 <= b.size() ? uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8) : 0;
}
uint32_t u32(QByteArrayView b, qsizetype at) {
  return uint32_t(u16(b, at)) | uint32_t(u16(b, at + 2)) << 16;
}
double f64(QByteArrayView b, qsizetype at) {
  double v = 0;
  if (at >= 0 && at + 8 <= b.size()) memcpy(&v, b.data() + at, 8);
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

// The texts of the records. BIFF8 keeps them as UTF-16 units, two bytes a
// unit or, "compressed", one byte a unit whose high byte is zero; BIFF5 as
// bytes of the workbook's code page.
class Reader {
 public:
  bool biff8 = true;

  void setCodepage(uint16_t cp) {
    QByteArray name;
    if (cp >= 1250 && cp <= 1258) name = "windows-" + QByteArray::number(cp);
    if (cp == 866) name = "IBM866";
    if (cp == 10000) name = "macintosh";
    if (name.isEmpty()) return;
    QStringDecoder dec(name.constData(), QStringConverter::Flag::Stateless);
    if (dec.isValid()) codepage_ = std::move(dec);
  }

  // A string of `chars` characters starting at `at` inside `rec`, BIFF8
  // style (a flags byte first, then the optional run count and extended
  // size) or BIFF5 style (text in the code page). The records were
  // checked, so the characters lie inside the record; what would not is
  // left out.
  QString text(QByteArrayView rec, qsizetype at, int chars) {
    if (at >= rec.size() || chars <= 0) return {};
    if (!biff8) {
      const QByteArrayView bytes = rec.sliced(at, std::min<qsizetype>(chars, rec.size() - at));
      return codepage_.isValid() ? QString(codepage_.decode(bytes)) : QString::fromLatin1(bytes);
    }
    const uint8_t flags = uint8_t(rec[at]);
    at += 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    if (at > rec.size()) return {};
    return units(rec.sliced(at), flags & 1, chars);
  }

  // `chars` characters (or as many as `bytes` holds), two bytes each when
  // `wide`, one when compressed: the units as they stand.
  static QString units(QByteArrayView bytes, bool wide, qint64 chars) {
    if (wide) return data::decodeText16(bytes.first(std::min(bytes.size() / 2, chars) * 2));
    return QString::fromLatin1(bytes.first(std::min(bytes.size(), chars)));
  }

 private:
  QStringDecoder codepage_{"windows-1252", QStringConverter::Flag::Stateless};
};

// Bytes a BIFF8 string takes in its record from its flags byte at `at`:
// the flags, the optional run count and extended size, the characters.
// -1 when the header itself does not fit before `end`.
qint64 biff8StringBytes(QByteArrayView s, qsizetype at, qsizetype end, int chars) {
  if (at + 1 > end) return -1;
  const uint8_t flags = uint8_t(s[at]);
  const qint64 head = 1 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
  if (at + head > end) return -1;
  return head + qint64(chars) * ((flags & 1) ? 2 : 1);
}

using Segments = std::vector<std::pair<qsizetype, qsizetype>>;  // records' data: start, length

// A record's data and the CONTINUE records after it, read on as one: the
// string table, a long formula result.
class Continued {
 public:
  Continued(QByteArrayView s, Segments segs, qsizetype pos)
      : s_(s), segs_(std::move(segs)), pos_(pos) {}

  uint32_t word32(qsizetype at) const { return u32(data(), at); }

  // A BIFF8 string from here. Its header (the character count, flags, the
  // optional run count and extended size) stands whole in one record; its
  // characters run on over as many records as they need, each continuation
  // beginning with a flags byte of its own (one byte a unit or two), and
  // its formatting runs and extended data likewise, without one. Records
  // that end before the string does, or split a unit in two, are damaged;
  // only the `last` string's runs may go past them, nothing being read
  // after it.
  QString string(bool last) {
    if (pos_ == len()) next();
    if (pos_ + 3 > len()) throw DamagedError("string header");
    qint64 left = u16(data(), pos_);
    const uint8_t flags = uint8_t(data()[pos_ + 2]);
    const qsizetype head = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    if (pos_ + head > len()) throw DamagedError("string header");
    qint64 extra = ((flags & 0x08) ? 4 * qint64(u16(data(), pos_ + 3)) : 0) +
                   ((flags & 0x04) ? qint64(u32(data(), pos_ + 3 + ((flags & 0x08) ? 2 : 0))) : 0);
    pos_ += head;
    bool wide = flags & 1;
    QString text;
    for (;;) {
      const QString piece = Reader::units(data().sliced(pos_), wide, left);
      text += piece;
      left -= piece.size();
      pos_ += piece.size() * (wide ? 2 : 1);
      if (left == 0) break;
      if (pos_ != len()) throw DamagedError("split character");
      next();
      if (len() == 0) throw DamagedError("string continuation");
      wide = uint8_t(data()[0]) & 1;
      pos_ = 1;
    }
    while (extra > len() - pos_ && !last) {
      extra -= len() - pos_;
      next();
    }
    pos_ += qsizetype(std::min<qint64>(extra, len() - pos_));
    return text;
  }

 private:
  qsizetype len() const { return segs_[seg_].second; }
  QByteArrayView data() const { return s_.sliced(segs_[seg_].first, segs_[seg_].second); }
  void next() {
    if (seg_ + 1 >= segs_.size()) throw DamagedError("string cut");
    ++seg_;
    pos_ = 0;
  }

  QByteArrayView s_;
  Segments segs_;
  size_t seg_ = 0;
  qsizetype pos_;
};

// The records from `at`: a record and the CONTINUE records after it.
Segments continued(QByteArrayView s, qsizetype at) {
  Segments out{{at + 4, u16(s, at + 2)}};
  for (at += 4 + u16(s, at + 2); at + 4 <= s.size() && u16(s, at) == 0x003C;
       at += 4 + u16(s, at + 2))
    out.emplace_back(at + 4, std::min<qsizetype>(u16(s, at + 2), s.size() - at - 4));
  return out;
}

// An RK value: a double's upper 30 bits or a 30-bit integer, either
// perhaps a hundredth of what it says.
double rkValue(uint32_t rk) {
  double v = 0;
  if (rk & 2) {
    v = double(int32_t(rk) >> 2);
  } else {
    const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    memcpy(&v, &bits, 8);
  }
  return (rk & 1) ? v / 100 : v;
}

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

bool checkWorkbookRecords(const QByteArray& s, const Store& store) {
  if (s.size() < 8 || u16(s, 0) != 0x0809) throw DamagedError("workbook stream");
  const uint16_t version = u16(s, 4);
  if (version != 0x0600 && version != 0x0500) return false;  // BIFF2-4: FreeXL alone
  const bool biff8 = version == 0x0600;
  std::vector<uint32_t> bofs, sheetOffsets;
  uint32_t rows = 0, cols = 0;  // the substream's declared range, 0: none yet
  int depth = 0;                // substreams open: a sheet, a chart inside it
  bool strings = false;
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
    // A cell inside its sheet's declared range.
    auto cell = [&](int n) {
      need(n);
      if (rows != 0 && (u16(s, rec) >= rows || u16(s, rec + 2) >= cols))
        throw DamagedError("cell outside the range");
    };
    // A string of `chars` characters whose flags byte (BIFF8) or first
    // character (BIFF5) stands at `from`: inside the record.
    auto string = [&](qsizetype from, int chars) {
      const qint64 bytes =
          biff8 ? biff8StringBytes(s, rec + from, rec + len, chars) : qint64(chars);
      if (bytes < 0 || from + bytes > len) throw DamagedError("string longer than its record");
    };
    switch (type) {
      case 0x0000: throw DamagedError("empty record");  // a zeroed block
      case 0x0809:
        need(biff8 ? 16 : 8);
        bofs.push_back(uint32_t(at));
        ++depth;
        rows = cols = 0;
        break;
      case 0x000A: --depth; break;  // EOF
      case 0x002F:                  // FILEPASS: what follows is encrypted
        throw ReadFailure(ReadError::Encrypted, QStringLiteral("Файл защищён паролем"));
      case 0x0085:  // BOUNDSHEET: offset, state, kind, name
        need(biff8 ? 8 : 7);
        sheetOffsets.push_back(u32(s, rec));
        if (uint8_t(s[rec + 6]) == 0) throw DamagedError("sheet name");
        if (biff8)
          string(7, uint8_t(s[rec + 6]));
        else if (7 + uint8_t(s[rec + 6]) > len)
          throw DamagedError("sheet name");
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
      case 0x00FC:  // SST, its CONTINUEs checked as it is read
        if (!biff8 || strings) throw DamagedError("string table");
        strings = true;
        need(8);
        break;
      case 0x0200:  // DIMENSION
        need(biff8 ? 14 : 10);
        rows = biff8 ? u32(s, rec + 4) : u16(s, rec + 2);
        cols = biff8 ? u16(s, rec + 10) : u16(s, rec + 6);
        if (rows > 65536 || cols > 256) throw DamagedError("range");
        if (rows == 0 || cols == 0) rows = cols = 0;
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
        // A long one runs on into CONTINUE records, which its reading checks.
        need(biff8 ? 3 : 2);
        if (!biff8) string(2, u16(s, rec));
        break;
      case 0x0006: cell(20); break;  // FORMULA
      case 0x00BD:                   // MULRK
      case 0x00BE: {                 // MULBLANK
        cell(6);
        const int each = type == 0x00BD ? 6 : 2;
        if ((len - 6) % each != 0) throw DamagedError("cell list");
        const int last = u16(s, rec + 2) + (len - 6) / each - 1;
        if (rows != 0 && last >= int(cols)) throw DamagedError("cell outside the range");
        break;
      }
      default: break;
    }
    at = rec + len;
  }
  // A stream that ends inside a sheet was cut.
  if (depth != 0) throw DamagedError("substream not ended");
  for (uint32_t o : sheetOffsets)
    if (std::find(bofs.begin(), bofs.end(), o) == bofs.end()) throw DamagedError("sheet offset");
  return true;
}

void readBiff(const QByteArray& stream, Store& store) {
  const QByteArrayView s(stream);
  Reader rd;
  rd.biff8 = u16(s, 4) == 0x0600;

  // Globals: code page, date system, number formats, cell formats, the
  // sheets, the string table.
  struct SheetAt {
    uint32_t offset = 0;
    bool cells = false;  // a worksheet; charts and modules keep none
    QString name;
  };
  std::vector<SheetAt> sheets;
  std::unordered_map<uint16_t, QString> formats;
  std::vector<uint16_t> xfFormat;
  qsizetype sstAt = -1;  // the string table's record
  bool globalsEnd = false;
  double origin = 0;
  for (qsizetype at = 0; at + 4 <= s.size();) {
    store.poll();
    const uint16_t type = u16(s, at), len = u16(s, at + 2);
    if (at + 4 + len > s.size()) throw DamagedError("record length");
    const QByteArrayView rec = s.sliced(at + 4, len);
    if (type == 0x00FC) sstAt = at;  // SST
    at += 4 + len;
    if (type == 0x000A) {  // EOF of the globals
      globalsEnd = true;
      break;
    }
    switch (type) {
      case 0x0022:  // DATEMODE
        if (u16(rec, 0) == 1) origin = serialOf(1904, 1, 1);
        break;
      case 0x0042: rd.setCodepage(u16(rec, 0)); break;
      case 0x041E:  // FORMAT
        formats[u16(rec, 0)] = rd.biff8 ? rd.text(rec, 4, u16(rec, 2))
                                        : rd.text(rec, 3, rec.size() > 2 ? uint8_t(rec[2]) : 0);
        break;
      case 0x00E0: xfFormat.push_back(u16(rec, 2)); break;  // XF
      case 0x0085:                                          // BOUNDSHEET
        if (rec.size() < 7) throw DamagedError("sheet record");
        sheets.push_back({u32(rec, 0), uint8_t(rec[5]) == 0, rd.text(rec, 7, uint8_t(rec[6]))});
        break;
      default: break;
    }
  }
  if (!globalsEnd) throw DamagedError("globals");
  // A workbook has at least one sheet; none read is never a read workbook.
  if (sheets.empty()) throw DamagedError("no sheets");
  for (const SheetAt& sh : sheets) store.addSheet(sh.name);
  // The string table, kept in the store in its order.
  const auto firstString = uint32_t(store.strings.size());
  if (sstAt >= 0) {
    Continued table(s, continued(s, sstAt), 8);
    const uint32_t unique = table.word32(4);
    for (uint32_t k = 0; k < unique; ++k) store.addString(table.string(k + 1 == unique));
  }
  const size_t stringCount = store.strings.size() - firstString;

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

  for (size_t i = 0; i < sheets.size(); ++i) {
    if (!sheets[i].cells) continue;
    const int sheet = int(i);
    // A number in its cell's format: a date where the format shows one.
    auto number = [&](int row, int col, uint16_t xf, double v) {
      if (!std::isfinite(v)) {
        store.putNumberError(sheet, row, col);
        return;
      }
      const uint32_t fmt = formatOfXf(xf);
      const bool date = isDate(fmt);
      Cell& c = store.put(sheet, row, col, date ? CellKind::DateTime : CellKind::Number);
      c.number = date ? v + origin : v;
      c.format = fmt;
    };
    auto text = [&](int row, int col, QString t) {
      store.put(sheet, row, col, CellKind::Text).text = store.addString(std::move(t));
    };
    qsizetype p = qsizetype(sheets[i].offset);
    int depth = 0;  // the sheet's substream, a chart's inside it
    int pendingRow = -1, pendingCol = -1;
    for (; p + 4 <= s.size();) {
      store.poll();
      const qsizetype recAt = p;
      const uint16_t type = u16(s, p), len = u16(s, p + 2);
      if (p + 4 + len > s.size()) throw DamagedError("record length");
      const QByteArrayView rec = s.sliced(p + 4, len);
      p += 4 + len;
      if (type == 0x0809) ++depth;
      if (type == 0x000A && --depth == 0) break;
      if (depth != 1) continue;
      const int row = u16(rec, 0), col = u16(rec, 2);
      switch (type) {
        case 0x0203: number(row, col, u16(rec, 4), f64(rec, 6)); break;           // NUMBER
        case 0x027E: number(row, col, u16(rec, 4), rkValue(u32(rec, 6))); break;  // RK
        case 0x00BD:                                                              // MULRK
          for (qsizetype k = 0; 4 + k * 6 + 6 <= rec.size() - 2; ++k)
            number(row, int(col + k), u16(rec, 4 + k * 6), rkValue(u32(rec, 6 + k * 6)));
          break;
        case 0x00FD: {  // LABELSST
          const uint32_t k = u32(rec, 6);
          if (k >= stringCount) throw DamagedError("string index");
          store.put(sheet, row, col, CellKind::Text).text = firstString + k;
          break;
        }
        case 0x0204:  // LABEL
        case 0x00D6:  // RSTRING: a label with formatting runs
          text(row, col, rd.text(rec, 8, u16(rec, 6)));
          break;
        case 0x0006:  // FORMULA: its kept result
          if (u16(rec, 12) != 0xFFFF) {
            number(row, col, u16(rec, 4), f64(rec, 6));
          } else if (const uint8_t kind = uint8_t(rec[6]); kind == 0) {
            pendingRow = row;  // the text follows in a STRING record
            pendingCol = col;
          } else if (kind == 1) {
            store.put(sheet, row, col, CellKind::Boolean).number = rec[8] ? 1 : 0;
          } else if (kind == 2) {
            store.put(sheet, row, col, CellKind::Error).text =
                store.addString(errorText(uint8_t(rec[8])));
          }
          break;
        case 0x0207:  // STRING after a FORMULA, a long one continued
          if (pendingRow >= 0)
            text(pendingRow, pendingCol,
                 rd.biff8 ? Continued(s, continued(s, recAt), 0).string(true)
                          : rd.text(rec, 2, u16(rec, 0)));
          pendingRow = -1;
          break;
        case 0x0205:  // BOOLERR
          if (rec[7])
            store.put(sheet, row, col, CellKind::Error).text =
                store.addString(errorText(uint8_t(rec[6])));
          else
            store.put(sheet, row, col, CellKind::Boolean).number = rec[6] ? 1 : 0;
          break;
        default: break;
      }
    }
    if (depth != 0) throw DamagedError("sheet end");
  }
}

}  // namespace office::sheetread
