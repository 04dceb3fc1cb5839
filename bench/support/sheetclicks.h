#pragma once

#include <benchmark/benchmark.h>
#include <QAbstractButton>

#include "platform/dialogs.h"
#include "platform/shell.h"

namespace bench {

// Clicks a score sheet button once an iteration, the question answered Yes;
// an error when a click left no written sheet behind.
inline void clickToFile(benchmark::State& state, QAbstractButton* button) {
  platform::ScriptedDialogs dialogs;
  for (auto _ : state) {
    dialogs.answer(platform::Answer::Yes);
    button->click();
  }
  if (platform::openedDocuments().size() != qsizetype(state.iterations()))
    state.SkipWithError("a sheet was not written");
  platform::clearOpenedDocuments();
}

}  // namespace bench
