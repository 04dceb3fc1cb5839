#pragma once

#include <QString>
#include <QStringView>
#include <span>

// Words of a document's text put into the document language: "Группа"
// becomes "Group", "2 вида" "2 app.", and so on. Every writer that changes
// words of a stored text (a group's name, a flow's name, an apparatus count)
// does it here, so that a word is changed only where it stands on its own:
// the "вид" of "Индивидуальные" or "видео" stays.
//
// A text is found as it stands, letter case counting. Where it begins with
// a letter, the character before it must not be a letter; where it ends with
// a letter, the character after it must not be one. So "г.р." is found in
// "2010 г.р." and "2010г.р.", and ", 2 вида" in "Юниорки, 2 вида, Б.П.",
// but "вид" neither in "видов" nor in "Индивидуальные".
namespace documents {

struct WordRule {
  QStringView from;
  QStringView to;
  // An alternative of the nearest rule before it without this mark: it runs
  // only when that rule found nothing ("вид" where no "вида" stands).
  bool otherwise = false;
};

// Whether `word` stands in `text`, by the rule above.
bool containsWord(const QString& text, QStringView word);

// `text` with every `from` that stands in it replaced by `to`.
QString replaceWord(const QString& text, QStringView from, QStringView to);

// `text` with the rules applied in their order, each to the text the rules
// before it left.
QString replaceWords(const QString& text, std::span<const WordRule> rules);

}  // namespace documents
