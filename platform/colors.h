#pragma once

#include <QColor>

// Colour values as the settings and the documents keep them: a 32-bit value
// 0x00BBGGRR, or a system colour with the top bit set and the system colour
// index in the low byte (negative when read as signed).
namespace platform {

enum SysColorIndex {
  kColorScrollBar = 0,
  kColorDesktop = 1,
  kColorActiveCaption = 2,
  kColorInactiveCaption = 3,
  kColorMenu = 4,
  kColorWindow = 5,
  kColorWindowFrame = 6,
  kColorMenuText = 7,
  kColorWindowText = 8,
  kColorCaptionText = 9,
  kColorActiveBorder = 10,
  kColorInactiveBorder = 11,
  kColorAppWorkspace = 12,
  kColorHighlight = 13,
  kColorHighlightText = 14,
  kColorButtonFace = 15,
  kColorButtonShadow = 16,
  kColorGrayText = 17,
  kColorButtonText = 18,
  kColorInactiveCaptionText = 19,
  kColorButtonHighlight = 20,
  kColorDarkShadow = 21,
  kColorLight = 22,
  kColorInfoText = 23,
  kColorInfoBack = 24,
};

constexpr qint32 sysColor(int index) {
  return static_cast<qint32>(0x80000000u | static_cast<quint32>(index & 0xFF));
}
constexpr bool isSysColor(qint32 value) { return (static_cast<quint32>(value) & 0x80000000u) != 0; }
constexpr qint32 rgbValue(int r, int g, int b) {
  return static_cast<qint32>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// A system colour resolves through the application palette.
QColor toQColor(qint32 value);
qint32 fromQColor(const QColor& c);

}  // namespace platform
