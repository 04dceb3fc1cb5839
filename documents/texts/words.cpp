/*
 * Finds and replaces whole words by looking at the characters on both sides of a candidate match.
 * One search helper decides what counts as a match, and the test, the replacement and the rule
 * list all go through it.
 */
#include "documents/texts/words.h"

namespace documents {

namespace {

bool wordChar(QChar c) { return c.isLetter() || c.isMark(); }

// Where `word` next stands in `text` from `from` on, or -1.
qsizetype nextWord(const QString& text, QStringView word, qsizetype from) {
  if (word.isEmpty()) return -1;
  const bool openStart = wordChar(word.front()), openEnd = wordChar(word.back());
  // A rejected candidate moves the search on by one character, not by the word's length, so an
  // overlapping later occurrence is still tried.
  for (qsizetype at = text.indexOf(word, from); at >= 0; at = text.indexOf(word, at + 1)) {
    const qsizetype end = at + word.size();
    if (openStart && at > 0 && wordChar(text[at - 1])) continue;
    if (openEnd && end < text.size() && wordChar(text[end])) continue;
    return at;
  }
  return -1;
}

}  // namespace

bool containsWord(const QString& text, QStringView word) { return nextWord(text, word, 0) >= 0; }

QString replaceWord(const QString& text, QStringView from, QStringView to) {
  qsizetype at = nextWord(text, from, 0);
  if (at < 0) return text;
  QString out;
  qsizetype done = 0;
  // The search goes on in the original text behind the replaced piece, so what `to` inserted is
  // not searched again.
  for (; at >= 0; at = nextWord(text, from, done)) {
    out += QStringView(text).sliced(done, at - done);
    out += to;
    done = at + from.size();
  }
  out += QStringView(text).sliced(done);
  return out;
}

QString replaceWords(const QString& text, std::span<const WordRule> rules) {
  QString out = text;
  bool headFound = false;
  for (const WordRule& r : rules) {
    if (r.otherwise && headFound) continue;
    const bool found = containsWord(out, r.from);
    // Only a rule without the mark sets headFound, so several alternatives in a row all depend on
    // the same head.
    if (!r.otherwise) headFound = found;
    if (found) out = replaceWord(out, r.from, r.to);
  }
  return out;
}

}  // namespace documents
