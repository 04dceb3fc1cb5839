/*
 * Turns the bytes of a fuzz input into a file for the spreadsheet readers. write() looks at the
 * first bytes: a marked input goes to writePackage(), which splits it into parts and zips them as
 * an .ods or an .xlsx, and any other is written byte for byte. Either way the caller gets the
 * path, or an empty text on failure. readLimits() gives the caps to open that file with.
 */
#include "fuzz_input.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <string>
#include <utility>
#include <vector>

namespace fuzzinput {

namespace {

constexpr std::string_view kParts = "TXZP";
constexpr std::string_view kSplit = "\n--part--\n";

// Gives one part more than there are separators, so at least one, which may be empty:
// "a\n--part--\nb" gives "a" and "b". The parts are views into `s`, whose bytes must outlive them.
std::vector<std::string_view> partsOf(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t at; (at = s.find(kSplit)) != std::string_view::npos;) {
    out.push_back(s.substr(0, at));
    s.remove_prefix(at + kSplit.size());
  }
  out.push_back(s);
  return out;
}

// Writes the package of the parts of `input` (kParts and a kind first) to
// `path`; false when it cannot be written.
bool writePackage(const QString& path, std::string_view input) {
  // The input must be longer than kParts, or this reads past its end; write() checks that before
  // it calls.
  const char kind = input[kParts.size()];
  const std::vector<std::string_view> parts = partsOf(input.substr(kParts.size() + 1));
  // A part the input does not have reads as empty, so an input with too few separators still makes
  // a package.
  auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  // Owns the bytes of each entry. libzip is given pointers into these strings, so they must stay
  // unchanged until zip_close().
  std::vector<std::pair<const char*, std::string>> entries;
  // Any kind other than 'o' makes an .xlsx, not 'x' alone.
  if (kind == 'o') {
    entries.push_back({"mimetype", "application/vnd.oasis.opendocument.spreadsheet"});
    entries.push_back({"content.xml", std::string(part(0))});
    if (!part(1).empty()) entries.push_back({"styles.xml", std::string(part(1))});
  } else {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    std::string rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // These two conditions must match the ones that add the entries below, or the workbook would
    // point to a part that is not in the package.
    if (!part(0).empty())
      rels += "<Relationship Id=\"rId2\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>";
    if (!part(1).empty())
      rels += "<Relationship Id=\"rId3\" Type=\"" + rel +
              "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    entries.push_back(
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    entries.push_back(
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"a\" Type=\"" +
             rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    // `rel` ends in "/" so that type names can be appended to it; the namespace has no such
    // ending, hence the cut of one character.
    entries.push_back({"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                                              rel.substr(0, rel.size() - 1) +
                                              "\"><sheets><sheet name=\"A\" sheetId=\"1\" "
                                              "r:id=\"rId1\"/></sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels", rels});
    if (!part(0).empty()) entries.push_back({"xl/styles.xml", std::string(part(0))});
    if (!part(1).empty()) entries.push_back({"xl/sharedStrings.xml", std::string(part(1))});
    // Added even when empty, because rId1 names it in every workbook.
    entries.push_back({"xl/worksheets/sheet1.xml", std::string(part(2))});
  }
  int err = 0;
  zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto& [name, bytes] : entries) {
    // The last argument, 0, leaves the buffer with the caller: libzip does not free it.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    // Once added, the source belongs to the archive; if adding fails it is still ours and has to
    // be freed.
    const zip_int64_t at = src ? zip_file_add(z, name, src, ZIP_FL_OVERWRITE) : -1;
    if (at < 0) {
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    zip_set_file_compression(z, zip_uint64_t(at), ZIP_CM_STORE, 0);
  }
  if (zip_close(z) == 0) return true;  // the buffers are read here, still alive
  // A failed zip_close() leaves the archive open, so it has to be discarded to free it.
  zip_discard(z);
  return false;
}

}  // namespace

QString write(const QString& dir, const QString& stem, std::string_view input) {
  const QString path = QDir(dir).filePath(stem + QStringLiteral(".csv"));
  // The bare four letters have no kind after them and are written as an ordinary file.
  if (input.substr(0, kParts.size()) == kParts && input.size() > kParts.size())
    return writePackage(path, input) ? path : QString();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      f.write(input.data(), qint64(input.size())) != qint64(input.size()))
    return {};
  return path;
}

office::ReadLimits readLimits() {
  office::ReadLimits limits;
  // 256 shifted left by 20 bits is 268,435,456 bytes, or 256 MiB.
  limits.maxExpandedBytes = 256ll << 20;
  limits.maxCells = 2'000'000;
  return limits;
}

}  // namespace fuzzinput
