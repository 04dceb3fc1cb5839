/*
 * Converts between stored 32-bit colour values and QColor. toQColor reads plain values byte by
 * byte and looks system colours up in the palette at the time of the call, so a palette change
 * shows after a new call. fromQColor writes plain values, so a system colour sent through both
 * comes back as a fixed RGB.
 */
#include "platform/colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

QColor toQColor(qint32 value) {
  if (!isSysColor(value)) {
    // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
    const quint32 v = static_cast<quint32>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
  }
  const QPalette pal = QGuiApplication::palette();
  switch (value & 0xFF) {
    case kColorWindow: return pal.color(QPalette::Base);
    case kColorWindowText:
    case kColorMenuText:
    case kColorCaptionText: return pal.color(QPalette::Text);
    case kColorHighlight: return pal.color(QPalette::Highlight);
    case kColorHighlightText: return pal.color(QPalette::HighlightedText);
    case kColorButtonFace:
    case kColorMenu:
    case kColorScrollBar:
    case kColorActiveBorder:
    case kColorInactiveBorder: return pal.color(QPalette::Button);
    case kColorButtonShadow: return pal.color(QPalette::Dark);
    case kColorGrayText:
    case kColorInactiveCaptionText: return pal.color(QPalette::Disabled, QPalette::Text);
    case kColorButtonText: return pal.color(QPalette::ButtonText);
    case kColorButtonHighlight: return pal.color(QPalette::Light);
    case kColorDarkShadow: return pal.color(QPalette::Shadow);
    case kColorLight: return pal.color(QPalette::Midlight);
    case kColorInfoText: return pal.color(QPalette::ToolTipText);
    case kColorInfoBack: return pal.color(QPalette::ToolTipBase);
    case kColorActiveCaption: return pal.color(QPalette::Highlight);
    case kColorInactiveCaption:
    case kColorAppWorkspace:
    case kColorDesktop: return pal.color(QPalette::Window);
    case kColorWindowFrame: return pal.color(QPalette::Shadow);  // a frame is drawn dark
    // An index outside the list, such as 25, gets the text colour.
    default: return pal.color(QPalette::Text);
  }
}

// Alpha is dropped, since the stored form has no place for it.
qint32 fromQColor(const QColor& c) { return rgbValue(c.red(), c.green(), c.blue()); }

}  // namespace platform
