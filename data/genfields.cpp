// Writes data/fields.h: one constant per field of the schema, so that a
// misspelt field name fails to compile (build step).
#include <cstdio>
#include <set>
#include <string>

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
  for (data::Table t : data::kAllTables) {
    const data::TableDef& def = data::tableDef(t);
    text += "\n// " + def.name() + "\n";
    for (const data::FieldDef& f : def.fields()) {
      if (!seen.insert(f.name).second) continue;  // a name shared by two tables
      text += "inline constexpr char " + f.name + "[] = \"" + f.name + "\";\n";
    }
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
