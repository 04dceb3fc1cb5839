// libFuzzer target for the spreadsheet readers: the input is written to a
// file and opened as a user's file is, whatever its kind (.xlsx, .xlsm,
// .ods and .xls are told by their content, anything else is read as .csv);
// then every sheet's name and every cell's kind, value, number and texts are
// taken, as the importers and the preview take them. scripts/fuzz-readers
// builds and runs it.
//
// A zip's parts are deflated and checksummed, so a changed byte of one
// seldom reaches its XML: an input that begins with kParts is the XML
// itself, the parts split by kSplit, packed here into a package that is
// whole ("x": the styles, the shared strings and the one sheet of an
// .xlsx; "o": the content and the styles of an .ods; an empty part is
// left out).
#include <unistd.h>
#include <zip.h>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <string_view>
#include <vector>

#include "office/sheetreader.h"

namespace {

QString inputPath() {
  // One file per fuzzing process, in memory when the system has it.
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return QStringLiteral("%1/tarvex-fuzz-%2.csv").arg(QLatin1String(dir)).arg(getpid());
}

constexpr std::string_view kParts = "TXZP";
constexpr std::string_view kSplit = "\n--part--\n";

std::vector<std::string_view> partsOf(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t at; (at = s.find(kSplit)) != std::string_view::npos;) {
    out.push_back(s.substr(0, at));
    s.remove_prefix(at + kSplit.size());
  }
  out.push_back(s);
  return out;
}

// Writes the package of `parts` to `path`; false when the input is none.
bool writePackage(const QString& path, std::string_view input) {
  if (input.substr(0, kParts.size()) != kParts || input.size() < kParts.size() + 1) return false;
  const char kind = input[kParts.size()];
  const std::vector<std::string_view> parts = partsOf(input.substr(kParts.size() + 1));
  auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
  std::vector<std::pair<const char*, std::string>> entries;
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
    entries.push_back({"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" +
                                              rel.substr(0, rel.size() - 1) +
                                              "\"><sheets><sheet name=\"A\" sheetId=\"1\" "
                                              "r:id=\"rId1\"/></sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels", rels});
    if (!part(0).empty()) entries.push_back({"xl/styles.xml", std::string(part(0))});
    if (!part(1).empty()) entries.push_back({"xl/sharedStrings.xml", std::string(part(1))});
    entries.push_back({"xl/worksheets/sheet1.xml", std::string(part(2))});
  }
  int err = 0;
  zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) std::abort();
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t at = src ? zip_file_add(z, name, src, ZIP_FL_OVERWRITE) : -1;
    if (at < 0) std::abort();
    zip_set_file_compression(z, zip_uint64_t(at), ZIP_CM_STORE, 0);
  }
  if (zip_close(z) != 0) std::abort();  // the buffers are read here, still alive
  return true;
}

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
  static const QString path = inputPath();
  if (!writePackage(path, std::string_view(reinterpret_cast<const char*>(data), size))) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  // Caps a fuzzing process can hold many of: a bomb still ends as "too
  // large", only sooner.
  office::ReadLimits limits;
  limits.maxExpandedBytes = 256ll << 20;
  limits.maxCells = 2'000'000;
  office::SheetReader r;
  if (r.open(path, limits)) takeEverything(r);
  office::ReadError error = office::ReadError::None;
  const QStringList names = office::SheetReader::sheetNames(path, {}, &error);
  if (names.size() < 0) std::abort();
  return 0;
}
