#pragma once

// Window geometry is kept in twips (1/1440 inch) in the settings and in the
// layout code; Qt works in device-independent pixels (96 per inch).
namespace platform {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerPixel = 15.0;

// Twips to pixels, rounded to the nearest pixel.
int twips(double tw);
// Pixels to twips.
double toTwips(int px);

}  // namespace platform
