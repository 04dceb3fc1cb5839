#include "network/protocol.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

#include "platform/numbers.h"

namespace network {
namespace {

struct Word {
  Kind kind;
  QByteArrayView text;
  int separators;  // "|" that must follow before the last, free field
  bool fixed;      // nothing follows the keyword
};

// Longest first, so that no keyword is taken for a shorter one.
constexpr Word kWords[] = {
    {Kind::MainConnected, "MainConnected", 0, true},
    {Kind::MailFromMain, "MailFromMain", 0, false},
    {Kind::MailToJudges, "MailToJudges", 0, false},
    {Kind::MailToMain, "MailToMain", 0, false},
    {Kind::MailToOne, "MailToOne", 3, false},
    {Kind::MainMark, "MainMark", 2, false},
    {Kind::Canceled, "Canceled", 0, true},
    {Kind::NoReplay, "NoReplay", 0, true},
    {Kind::Accepted, "Accepted", 0, true},
    {Kind::Mark, "mark", 4, false},
    {Kind::Msg, "msg", 0, false},
};

bool numberStart(char c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || c == '.' || c == ',';
}

// The keyword that starts at `p`, when what follows it fits: a row number
// after "mark" and "MainMark", "|" after "MailToOne". A keyword at the very
// end of the bytes counts, since its fields may still come.
const Word* wordAt(const QByteArray& b, qsizetype p) {
  const QByteArrayView rest = QByteArrayView(b).sliced(p);
  for (const Word& w : kWords) {
    if (!rest.startsWith(w.text)) continue;
    const qsizetype n = w.text.size();
    if (rest.size() == n) return &w;
    const char next = rest[n];
    if ((w.kind == Kind::Mark || w.kind == Kind::MainMark) && !numberStart(next)) return nullptr;
    if (w.kind == Kind::MailToOne && next != '|') return nullptr;
    return &w;
  }
  return nullptr;
}

qsizetype nextWord(const QByteArray& b, qsizetype from) {
  for (qsizetype p = from; p < b.size(); ++p)
    if (wordAt(b, p)) return p;
  return -1;
}

}  // namespace

const char* keyword(Kind k) {
  for (const Word& w : kWords)
    if (w.kind == k) return w.text.data();
  return "";
}

QString Message::body() const { return text.mid(int(qstrlen(keyword(kind)))); }

QStringList Message::fields() const {
  return (kind == Kind::MailToOne ? text : body()).split(QLatin1Char('|'));
}

void Decoder::feed(const QByteArray& bytes) {
  if (overflow_) return;
  buf_ += bytes;
  if (buf_.size() > kMaxBuffer) {
    overflow_ = true;
    buf_.clear();
  }
}

std::vector<Message> Decoder::take(Quiet quiet) {
  std::vector<Message> out;
  while (!buf_.isEmpty()) {
    const Word* w = wordAt(buf_, 0);
    if (!w) {
      // Bytes that start no message: skip to the next keyword.
      const qsizetype p = nextWord(buf_, 1);
      if (p > 0) {
        buf_.remove(0, p);
        continue;
      }
      if (quiet != Quiet::No) {
        buf_.clear();
      } else if (buf_.size() > 16) {
        buf_.remove(0, buf_.size() - 16);  // only the start of a keyword may be left
      }
      break;
    }
    const qsizetype n = w->text.size();
    if (w->fixed) {
      out.push_back({w->kind, QString::fromLatin1(w->text)});
      buf_.remove(0, n);
      continue;
    }
    // The fields before the free last one.
    qsizetype last = n;
    int seen = 0;
    while (seen < w->separators) {
      const qsizetype bar = buf_.indexOf('|', last);
      if (bar < 0) break;
      last = bar + 1;
      ++seen;
    }
    qsizetype end = -1;
    if (seen == w->separators) {
      // The chief's flag character, and a relayed message that begins
      // with its own keyword, are not the next message.
      const bool skipOne = w->kind == Kind::MailToOne || w->kind == Kind::MailFromMain ||
                           w->kind == Kind::MailToJudges;
      end = nextWord(buf_, last + (skipOne ? 1 : 0));
    } else {
      // A field is missing; a message that follows still ends this one.
      const qsizetype p = nextWord(buf_, n + 1);
      if (p > 0) end = p;
    }
    if (end < 0) {
      // The last field may still go on; a missing field may still come.
      if (quiet == Quiet::No || (quiet == Quiet::Short && seen < w->separators)) break;
      end = buf_.size();
    }
    out.push_back({w->kind, decode(buf_.left(end))});
    buf_.remove(0, end);
  }
  return out;
}

QByteArray encode(const QString& text) {
  QStringEncoder enc("windows-1251");
  return enc.encode(text);
}

QString decode(const QByteArray& bytes) {
  QStringDecoder dec("windows-1251");
  return dec.decode(bytes);
}

std::optional<int> rowNumber(const QString& field) {
  const auto v = platform::parseNumber(field);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  const double r = platform::roundHalfEven(*v, 0);
  if (r < 0 || r > 23) return std::nullopt;
  return int(r);
}

std::optional<QString> markText(const QString& field) {
  const auto v = platform::parseNumber(field);
  if (!v || !std::isfinite(*v) || std::fabs(*v) >= 1e9) return std::nullopt;
  return platform::formatFixed(*v, 2).trimmed();
}

QString okReply(const QString& performance, int layout, const QString& group) {
  if (performance.isEmpty()) return QStringLiteral("OK");
  return QStringLiteral("OK|") + performance + QLatin1Char('|') + QString::number(layout) +
         QLatin1Char('|') + group + QLatin1Char('|');
}

QString memberRequest(const QString& performance, int layout, const QString& group) {
  return QStringLiteral("member") + performance + QLatin1Char('|') + QString::number(layout) +
         QLatin1Char('|') + group + QLatin1Char('|');
}

QString composed(const QString& header, const QString& text) {
  return header + QStringLiteral("\r\r") + text;
}

}  // namespace network
