#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "office/sheetreader.h"

class QWidget;

namespace core {

// Asked on the reading thread before the cells are read, with the read's
// progress: a check that takes long asks it as the read does and ends once
// it says stop. A text that is not empty ends the read as NotWorkbook with
// that text as its message.
using BookCheck = std::function<QString(const QString& path, const office::ReadProgress& progress)>;

// A long step of a window's work, a read or what follows it (a list
// formatted from the book read), run by runLongStep.
class LongStep {
 public:
  virtual ~LongStep() = default;
  // On the step's own thread: the work, asking `progress` at least every
  // tenth of a second and ending once it says stop.
  virtual office::ReadResult run(const office::ReadProgress& progress) = 0;
  // On the interface thread, once run has ended, while the step's thread
  // waits: what the window takes of what it made. `whole` when it was not
  // stopped and succeeded; a stopped step that ended in time is asked too,
  // so that it may give back what it was lent. What the step still holds
  // after is dropped on its own thread.
  virtual void handOver(bool whole) = 0;
};

// Runs `step` off the interface thread, the windows repainting meanwhile.
// When it takes longer than `showAfterMs`, the window "Чтение файла…"
// (object name "ReadProgress") shows how far it has come, with "Отмена",
// also while an earlier stopped step still runs. From the call on, the
// windows already open take none of the user's input (keys, clicks, a
// request to close): it is dropped, never delivered once the step has
// ended. An Escape in the focused window, whichever it is, before the read
// window shows, as it shows or while it shows, stops the step as "Отмена"
// does and does nothing else: pressed, held down or let go, in whatever
// order its presses, repeats and release come, it closes nothing, until
// the key is let go and kEscapeSettleMs have passed since its last event
// and since the step ended. Once stopped (or the read window closed or
// gone in any other way) the result is Cancelled, "Чтение файла прервано.",
// whatever the step itself gives back, within a second; a step that has
// not ended by then ends on its own.
office::ReadResult runLongStep(std::unique_ptr<LongStep> step, QWidget* parent,
                               int showAfterMs = 1000);

// A long step that must run on the interface thread (it writes the
// program's database, which belongs to that thread), under the same read
// window, hold of input and stop as runLongStep, asked by the step itself.
// The hold of input ends with the object.
class StepHere {
 public:
  explicit StepHere(QWidget* parent, int showAfterMs = 1000);
  ~StepHere();
  StepHere(const StepHere&) = delete;
  StepHere& operator=(const StepHere&) = delete;
  // Tells how far the step has come; every 30 ms the windows repaint and
  // the user's input is taken. False once the user has stopped the step.
  bool ask(qint64 done, qint64 total);
  // Takes the input given since the last question the step asked, before
  // the hold ends: false when an Escape or "Отмена" among it stops the step.
  bool finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// How long after a step's end, and after the last event of an Escape let
// go, an Escape is still taken as part of the one that stopped it.
inline constexpr int kEscapeSettleMs = 500;

// Reads a spreadsheet file into `book` as runLongStep runs a step, `check`
// first when it is given. A stopped read leaves the book empty; what it has
// read is given back on its own thread, never on the interface's.
office::ReadResult readBook(office::SheetReader& book, const QString& path,
                            const office::ReadLimits& limits, QWidget* parent,
                            int showAfterMs = 1000, const BookCheck& check = {});

// Work over a book a window holds, on a step's thread: it asks `progress`
// as a step does (every row at least) and ends once it says stop.
using BookWork =
    std::function<void(const office::SheetReader& book, const office::ReadProgress& progress)>;

// Runs `work` over `book` as one step of runLongStep, the book lent to the
// step meanwhile: read afresh from `path` first when `readAgain` or when
// `book` is empty (the one given then dropped on the step's thread), the
// read and the work under one bar. Once the work has ended whole, `take`
// runs on the interface thread to take what it made. The book comes back
// when the step ends in time, also when it was stopped; a read that failed,
// or a step that ended too late, leaves `book` empty.
office::ReadResult workOnBook(std::unique_ptr<office::SheetReader>& book, bool readAgain,
                              const QString& path, const office::ReadLimits& limits, BookWork work,
                              std::function<void()> take, QWidget* parent, int showAfterMs = 1000);

// workOnBook for work that makes rows: `rows` receives what `make` gave
// when it ended whole, and is left as it was otherwise.
template <class Rows>
office::ReadResult rowsOfBook(
    std::unique_ptr<office::SheetReader>& book, bool readAgain, const QString& path,
    std::function<Rows(const office::SheetReader&, const office::ReadProgress&)> make, Rows& rows,
    QWidget* parent, int showAfterMs = 1000) {
  // Made and dropped with the step, on its thread.
  auto made = std::make_shared<Rows>();
  return workOnBook(
      book, readAgain, path, office::ReadLimits(),
      [made, make = std::move(make)](const office::SheetReader& b, const office::ReadProgress& p) {
        *made = make(b, p);
      },
      [made, &rows] { rows = std::move(*made); }, parent, showAfterMs);
}

// The progress of part `index` of `count` equal parts of one step, as
// `whole` sees it: a step of several parts shows one bar.
office::ReadProgress partOf(const office::ReadProgress& whole, int index, int count);

// From now on an Escape does nothing, in any window, as after a step, the
// key taken as held down: until it has been quiet for longer than any key
// repeat delay, or let go for kEscapeSettleMs. For a window whose action
// (a file chosen in a dialog) may come with the key still down.
void settleEscape();

// True while an Escape is held back, during a step or after it.
bool escapeHeldBack();

// The stopped steps that have not ended yet.
int stoppedReadsRunning();

}  // namespace core
