// Writes data/fields.h: one constant per field of the schema, so that a
// misspelt field name fails to compile (build step).
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/schema.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarvex_genfields <file>\n");
    return 2;
  }
  std::string text =
      "// Generated from the schema at build time; do not edit.\n"
      "#pragma once\n\n"
      "// Field names of the competition database, e.g. fld::GIRL_NAME.\n"
      "namespace fld {\n";
  std::set<std::string> seen;
  std::vector<std::string> order;
  for (data::Table t : data::kAllTables) {
    const data::TableDef& def = data::tableDef(t);
    text += "\n// " + def.name() + "\n";
    for (const data::FieldDef& f : def.fields()) {
      if (!seen.insert(f.name).second) continue;  // a name shared by two tables
      order.push_back(f.name);
      text += "inline constexpr char " + f.name + "[] = \"" + f.name + "\";\n";
    }
  }

  // Numbered fields (TEAM_MEMBER1 ... TEAM_MEMBER15) as arrays, so that code
  // walking them by number names no field at run time: TEAM_MEMBER_N[k - 1]
  // is TEAM_MEMBER<k>. A family is the names ending in 1, 2, ... n without a
  // gap, n at least 2.
  std::map<std::string, int> last;  // prefix -> highest number from 1 on
  for (const std::string& name : order) {
    size_t d = name.size();
    while (d > 0 && std::isdigit(static_cast<unsigned char>(name[d - 1]))) --d;
    if (d == 0 || d == name.size() || name[d] == '0') continue;
    const std::string prefix = name.substr(0, d);
    const int n = std::stoi(name.substr(d));
    if (n == 1 && !last.count(prefix)) last[prefix] = 1;
  }
  text += "\n// Numbered fields, by number from 1\n";
  for (auto& [prefix, n] : last) {
    while (seen.count(prefix + std::to_string(n + 1))) ++n;
    if (n < 2) continue;
    std::string array = prefix;
    if (array.back() == '_') array.pop_back();
    array += "_N";
    if (seen.count(array)) {
      std::fprintf(stderr, "the array %s would hide a field\n", array.c_str());
      return 1;
    }
    text += "inline constexpr const char* " + array + "[] = {";
    for (int k = 1; k <= n; ++k) text += (k > 1 ? ", " : "") + prefix + std::to_string(k);
    text += "};\n";
  }
  text += "\n}  // namespace fld\n";

  // Rewritten only when it changes, so that nothing recompiles needlessly.
  if (std::FILE* in = std::fopen(argv[1], "rb")) {
    std::string old;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) old.append(buf, n);
    std::fclose(in);
    if (old == text) return 0;
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
