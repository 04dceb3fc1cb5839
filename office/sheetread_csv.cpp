// Comma, semicolon or tab separated text. Russian lists come in UTF-8 or in
// Windows-1251, usually with ";" between the fields.
#include <orcus/csv_parser.hpp>

#include <QRegularExpression>
#include <QStringDecoder>

#include "office/sheetread_numfmt.h"
#include "office/sheetread_p.h"
#include "platform/numbers.h"

namespace office::sheetread {

namespace {

QString decode(const QByteArray& raw) {
  if (raw.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(raw.constData() + 3, raw.size() - 3);
  if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
    QStringDecoder dec(raw.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                  : QStringConverter::Utf16BE);
    return dec.decode(raw.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString s = utf8.decode(raw);
  if (!utf8.hasError()) return s;
  QStringDecoder cp1251("windows-1251");
  return cp1251.isValid() ? QString(cp1251.decode(raw)) : QString::fromLatin1(raw);
}

char delimiterOf(QStringView text) {
  int semi = 0, comma = 0, tab = 0;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size() && i < 65536; ++i) {
    const QChar c = text[i];
    if (c == u'"') quoted = !quoted;
    if (quoted) continue;
    if (c == u'\n') {
      if (semi + comma + tab > 0) break;
      continue;
    }
    if (c == u';') ++semi;
    if (c == u',') ++comma;
    if (c == u'\t') ++tab;
  }
  if (semi >= comma && semi >= tab && semi > 0) return ';';
  if (tab >= comma && tab > 0) return '\t';
  return ',';
}

struct Handler {
  Store& store;
  uint32_t dateFmt;
  int row = 0, col = 0;

  void begin_parse() {}
  void end_parse() {}
  void begin_row() { col = 0; }
  void end_row() { ++row; }
  void cell(const char* p, size_t n, bool) {
    if (n > 0) {
      const QString s = QString::fromUtf8(p, qsizetype(n));
      static const QRegularExpression num(
          QStringLiteral("^[+-]?(0|[1-9][0-9]*)([.,][0-9]+)?([eE][+-]?[0-9]+)?$"));
      static const QRegularExpression date(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
      CellKind kind = CellKind::Text;
      double v = 0;
      uint32_t format = 0;
      if (s.size() < 40 && num.match(s).hasMatch()) {
        if (const auto d = platform::parseNumber(s)) {
          kind = CellKind::Number;
          v = *d;
        }
      } else if (const auto m = date.match(s); m.hasMatch()) {
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid()) {
          kind = CellKind::DateTime;
          v = serialOf(d.year(), d.month(), d.day());
          format = dateFmt;
        }
      }
      Cell& c = store.put(0, row, col, kind);
      c.number = v;
      c.format = format;
      c.text = store.addString(s);  // shown as written
    }
    ++col;
  }
};

}  // namespace

void readCsv(const QByteArray& raw, Store& store, const QString& sheetName) {
  QString text = decode(raw);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  store.addSheet(sheetName);
  const QByteArray utf8 = text.toUtf8();
  if (utf8.isEmpty()) return;
  orcus::csv::parser_config cfg;
  cfg.delimiters = std::string(1, delimiterOf(text));
  cfg.text_qualifier = '"';
  cfg.trim_cell_value = false;
  Handler h{store, store.addFormat(QStringLiteral("dd.mm.yyyy"))};
  orcus::csv_parser<Handler> parser(utf8.constData(), size_t(utf8.size()), h, cfg);
  parser.parse();
}

}  // namespace office::sheetread
