#pragma once
// Where PlaceForm puts a window, in twips:
//   0  child window at the left: left 100, vertically centred on the main window;
//   1  child window at the right: left = main inner width - (form inner width + 200);
//   2  dialog centred on the screen, only when it is in the normal window state;
//   other modes: not moved.
#include <optional>

struct PlacementInput {
  int mode = 0;
  double formWidth = 0, formHeight = 0;  // outer size
  double formInnerWidth = 0;
  double mainHeight = 0, mainInnerWidth = 0;
  double screenWidth = 0, screenHeight = 0;
  bool formInNormalState = true;
};

struct TwipPoint {
  double left = 0, top = 0;
  bool operator==(const TwipPoint&) const = default;
};

std::optional<TwipPoint> PlaceFormPosition(const PlacementInput& in);

// Twips and pixels at 15 twips to a pixel.
inline constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
