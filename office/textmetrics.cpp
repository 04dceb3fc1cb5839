#include "office/textmetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>

namespace office::metrics {
namespace {

bool haveFonts() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// A 96 dpi paint device, so that measurements do not depend on the screen.
const QImage& device96() {
  static const QImage img = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(3780);
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return img;
}

struct FontKey {
  QString name;
  double size;
  bool bold, italic;
  bool operator==(const FontKey&) const = default;
};
size_t qHash(const FontKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.name, k.size, k.bold, k.italic);
}

// A font's metrics and the widths of the texts measured in it: a page
// layout measures the same texts again and again, and shaping is slow.
struct Measured {
  QFontMetricsF metrics;
  QHash<QString, double> widths;
};
constexpr qsizetype kMaxKeptWidths = 20000;

Measured& measuredFor(const Font& f) {
  static QHash<FontKey, std::shared_ptr<Measured>> cache;
  FontKey key{f.name, f.size, f.bold, f.italic};
  auto it = cache.constFind(key);
  if (it != cache.constEnd()) return **it;
  QFont qf(f.name);
  qf.setPointSizeF(f.size > 0 ? f.size : 11.0);
  qf.setBold(f.bold);
  qf.setItalic(f.italic);
  auto m = std::make_shared<Measured>(Measured{QFontMetricsF(qf, &device96()), {}});
  cache.insert(key, m);
  return *m;
}

const QFontMetricsF& metricsFor(const Font& f) { return measuredFor(f).metrics; }

double estimateWidth(const Font& f, QStringView text) {
  double em = f.size * 96.0 / 72.0;
  return text.size() * em * (f.bold ? 0.58 : 0.53);
}

}  // namespace

double textWidthPx(const Font& f, QStringView text) {
  if (text.isEmpty()) return 0.0;
  if (!haveFonts()) return estimateWidth(f, text);
  Measured& m = measuredFor(f);
  const QString key = text.toString();
  if (const auto it = m.widths.constFind(key); it != m.widths.constEnd()) return *it;
  if (m.widths.size() >= kMaxKeptWidths) m.widths.clear();
  const double w = m.metrics.horizontalAdvance(key);
  m.widths.insert(key, w);
  return w;
}

double lineHeightPx(const Font& f) {
  if (!haveFonts()) return f.size * 96.0 / 72.0 * 1.22;
  const QFontMetricsF& m = metricsFor(f);
  return m.ascent() + m.descent();
}

QStringList breakPieces(QStringView text, std::vector<bool>* spaced) {
  QStringList out;
  if (spaced) spaced->clear();
  bool blank = false;
  qsizetype start = -1;
  auto close = [&](qsizetype end) {
    if (start < 0) return;
    out << text.sliced(start, end - start).toString();
    if (spaced) spaced->push_back(blank && out.size() > 1);
    start = -1;
    blank = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isSpace()) {
      close(i);
      blank = true;
      continue;
    }
    if (start < 0) start = i;
    // A hyphen ends a piece when a letter follows it: "2008-2010" holds.
    if (c == u'-' && i + 1 < text.size() && text[i + 1].isLetter() && i > start) {
      close(i + 1);
    }
  }
  close(text.size());
  return out;
}

double widestPiecePx(const Font& f, QStringView text) {
  double w = 0.0;
  for (const QString& piece : breakPieces(text)) w = std::max(w, textWidthPx(f, piece));
  return w;
}

int wrappedLines(const Font& f, QStringView text, double widthPx) {
  int lines = 0;
  const double space = textWidthPx(f, u" ");
  for (QStringView para : text.split(u'\n')) {
    ++lines;
    double x = 0.0;
    std::vector<bool> spaced;
    const QStringList pieces = breakPieces(para, &spaced);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      double w = textWidthPx(f, pieces[i]);
      const double gap = x > 0.0 && spaced[size_t(i)] ? space : 0.0;
      if (x > 0.0 && x + gap + w > widthPx) {
        ++lines;
        x = 0.0;
      }
      // A piece wider than the column breaks inside itself.
      while (w > widthPx && widthPx > 1.0) {
        ++lines;
        w -= widthPx;
      }
      x += (x > 0.0 ? gap : 0.0) + w;
    }
  }
  return std::max(lines, 1);
}

double columnPixels(double characters) {
  if (characters <= 0.0) return 0.0;
  if (characters < 1.0) return std::floor(characters * 12.0 + 0.5);
  return std::floor(characters * 7.0 + 5.0);
}

double charactersForPixels(double px) {
  if (px <= 0.0) return 0.0;
  if (px < 12.0) return px / 12.0;
  // Whole 1/256 characters, as the spreadsheet keeps widths.
  return std::ceil((px - 5.0) / 7.0 * 256.0) / 256.0;
}

double rowHeightFor(const Font& f, int lines) {
  // Scaled so that one line of the default font gives the spreadsheet's
  // standard 20 px (15 pt) row.
  static const double k = 18.0 / lineHeightPx(Font{});
  double px = std::ceil(lineHeightPx(f) * k * lines - 0.01) + 2.0;
  // Rows snap to whole pixels: 0.75 pt each.
  return std::ceil(px) * 0.75;
}

}  // namespace office::metrics
