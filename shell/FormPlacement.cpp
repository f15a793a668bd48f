/*
 * Works out window positions in twips and converts between twips and pixels; it moves no window,
 * and an empty result means leave it in place.
 */
#include "FormPlacement.h"

#include <cmath>

std::optional<TwipPoint> PlaceFormPosition(const PlacementInput& in) {
  switch (in.mode) {
    case 0: return TwipPoint{100, (in.mainHeight - in.formHeight) / 2};
    case 1:
      return TwipPoint{std::round(in.mainInnerWidth - (in.formInnerWidth + 200)), (in.mainHeight - in.formHeight) / 2};
    case 2:
      if (!in.formInNormalState) return std::nullopt;
      return TwipPoint{(in.screenWidth - in.formWidth) / 2, (in.screenHeight - in.formHeight) / 2};
    default: return std::nullopt;
  }
}

// Rounds to the nearest pixel: 4300 twips give 287, which convert back to 4305.
int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }
