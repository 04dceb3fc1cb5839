// .xls: a BIFF5 or BIFF8 workbook (every .xls written since 1995) read
// from the records of its workbook stream (taken from the compound file by
// sheetread_compound.cpp) in one walk that checks each record as it reads
// it: the sheets, the string table, every kind of cell with a value,
// formula results and number formats. Every text keeps its characters as
// the file stores them, a U+0000 or a lone surrogate among them. FreeXL
// reads the older kinds alone (sheetread_xls.cpp).
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"

namespace office::sheetread {

namespace {

double f64(QByteArrayView b, qsizetype at) {
  double v = 0;
  if (at >= 0 && at + 8 <= b.size()) memcpy(&v, b.data() + at, 8);
  return v;
}

constexpr uint16_t kMaxRecord = 8224;  // data bytes of the longest BIFF8 record
constexpr int kColumns = 256;          // of a BIFF5 or BIFF8 sheet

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

// A record's data and the CONTINUE records after it, read on as one: the
// string table, a long formula result. The CONTINUE records are taken one
// by one as the reading comes to them, each asking the progress: a flood
// of them costs no memory and no more time than the main walk gives them.
class Continued {
 public:
  // The record at `at` of `s`, read from `pos` of its data.
  Continued(QByteArrayView s, qsizetype at, qsizetype pos, const Store& store)
      : s_(s), start_(at + 4), len_(u16(s, at + 2)), pos_(pos), store_(store) {}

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
    if (pos_ == len_) next();
    if (pos_ + 3 > len_) throw DamagedError("string header");
    qint64 left = u16(data(), pos_);
    const uint8_t flags = uint8_t(data()[pos_ + 2]);
    const qsizetype head = 3 + ((flags & 0x08) ? 2 : 0) + ((flags & 0x04) ? 4 : 0);
    if (pos_ + head > len_) throw DamagedError("string header");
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
      if (pos_ != len_) throw DamagedError("split character");
      next();
      if (len_ == 0) throw DamagedError("string continuation");
      wide = uint8_t(data()[0]) & 1;
      pos_ = 1;
    }
    while (extra > len_ - pos_ && !last) {
      extra -= len_ - pos_;
      next();
    }
    pos_ += qsizetype(std::min<qint64>(extra, len_ - pos_));
    return text;
  }

 private:
  QByteArrayView data() const { return s_.sliced(start_, len_); }
  // The CONTINUE record after this one; its length, which the main walk
  // checks, is taken within the stream.
  void next() {
    const qsizetype at = start_ + len_;
    store_.reach(s_.size() + at);
    store_.poll();
    if (at + 4 > s_.size() || u16(s_, at) != 0x003C) throw DamagedError("string cut");
    start_ = at + 4;
    len_ = std::min<qsizetype>(u16(s_, at + 2), s_.size() - start_);
    pos_ = 0;
  }

  QByteArrayView s_;
  qsizetype start_, len_;  // the data of the record read
  qsizetype pos_;
  const Store& store_;
};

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

