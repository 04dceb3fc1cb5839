#pragma once

class QWidget;

// The mouse wheel on the tall scrolled panels: each notch moves the panel's
// vertical scroll bar by one small step in the direction of the wheel,
// whatever keys are held. Deltas of high-resolution wheels and touchpads are
// added up to whole notches; a fast turn that arrives as one large delta
// still moves one step.
namespace platform {

// `target` is a scroll bar, a scroll area or any widget with a vertical
// scroll bar child; hooking it twice changes nothing.
void HookMouseWheel(QWidget* target);

// The steps a wheel delta gives, with the remainder carried in `pending`
// (positive: up). Exposed for tests.
int wheelSteps(int angleDeltaY, int& pending);

}  // namespace platform
