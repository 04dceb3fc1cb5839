#pragma once

class QObject;
class QWidget;

// Labels and pictures that take the user's clicks, as the buttons do: a
// caption that moves the marker, a picture that opens its menu, a link.
// Such a widget is marked as taking clicks, so that a look over a window
// counts it among the controls (nothing may cover it where it shows).
namespace platform {

// `w` takes its clicks through `handler`'s event filter (installed here),
// or through its own mouse handlers when `handler` is null.
void takeClicks(QWidget* w, QObject* handler);

// True for a widget given to takeClicks.
bool takesClicks(const QWidget* w);

}  // namespace platform
