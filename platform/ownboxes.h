#pragma once

#include <functional>

class QObject;

// The boxes the user answers now: those of msgBox, inputBox and the file,
// font and colour dialogs (platform/dialogs.h), each open until answered.
// What arrives from outside waits while one is open, so that no box of its
// own opens over the user's question and takes the click meant for it.
namespace platform {

int ownBoxesOpen();
// Runs `f` from the event loop once none of the user's boxes is open (soon,
// when none is now); never when `context` is gone first.
void afterOwnBoxes(QObject* context, std::function<void()> f);

}  // namespace platform
