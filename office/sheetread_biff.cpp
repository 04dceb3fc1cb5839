// What FreeXL leaves out of .xls files: the kept results of formulas, the
// booleans and error values, and the number format of each number cell.
// The workbook stream is taken from the compound file and its records are
// walked once; every offset and chain is checked against the file.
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
// through it, each checked against the file.
struct Compound {
  const QByteArray& f;
  qsizetype sec = 0, mini = 0, sectors = 0;
  std::vector<uint32_t> fat;

  explicit Compound(const QByteArray& file) : f(file) {
    if (f.size() < 512 || !f.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) return;
    const int shift = u16(f, 0x1E), miniShift = u16(f, 0x20);
    if (shift != 9 && shift != 12) return;
    sec = qsizetype(1) << shift;
    mini = qsizetype(1) << (miniShift > 0 && miniShift < 12 ? miniShift : 6);
    sectors = (f.size() - sec) / sec + 1;
    // FAT sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<uint32_t> fatSectors;
    for (int i = 0; i < 109; ++i) {
      const uint32_t s = u32(f, 0x4C + i * 4);
      if (s < kEnd - 1 && qsizetype(s) < sectors) fatSectors.push_back(s);
    }
    uint32_t difat = u32(f, 0x44);
    for (qsizetype guard = 0; difat < kEnd - 1 && qsizetype(difat) < sectors && guard < sectors;
         ++guard) {
      const qsizetype at = offsetOf(difat);
      for (qsizetype i = 0; i < sec / 4 - 1; ++i) {
        const uint32_t s = u32(f, at + i * 4);
        if (s < kEnd - 1 && qsizetype(s) < sectors) fatSectors.push_back(s);
      }
      difat = u32(f, at + sec - 4);
    }
    for (uint32_t s : fatSectors)
      for (qsizetype i = 0; i < sec / 4; ++i) fat.push_back(u32(f, offsetOf(s) + i * 4));
  }
  bool valid() const { return sec > 0; }
  qsizetype offsetOf(uint32_t s) const { return qsizetype(s + 1) * sec; }

  QByteArray chain(uint32_t start, qint64 size) const {
    QByteArray out;
    for (qsizetype guard = 0; start < kEnd - 1 && size_t(start) < fat.size() && guard < sectors;
         ++guard) {
      const qsizetype at = offsetOf(start);
      if (at + sec > f.size() + sec) break;
      out += f.mid(at, sec);
      if (size >= 0 && out.size() >= size) break;
      start = fat[start];
    }
    if (size >= 0) out.truncate(qsizetype(size));
    return out;
  }
  QByteArray directory() const { return chain(u32(f, 0x30), -1); }
};

// The "Workbook" (or "Book") stream of a compound file; empty when the
// file is not one or the stream cannot be followed.
QByteArray workbookStream(const QByteArray& f) {
  const Compound cf(f);
  if (!cf.valid()) return {};
  const QByteArray dir = cf.directory();
  QByteArray rootStream;
  for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
    const int nameLen = std::min<int>(u16(dir, e + 0x40), 64);
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + e),
                                            std::max(0, nameLen / 2 - 1));
    const uint8_t type = uint8_t(dir[e + 0x42]);
    const uint32_t start = u32(dir, e + 0x74);
    const qint64 size = qint64(u32(dir, e + 0x78));
    if (type == 5) rootStream = cf.chain(start, size);
    if (type != 2 || (name != QLatin1String("Workbook") && name != QLatin1String("Book"))) continue;
    if (size > f.size()) return {};
    if (size >= qint64(u32(f, 0x38))) return cf.chain(start, size);
    // A small stream lives in the mini stream of the root entry.
    const QByteArray miniFat = cf.chain(u32(f, 0x3C), -1);
    QByteArray out;
    uint32_t s = start;
    const qsizetype mini = cf.mini;
    for (qsizetype guard = 0; s < kEnd - 1 && guard < miniFat.size() / 4 && out.size() < size;
         ++guard) {
      if (qsizetype(s + 1) * mini > rootStream.size()) return {};
      out += rootStream.mid(qsizetype(s) * mini, mini);
      s = u32(miniFat, qsizetype(s) * 4);
    }
    out.truncate(qsizetype(size));
    return out;
  }
  return {};
}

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
  // style (a flags byte first) or BIFF5 style (8-bit text in the codepage).
  QString text(const QByteArray& rec, qsizetype at, int chars) const {
    if (!biff8) {
      QStringDecoder dec(codec.toLatin1().constData());
      const QByteArray bytes = rec.mid(at, chars);
      return dec.isValid() ? QString(dec.decode(bytes)) : QString::fromLatin1(bytes);
    }
    if (at >= rec.size()) return {};
    const bool wide = uint8_t(rec[at]) & 1;
    ++at;
    if (wide)
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(rec.constData() + at),
                                std::min<qsizetype>(chars, (rec.size() - at) / 2));
    return QString::fromLatin1(rec.constData() + at, std::min<qsizetype>(chars, rec.size() - at));
  }
};

}  // namespace

