#pragma once

#include <QString>
#include <QStringList>
#include <vector>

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
// count too); at least 1. Lines break at blanks and after a hyphen that a
// letter follows; a piece wider than the line breaks inside itself.
int wrappedLines(const Font& f, QStringView text, double widthPx);
// The pieces no line break falls into, in order: "Анастасия-",
// "Александра", "2008-2010". `spaced` (when given) tells for each piece
// whether a blank stands before it on the line.
QStringList breakPieces(QStringView text, std::vector<bool>* spaced = nullptr);
// Width of the widest piece, in pixels.
double widestPiecePx(const Font& f, QStringView text);

// Column width in characters <-> pixels, for the default font (maximum
// digit width 7 px, 5 px padding).
double columnPixels(double characters);
double charactersForPixels(double px);
// Row height in points for `lines` lines of font `f`.
double rowHeightFor(const Font& f, int lines);

}  // namespace office::metrics
