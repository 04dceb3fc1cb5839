#pragma once

#include <QString>

#include "office/workbook.h"

// Text measurement for the computed autofit of columns and rows, with the
// installed fonts at 96 dpi (a missing family falls back as the desktop
// decides). Without a running GUI application an estimate is used.
namespace office::metrics {

// Width of one line of text in pixels.
double textWidthPx(const Font& f, QStringView text);
// Height of one line in pixels (ascent + descent).
double lineHeightPx(const Font& f);
// Lines the text takes when wrapped at `widthPx` (explicit line breaks
// count too); at least 1.
int wrappedLines(const Font& f, QStringView text, double widthPx);

// Column width in characters <-> pixels, for the default font (maximum
// digit width 7 px, 5 px padding).
double columnPixels(double characters);
double charactersForPixels(double px);
// Row height in points for `lines` lines of font `f`.
double rowHeightFor(const Font& f, int lines);

}  // namespace office::metrics