void checkCompoundFile(const QByteArray& file) {
  const Compound cf(file);
  if (!cf.valid()) throw DamagedError("compound header");
  const QByteArray dir = cf.directory();
  const qsizetype count = dir.size() / 128;
  if (count == 0) throw DamagedError("no directory");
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
}

void checkWorkbookRecords(const QByteArray& file) {
  const QByteArray s = workbookStream(file);
  if (s.size() < 8 || u16(s, 0) != 0x0809) throw DamagedError("workbook stream");
  const uint16_t version = u16(s, 4);
  if (version != 0x0600 && version != 0x0500) return;  // BIFF2-4: FreeXL alone
  const bool biff8 = version == 0x0600;
  std::vector<uint32_t> bofs, sheetOffsets;
  uint32_t rows = 0, cols = 0;  // the substream's declared range, 0: none yet
  for (qsizetype at = 0; at + 4 <= s.size();) {
    const uint16_t type = u16(s, at), len = u16(s, at + 2);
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
    };
    switch (type) {
      case 0x0809:
        need(biff8 ? 16 : 8);
        bofs.push_back(uint32_t(at));
        rows = cols = 0;
        break;
      case 0x0085:
        need(biff8 ? 8 : 7);
        sheetOffsets.push_back(u32(s, rec));
        break;
      case 0x0200:  // DIMENSION
        need(biff8 ? 14 : 10);
        rows = biff8 ? u32(s, rec + 4) : u16(s, rec + 2);
        cols = biff8 ? u16(s, rec + 10) : u16(s, rec + 6);
        if (rows > 65536 || cols > 256) throw DamagedError("range");
        if (rows == 0 || cols == 0) rows = cols = 0;
        break;
      case 0x0203: cell(14); break;             // NUMBER
      case 0x027E: cell(10); break;             // RK
      case 0x0205: cell(8); break;              // BOOLERR
      case 0x0201: cell(6); break;              // BLANK
      case 0x00FD: cell(10); break;             // LABELSST
      case 0x0204: cell(biff8 ? 9 : 8); break;  // LABEL
      case 0x0006: cell(20); break;             // FORMULA
      case 0x00BD:                              // MULRK
      case 0x00BE: {                            // MULBLANK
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
  for (uint32_t o : sheetOffsets)
    if (std::find(bofs.begin(), bofs.end(), o) == bofs.end()) throw DamagedError("sheet offset");
}

void supplementXls(const QByteArray& file, Store& store, int firstSheet) {
  Reader rd;
  rd.s = workbookStream(file);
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
          c.number = f64(rec, 6) + (date ? origin : 0);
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
      if (c.kind != CellKind::Number) continue;
      const auto it = xfOf.find(c.key);
      if (it == xfOf.end()) continue;
      c.format = formatOfXf(it->second);
      if (isDate(c.format)) c.kind = CellKind::DateTime;
    }
  }
}

}  // namespace office::sheetread
