#pragma once

#include <QString>
#include <array>
#include <functional>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

// What the export and the import windows share: the progress frame, the
// two buttons, and work run aside while the window repaints.
namespace exchange {

// `Frame3` "Прогресс" with `ProgressBar1` and the labels `Label1(0..2)`.
QGroupBox* progressFrame(QWidget* parent, QProgressBar*& bar, std::array<QLabel*, 3>& labels);

// Makes `label` as wide as `widest`, the longest text it is to show, from
// the start: a fixed-size window grows with its labels otherwise, and its
// line of labels is cut.
void reserveWidth(QLabel* label, const QString& widest);

// `Command1(0)` (`run`, the default button) and `Command1(1)` "Выход" in a row.
QBoxLayout* buttonRow(QWidget* parent, const QString& run, std::array<QPushButton*, 2>& buttons);

// Runs `work` on a worker thread and returns when it has ended; until then
// the window repaints and user input waits. Call it from the GUI thread.
// `work` must touch no widget and must not throw: it reports its own
// failures (an exception leaving it ends the program).
void runAside(const std::function<void()>& work);

}  // namespace exchange
