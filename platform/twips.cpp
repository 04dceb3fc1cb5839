/*
 * Scales by kTwipsPerPixel; 22.5 twips are 1.5 pixels, which lround makes 2.
 */
#include "platform/twips.h"

#include <cmath>

namespace platform {

int twips(double tw) { return static_cast<int>(std::lround(tw / kTwipsPerPixel)); }

double toTwips(int px) { return px * kTwipsPerPixel; }

}  // namespace platform
