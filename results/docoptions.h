#pragma once

#include <functional>
#include <optional>

class QWidget;

// The document options the team final protocol asks before it writes:
// workbook or PDF, and the document language. Until the program's shared
// options dialog joins the build, this small dialog asks the two choices
// that protocol uses, in the same words.
namespace results {

struct DocOptions {
  bool toPDF = false;
  int language = 0;  // 0 Russian, 1 Ukrainian, 2 English
};

// nullopt when cancelled. OK stores the language as the program's document
// language and in the setting "DocLang".
std::optional<DocOptions> askDocOptions(QWidget* parent);
// Tests answer in place of the dialog; an empty function restores it.
void setDocOptionsAsker(std::function<std::optional<DocOptions>()> asker);

}  // namespace results