bool readBiff(const QByteArray& stream, Store& store) {
  const QByteArrayView s(stream);
  if (s.size() < 8 || u16(s, 0) != 0x0809) throw DamagedError("workbook stream");
  const uint16_t version = u16(s, 4);
  if (version != 0x0600 && version != 0x0500) return false;  // BIFF2-4: FreeXL alone
  const bool biff8 = version == 0x0600;
  Reader rd;
  rd.biff8 = biff8;

  // The globals: code page, date system, number formats, cell formats, the
  // sheets, the string table.
  struct SheetAt {
    uint32_t offset = 0;
    uint8_t kind = 0;  // 0 a worksheet, 1 a macro sheet, 2 a chart, 6 a module
    QString name;
    bool met = false;  // its substream walked
  };
  std::vector<SheetAt> sheets;
  std::vector<std::pair<uint32_t, int>> sheetOfOffset;  // sorted, once the globals end
  std::unordered_map<uint16_t, QString> formats;
  std::vector<uint16_t> xfFormat;
  double origin = 0;
  bool strings = false;  // the string table met
  auto firstString = uint32_t(store.strings.size());
  size_t stringCount = 0;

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

  // Where the walk is.
  int depth = 0;       // substreams open: a sheet, a chart inside it
  int substreams = 0;  // top-level substreams begun; the first is the globals
  // Each open substream: the rows and columns it declares (0: none), and
  // for a chart, whether the data of its series has begun.
  struct Open {
    uint32_t rows = 0, cols = 0;
    bool chart = false, seriesData = false;
  };
  std::vector<Open> levels;
  int sheet = -1;         // the worksheet whose cells are read; -1: none
  uint8_t sheetKind = 0;  // the directory's kind of the top-level substream walked
  // A FORMULA whose text result is to follow in a STRING record.
  int pendingRow = -1, pendingCol = -1;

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
  // A text result that never came: the formula is one whose value the
  // file does not keep, as a formula without a value in the other formats.
  auto resultMissing = [&] {
    if (pendingRow >= 0 && sheet >= 0) store.noteUncachedFormula(sheet, pendingRow, pendingCol);
    pendingRow = -1;
  };
  // The sheets are all named once the globals end. Each begins a substream
  // of its own after them: two at one offset, or one at the globals' own
  // start, would read one substream twice, or the globals as a sheet.
  auto globalsEnd = [&] {
    // A workbook has at least one sheet; none read is never a read workbook.
    if (sheets.empty()) throw DamagedError("no sheets");
    for (size_t i = 0; i < sheets.size(); ++i) {
      store.addSheet(sheets[i].name);
      sheetOfOffset.emplace_back(sheets[i].offset, int(i));
    }
    std::sort(sheetOfOffset.begin(), sheetOfOffset.end());
    if (sheetOfOffset.front().first == 0) throw DamagedError("sheet at the globals");
    for (size_t i = 1; i < sheetOfOffset.size(); ++i)
      if (sheetOfOffset[i].first == sheetOfOffset[i - 1].first)
        throw DamagedError("two sheets at one offset");
  };
  // The sheet whose substream begins at `offset`; a substream no sheet
  // names would keep its cells nowhere.
  auto sheetAt = [&](qsizetype offset) {
    const auto it = std::lower_bound(sheetOfOffset.begin(), sheetOfOffset.end(),
                                     std::pair{uint32_t(offset), 0});
    if (it == sheetOfOffset.end() || it->first != offset)
      throw DamagedError("substream without a sheet");
    sheets[size_t(it->second)].met = true;
    return it->second;
  };

  // The progress is told the bytes walked, counted on from the stream's
  // size: its reading from the file came first.
  for (qsizetype at = 0; at + 4 <= s.size();) {
    store.reach(s.size() + at);
    store.poll();
    const uint16_t type = u16(s, at), len = u16(s, at + 2);
    if (depth == 0 && type != 0x0809) {
      // Between substreams and after the last one only the zeros a writer
      // pads the stream with may stand, looked through a block at a time.
      constexpr qsizetype kBlock = 1 << 18;
      for (qsizetype k = at; k < s.size(); k += kBlock) {
        store.reach(s.size() + k);
        store.pollNow();
        uint8_t any = 0;
        for (const char c : s.sliced(k, std::min(kBlock, s.size() - k))) any |= uint8_t(c);
        if (any != 0) throw DamagedError("records outside a substream");
      }
      break;
    }
    if (len > kMaxRecord || at + 4 + len > s.size()) throw DamagedError("record length");
    const qsizetype recAt = at;
    const QByteArrayView rec = s.sliced(at + 4, len);
    at += 4 + len;
    const bool globals = substreams == 1;
    const int row = u16(rec, 0), col = u16(rec, 2);
    auto need = [&](int n) {
      if (len < n) throw DamagedError("record too short");
    };
    // A cell whole, inside its substream's declared range and the sheet's
    // columns; true when it is read. It ends the wait for a text result.
    // Cells stand in worksheets; a chart keeps the data of its series, and
    // a macro sheet or module what no list holds: both passed over.
    // Anywhere else (the globals, a sheet its directory calls a chart, a
    // chart before the data of its series, whether a sheet of its own or
    // inside one) they would be read nowhere: damage.
    auto cell = [&](int n) {
      need(n);
      if (col >= kColumns) throw DamagedError("column past the last");
      const Open& here = levels.back();
      if (here.rows != 0 && (uint32_t(row) >= here.rows || uint32_t(col) >= here.cols))
        throw DamagedError("cell outside the range");
      if (depth != 1) {
        if (!here.seriesData) throw DamagedError("cell outside a worksheet");
        return false;
      }
      if (sheet < 0 && (globals || (sheetKind != 1 && sheetKind != 6 && !here.seriesData)))
        throw DamagedError("cell outside a worksheet");
      resultMissing();
      return sheet >= 0;
    };
    // A string of `chars` characters whose flags byte (BIFF8) or first
    // character (BIFF5) stands at `from`: inside the record.
    auto string = [&](qsizetype from, int chars) {
      const qint64 bytes = biff8 ? biff8StringBytes(rec, from, len, chars) : qint64(chars);
      if (bytes < 0 || from + bytes > len) throw DamagedError("string longer than its record");
    };
    switch (type) {
      case 0x0000: throw DamagedError("empty record");  // a zeroed block
      case 0x0809:                                      // BOF
        need(biff8 ? 16 : 8);
        if (depth == 0) {
          ++substreams;
          const int named = substreams > 1 ? sheetAt(recAt) : -1;
          sheetKind = named >= 0 ? sheets[size_t(named)].kind : 0;
          sheet = named >= 0 && sheetKind == 0 ? named : -1;
        } else if (globals || depth > 1 || u16(rec, 2) != 0x0020) {
          // Inside a substream only a sheet's charts stand, each a
          // substream of its own; a sheet begun inside the globals or
          // another sheet would keep its cells nowhere.
          throw DamagedError("substream inside a substream");
        }
        ++depth;
        // A BIFF5 chart's series data comes with no SIINDEX before it that
        // a file could be checked by: its cells are passed over.
        levels.push_back({0, 0, u16(rec, 2) == 0x0020, !biff8 && u16(rec, 2) == 0x0020});
        break;
      case 0x000A:  // EOF
        if (depth == 1) resultMissing();
        --depth;
        levels.pop_back();
        if (depth == 0 && globals) globalsEnd();
        break;
      case 0x002F:  // FILEPASS: what follows is encrypted
        throw ReadFailure(ReadError::Encrypted, QStringLiteral("Файл защищён паролем"));
      case 0x0022:  // DATEMODE
        if (globals && u16(rec, 0) == 1) origin = serialOf(1904, 1, 1);
        break;
      case 0x0042:  // CODEPAGE
        if (globals) rd.setCodepage(u16(rec, 0));
        break;
      case 0x00E0:  // XF
        if (globals) xfFormat.push_back(u16(rec, 2));
        break;
      case 0x041E:  // FORMAT
        if (biff8) {
          need(5);
          if (u16(rec, 2) == 0) throw DamagedError("format code");
          string(4, u16(rec, 2));
        } else {
          need(3);
          string(3, uint8_t(rec[2]));
        }
        if (globals)
          formats[u16(rec, 0)] =
              biff8 ? rd.text(rec, 4, u16(rec, 2)) : rd.text(rec, 3, uint8_t(rec[2]));
        break;
      case 0x0085:  // BOUNDSHEET: offset, state, kind, name
        need(biff8 ? 8 : 7);
        if (uint8_t(rec[6]) == 0) throw DamagedError("sheet name");
        if (biff8)
          string(7, uint8_t(rec[6]));
        else if (7 + uint8_t(rec[6]) > len)
          throw DamagedError("sheet name");
        if (!globals) throw DamagedError("sheet outside the globals");
        sheets.push_back({u32(rec, 0), uint8_t(rec[5]), rd.text(rec, 7, uint8_t(rec[6]))});
        break;
      case 0x00FC:  // SST, kept in the store in its order; its CONTINUEs checked as it is read
        if (!biff8 || strings) throw DamagedError("string table");
        strings = true;
        need(8);
        if (globals) {
          firstString = uint32_t(store.strings.size());
          Continued table(s, recAt, 8, store);
          const uint32_t unique = table.word32(4);
          for (uint32_t k = 0; k < unique; ++k) store.addString(table.string(k + 1 == unique));
          stringCount = store.strings.size() - firstString;
        }
        break;
      case 0x0200: {  // DIMENSION
        need(biff8 ? 14 : 10);
        uint32_t rows = biff8 ? u32(rec, 4) : u16(rec, 2);
        uint32_t cols = biff8 ? u16(rec, 10) : u16(rec, 6);
        if (rows > 65536 || cols > uint32_t(kColumns)) throw DamagedError("range");
        if (rows == 0 || cols == 0) rows = cols = 0;
        levels.back().rows = rows;
        levels.back().cols = cols;
        break;
      }
      case 0x0203:  // NUMBER
        if (cell(14)) number(row, col, u16(rec, 4), f64(rec, 6));
        break;
      case 0x027E:  // RK
        if (cell(10)) number(row, col, u16(rec, 4), rkValue(u32(rec, 6)));
        break;
      case 0x00BD:    // MULRK
      case 0x00BE: {  // MULBLANK
        const bool read = cell(6);
        const int each = type == 0x00BD ? 6 : 2;
        if ((len - 6) % each != 0) throw DamagedError("cell list");
        const int last = col + (len - 6) / each - 1;
        if (last >= kColumns) throw DamagedError("column past the last");
        if (levels.back().rows != 0 && last >= int(levels.back().cols))
          throw DamagedError("cell outside the range");
        if (read && type == 0x00BD)
          for (qsizetype k = 0; 4 + k * 6 + 6 <= rec.size() - 2; ++k)
            number(row, int(col + k), u16(rec, 4 + k * 6), rkValue(u32(rec, 6 + k * 6)));
        break;
      }
      case 0x0201: cell(6); break;  // BLANK
      case 0x00FD:                  // LABELSST
        if (cell(10)) {
          const uint32_t k = u32(rec, 6);
          if (k >= stringCount) throw DamagedError("string index");
          store.put(sheet, row, col, CellKind::Text).text = firstString + k;
        }
        break;
      case 0x0204:    // LABEL
      case 0x00D6: {  // RSTRING: a label with formatting runs
        const bool read = cell(biff8 ? 9 : 8);
        if (type == 0x0204 && biff8 && u16(rec, 6) == 0) throw DamagedError("label");
        string(8, u16(rec, 6));
        if (read) text(row, col, rd.text(rec, 8, u16(rec, 6)));
        break;
      }
      case 0x0006: {  // FORMULA: its kept result
        const bool read = cell(20);
        // 0 a text, 1 a boolean, 2 an error, 3 an empty text; no other.
        if (u16(rec, 12) == 0xFFFF && uint8_t(rec[6]) > 3) throw DamagedError("formula result");
        if (u16(rec, 12) != 0xFFFF) {
          if (read) number(row, col, u16(rec, 4), f64(rec, 6));
        } else if (const uint8_t kind = uint8_t(rec[6]); kind == 0) {
          if (depth == 1) {
            pendingRow = row;  // the text follows in a STRING record
            pendingCol = col;
          }
        } else if (kind == 1) {
          if (read) store.put(sheet, row, col, CellKind::Boolean).number = rec[8] ? 1 : 0;
        } else if (kind == 2) {
          if (read)
            store.put(sheet, row, col, CellKind::Error).text =
                store.addString(errorText(uint8_t(rec[8])));
        }
        break;
      }
      case 0x0207:  // STRING, the text result of the FORMULA before it
        // A long one runs on into CONTINUE records, which its reading checks.
        need(biff8 ? 3 : 2);
        if (!biff8) string(2, u16(rec, 0));
        if (depth != 1) break;
        if (pendingRow < 0) throw DamagedError("text result without its formula");
        if (sheet >= 0)
          text(pendingRow, pendingCol,
               biff8 ? Continued(s, recAt, 0, store).string(true) : rd.text(rec, 2, u16(rec, 0)));
        pendingRow = -1;
        break;
      case 0x0205:  // BOOLERR
        if (cell(8)) {
          if (rec[7])
            store.put(sheet, row, col, CellKind::Error).text =
                store.addString(errorText(uint8_t(rec[6])));
          else
            store.put(sheet, row, col, CellKind::Boolean).number = rec[6] ? 1 : 0;
        }
        break;
      case 0x1065:  // SIINDEX: a chart's series data follows
        if (levels.back().chart) levels.back().seriesData = true;
        break;
      default: break;
    }
  }
  // A stream that ends inside a sheet was cut.
  if (depth != 0) throw DamagedError("substream not ended");
  for (const SheetAt& sh : sheets)
    if (!sh.met) throw DamagedError("sheet offset");
  store.reach(2 * s.size());
  return true;
}

}  // namespace office::sheetread
