#include "network/protocol.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

#include "platform/numbers.h"

namespace network {

struct Decoder::Word {
  Kind kind;
  QByteArrayView text;
  int separators;  // "|" that must follow before the last, free field
  bool fixed;      // nothing follows the keyword
  bool counted;    // a "|" beyond `separators` cannot belong to the message
};

namespace {

using Word = Decoder::Word;

// Longest first, so that no keyword is taken for a shorter one.
constexpr Word kWords[] = {
    {Kind::MainConnected, "MainConnected", 0, true, false},
    {Kind::MailFromMain, "MailFromMain", 0, false, false},
    {Kind::MailToJudges, "MailToJudges", 0, false, false},
    {Kind::MailToMain, "MailToMain", 0, false, false},
    {Kind::MailToOne, "MailToOne", 3, false, false},
    {Kind::MainMark, "MainMark", 2, false, true},
    {Kind::Canceled, "Canceled", 0, true, false},
    {Kind::NoReplay, "NoReplay", 0, true, false},
    {Kind::Accepted, "Accepted", 0, true, false},
    {Kind::Mark, "mark", 4, false, true},
    {Kind::Msg, "msg", 0, false, false},
};

bool numberStart(char c) {
  return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '+' || c == '.' || c == ',';
}

bool wordFirst(char c) { return c == 'M' || c == 'C' || c == 'N' || c == 'A' || c == 'm'; }

// Longest row field of a mark that is no number ("markX|"); longer, the
// "mark" was a word of some text.
constexpr qsizetype kRowFieldMax = 8;
// Bytes before the end of a read that are looked at again in the next one:
// a keyword, or a mark with its row field, may be cut by the read.
constexpr qsizetype kLookback = 8 + kRowFieldMax;

enum class Row { No, Yes, Maybe };

const Word* wordAt(const char* p, qsizetype n, bool* maybe, bool strict);

// After "mark" or "MainMark", a row field that is no number still makes a
// mark when its "|" follows within a few bytes, before any other keyword.
Row rowField(const char* p, qsizetype n) {
  for (qsizetype j = 0; j <= kRowFieldMax; ++j) {
    if (j == n) return Row::Maybe;
    if (p[j] == '|') return Row::Yes;
    if (wordAt(p + j, n - j, nullptr, true)) return Row::No;
  }
  return Row::No;
}

// The keyword that starts at `p` (of `n` bytes), when what follows it fits:
// a row field and its "|" after "mark" and "MainMark" (a row number may
// come without it), "|" after "MailToOne". `maybe` says the bytes end
// before that is decided: a keyword at the very end of the bytes counts,
// since its fields may come. `strict`: a row number only.
const Word* wordAt(const char* p, qsizetype n, bool* maybe, bool strict) {
  if (maybe) *maybe = false;
  if (n <= 0 || !wordFirst(*p)) return nullptr;
  const QByteArrayView rest(p, n);
  for (const Word& w : kWords) {
    if (!rest.startsWith(w.text)) continue;
    const qsizetype k = w.text.size();
    if (n == k) {
      if (maybe) *maybe = !w.fixed;
      return &w;
    }
    const char next = p[k];
    if ((w.kind == Kind::Mark || w.kind == Kind::MainMark) && !numberStart(next) && next != '|') {
      if (strict) return nullptr;
      switch (rowField(p + k, n - k)) {
        case Row::No: return nullptr;
        case Row::Maybe:
          if (maybe) *maybe = true;
          return &w;
        case Row::Yes: return &w;
      }
    }
    if (w.kind == Kind::MailToOne && next != '|') return nullptr;
    return &w;
  }
  return nullptr;
}

const Word* wordAt(const char* p, qsizetype n, bool* maybe = nullptr) {
  return wordAt(p, n, maybe, false);
}

const Word* wordAt(const QByteArray& b, qsizetype p) {
  return wordAt(b.constData() + p, b.size() - p);
}

// Longest fields of a mark glued after a free text.
constexpr qsizetype kMarkFieldMax = 16;
constexpr qsizetype kNameFieldMax = 128;
// Bytes of such a mark up to its performance, and the "|" around it.
constexpr qsizetype kMarkSpan = 4 + kRowFieldMax + kMarkFieldMax + kNameFieldMax + 4;

// The next field of a mark from `i`, up to its "|" (then past it), when
// that comes within `max` bytes.
std::optional<QByteArrayView> markField(const char* p, qsizetype n, qsizetype& i, qsizetype max) {
  const qsizetype from = i;
  for (; i < n && i - from <= max; ++i)
    if (p[i] == '|') return QByteArrayView(p + from, i++ - from);
  return std::nullopt;
}

// A complete, well-formed mark begins at `p`: a row number, a mark, a name,
// the performance `perf` and the "|" before the judge.
bool wellFormedMark(const char* p, qsizetype n, QByteArrayView perf) {
  qsizetype i = 4;
  const auto row = markField(p, n, i, kRowFieldMax);
  if (!row || !platform::parseNumber(decode(row->toByteArray()))) return false;
  const auto mark = markField(p, n, i, kMarkFieldMax);
  if (!mark || !markText(decode(mark->toByteArray()))) return false;
  if (!markField(p, n, i, kNameFieldMax)) return false;
  const auto performance = markField(p, n, i, perf.size());
  return performance && *performance == perf;
}

enum class Fit { No, Open, Whole };

// How the bytes at `p` fit a judge's mark for the performance `perf`: not
// at all, cut by the end of the bytes with every field so far as a mark
// has it (the rest may still come), or whole up to the "|" before the
// judge.
Fit markFit(const char* p, qsizetype n, QByteArrayView perf) {
  static constexpr QByteArrayView kMark("mark");
  if (n < kMark.size()) return kMark.first(n) == QByteArrayView(p, n) ? Fit::Open : Fit::No;
  if (!QByteArrayView(p, n).startsWith(kMark)) return Fit::No;
  qsizetype i = kMark.size();
  // Row and mark: number characters up to their "|", and then a number.
  for (const qsizetype max : {kRowFieldMax, kMarkFieldMax}) {
    const qsizetype from = i;
    for (; i < n && p[i] != '|'; ++i)
      if (!numberStart(p[i]) || i - from >= max) return Fit::No;
    if (i == n) return Fit::Open;
    const QString field = decode(QByteArray(p + from, i - from));
    if (max == kRowFieldMax ? !platform::parseNumber(field) : !markText(field)) return Fit::No;
    ++i;
  }
  const qsizetype name = i;
  for (; i < n && p[i] != '|'; ++i)
    if (i - name >= kNameFieldMax) return Fit::No;
  if (i++ == n) return Fit::Open;
  for (qsizetype k = 0; k <= perf.size(); ++k, ++i) {
    if (i == n) return Fit::Open;
    if (k == perf.size()) return p[i] == '|' ? Fit::Whole : Fit::No;
    if (p[i] != perf[k]) return Fit::No;
  }
  return Fit::No;
}

// The mark ends a read "mark" row "|": no text a judge types looks like
// that, so it is a mark even if the rest never comes.
bool plainlyMark(const QByteArray& b) {
  if (!b.startsWith("mark")) return false;
  const qsizetype bar = b.indexOf('|', 4);
  return bar > 4 && platform::parseNumber(decode(b.mid(4, bar - 4))).has_value();
}

// The bytes are the start of some keyword (shorter than it).
bool keywordStart(const char* p, qsizetype n) {
  for (const Word& w : kWords)
    if (n < w.text.size() && w.text.first(n) == QByteArrayView(p, n)) return true;
  return false;
}

// A read that begins like this is a new message even while the last one's
// free field is open: a mark's row number and its "|", or a relay's
// connection number and its "|". No text a judge types looks like that.
bool plainlyNew(const QByteArray& b) {
  const Word* w = wordAt(b, 0);
  if (!w) return false;
  qsizetype i = w->text.size();
  if (w->kind == Kind::MailToOne)
    ++i;
  else if (w->kind != Kind::Mark && w->kind != Kind::MainMark)
    return false;
  int digits = 0;
  for (; i < b.size() && numberStart(b[i]); ++i) digits += (b[i] >= '0' && b[i] <= '9') ? 1 : 0;
  return digits > 0 && i < b.size() && b[i] == '|';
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

qint64 Decoder::deadline() const {
  switch (state_) {
    case State::Free: return lastRead_ + (tail_ >= 0 ? kFieldsWaitMs : kQuietMs);
    case State::Fields: return lastRead_ + kFieldsWaitMs;
    default: return -1;
  }
}

bool Decoder::continuesFields(const QByteArray& bytes) const {
  // The read begins a field: a keyword there is a name (a judge called
  // "Canceled"), never the end of the message.
  if (buf_.endsWith('|')) return true;
  // Or it brings the fields still missing.
  return bytes.count('|') >= word_->separators - bars_;
}

std::vector<Message> Decoder::read(const QByteArray& bytes, qint64 ms) {
  std::vector<Message> out;
  if (signedOff_ || overflow_ || bytes.isEmpty()) return out;
  if (state_ == State::Free && tail_ >= 0 && ms < deadline() && ms >= lastRead_ + kQuietMs) {
    // Free text ended in the start of a mark, and this read comes later
    // than text goes on: it either goes on with that mark, which then
    // begins a message of its own once it plainly is one, or the text
    // ended with its read as any other.
    const QByteArray joined = buf_.mid(tail_) + bytes.left(kMarkSpan + perf_.size());
    const Fit fit = markFit(joined.constData(), joined.size(), perf_);
    if (fit == Fit::No)
      finish(out);
    else if (fit == Fit::Whole || plainlyMark(joined))
      splitAtTail(out);
  }
  if (const qint64 d = deadline(); d >= 0 && ms >= d) end(out);
  lastRead_ = ms;
  // Where a read begins, a new message may begin.
  switch (state_) {
    case State::Free:
      if (plainlyNew(bytes)) finish(out);
      break;
    case State::Fields:
      // An incomplete message never swallows a message that follows.
      if (wordAt(bytes, 0) && !continuesFields(bytes)) finish(out);
      break;
    case State::Prefix:
      if (wordAt(bytes, 0)) finish(out);
      break;
    case State::None: break;
  }
  if (buf_.isEmpty()) spanReads_ = 0;
  ++spanReads_;
  buf_ += bytes;
  parse(out);
  if (buf_.size() > kMaxBuffer) {
    overflow_ = true;
    buf_.clear();
    state_ = State::None;
    tail_ = -1;
  }
  return out;
}

std::vector<Message> Decoder::quiet(qint64 ms) {
  std::vector<Message> out;
  if (const qint64 d = deadline(); d >= 0 && ms >= d) end(out);
  return out;
}

std::vector<Message> Decoder::endMark() {
  std::vector<Message> out;
  if (state_ == State::Free && word_->kind == Kind::Mark) finish(out);
  return out;
}

std::vector<Message> Decoder::close() {
  std::vector<Message> out;
  end(out);
  if (spanReads_ > 1)
    for (Message& m : out) m.piecemeal = true;
  return out;
}

void Decoder::end(std::vector<Message>& out) {
  // The start of a mark after free text that the rest never completed: a
  // mark missing fields, reported as such, when it plainly is one; else
  // the end of the text.
  if (state_ == State::Free && tail_ >= 0 && plainlyMark(buf_.mid(tail_))) {
    splitAtTail(out);
    out.push_back({Kind::Mark, decode(buf_)});
    buf_.clear();
    state_ = State::None;
    scan_ = 0;
    return;
  }
  finish(out);
}

void Decoder::finish(std::vector<Message>& out) {
  if (state_ == State::Fields || state_ == State::Free) out.push_back({word_->kind, decode(buf_)});
  buf_.clear();
  state_ = State::None;
  scan_ = 0;
  tail_ = -1;
}

void Decoder::splitAtTail(std::vector<Message>& out) {
  out.push_back({word_->kind, decode(buf_.left(tail_))});
  buf_.remove(0, tail_);
  state_ = State::None;
  scan_ = 0;
  tail_ = -1;
}

qsizetype Decoder::openMark(qsizetype from) const {
  if (perf_.isEmpty()) return -1;
  const char* d = buf_.constData();
  const qsizetype n = buf_.size();
  for (qsizetype p = std::max<qsizetype>(from, 0); p < n; ++p)
    if (d[p] == 'm' && markFit(d + p, n - p, perf_) == Fit::Open) return p;
  return -1;
}

// Where the message that the surplus "|" at `surplusBar` belongs to
// begins (the message being read starts at `start`): a keyword inside the last field, else the
// latest one in the fields before it; -1 when there is none.
qsizetype Decoder::cutPoint(qsizetype start, qsizetype surplusBar) const {
  const char* d = buf_.constData();
  const qsizetype n = buf_.size();
  for (qsizetype p = lastField_; p < surplusBar; ++p)
    if (wordAt(d + p, n - p)) return p;
  for (qsizetype p = lastBar_ - 1; p > start + word_->text.size(); --p)
    if (wordAt(d + p, n - p)) return p;
  return -1;
}

qsizetype Decoder::gluedMark(qsizetype from) const {
  if (perf_.isEmpty()) return -1;
  const QByteArrayView b(buf_);
  for (qsizetype p = b.indexOf("mark", from); p >= 0; p = b.indexOf("mark", p + 1))
    if (wordAt(b.data() + p, b.size() - p, nullptr, true) &&
        wellFormedMark(b.data() + p, b.size() - p, perf_))
      return p;
  return -1;
}

void Decoder::parse(std::vector<Message>& out) {
  const char* d = buf_.constData();
  const qsizetype n = buf_.size();
  qsizetype start = 0;  // where the message being read begins
  for (;;) {
    if (state_ == State::None || state_ == State::Prefix) {
      // Bytes that start no message are skipped up to the next keyword.
      const Word* w = nullptr;
      bool maybe = false;
      qsizetype p = start;
      for (; p < n; ++p)
        if ((w = wordAt(d + p, n - p, &maybe))) break;
      const qsizetype k = w ? w->text.size() : 0;
      if (!w || maybe) {
        // Only the start of a keyword, or one whose next byte decides
        // whether it is one, is kept for the next read.
        qsizetype keep = 0;
        if (w) {
          keep = n - p;
        } else {
          for (qsizetype m = std::min<qsizetype>(n - start, 12); m > 0 && !keep; --m)
            if (keywordStart(d + n - m, m)) keep = m;
        }
        start = n - keep;
        state_ = keep ? State::Prefix : State::None;
        break;
      }
      start = p;
      word_ = w;
      bars_ = 0;
      noCut_ = false;
      scan_ = p + k;
      lastField_ = lastBar_ = scan_;
      if (w->fixed) {
        out.push_back({w->kind, QString::fromLatin1(w->text)});
        start = scan_;
        state_ = State::None;
        if (w->kind == Kind::Canceled) {
          // Signed off: whatever follows is not read.
          signedOff_ = true;
          start = n;
          break;
        }
        continue;
      }
      state_ = w->separators == 0 ? State::Free : State::Fields;
    }
    // Free text runs to the end of the read, unless a whole mark for the
    // performance on the panel was glued after it: that mark begins there.
    // A mark that began before the last read's end may have been completed
    // by this one.
    qsizetype cut = -1;
    if (state_ == State::Free && !word_->counted) {
      const qsizetype span = kMarkSpan + perf_.size();
      cut = gluedMark(std::max(lastField_, scan_ - span));
      // A mark the read cut after the text: the message waits to see
      // whether the next read goes on with it.
      tail_ = cut < 0 ? openMark(std::max(lastField_, n - span)) : -1;
    } else {
      const qsizetype from = scan_;
      for (qsizetype i = scan_; i < n && cut < 0; ++i) {
        if (d[i] != '|') continue;
        ++bars_;
        if (bars_ == word_->separators) {
          state_ = State::Free;
          lastBar_ = i;
          lastField_ = i + 1;
          if (!word_->counted) break;
        } else if (bars_ > word_->separators && !noCut_) {
          // More fields than the message holds: another message was glued on.
          cut = cutPoint(start, i);
          if (cut < 0) noCut_ = true;
        }
      }
      // Its free field is read on by the branch above.
      if (cut < 0 && state_ == State::Free && !word_->counted) {
        scan_ = lastField_;
        continue;
      }
      // The last field of a mark is a judge's name or number, which never
      // holds a keyword: one there begins the next message (a keyword cut by
      // the last read is looked at again).
      if (cut < 0 && state_ == State::Free)
        for (qsizetype p = std::max(lastField_, from - kLookback); p < n && cut < 0; ++p)
          if (wordAt(d + p, n - p)) cut = p;
    }
    if (cut < 0) {
      scan_ = n;
      break;
    }
    out.push_back({word_->kind, decode(buf_.mid(start, cut - start))});
    start = cut;
    state_ = State::None;
  }
  if (start > 0) {
    buf_.remove(0, start);
    scan_ -= start;
    lastField_ -= start;
    lastBar_ -= start;
    if (tail_ >= 0) tail_ -= start;
  }
}

// One converter each way: a single-byte code page keeps no state between
// texts, and opening a converter costs more than a message.
QByteArray encode(const QString& text) {
  thread_local QStringEncoder enc("windows-1251", QStringConverter::Flag::Stateless);
  return enc.encode(text);
}

QString decode(const QByteArray& bytes) {
  thread_local QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
  return dec.decode(bytes);
}

namespace {

QString dropControls(const QString& text, bool lines) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.category() == QChar::Other_Control &&
        !(lines && (c == u'\r' || c == u'\n' || c == u'\t')))
      continue;
    out += c;
  }
  return out;
}

}  // namespace

QString cleanText(const QString& text) { return dropControls(text, true); }
QString cleanName(const QString& text) { return dropControls(text, false); }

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
