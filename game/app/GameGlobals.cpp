/*
 * Turns the launch screen's pixel size into the globals that describe the visible design area, and
 * derives positions, scales and touch rectangles from them. AdaptScreenToPixels must run before
 * the layout helpers: DesignPoint divides by screenSize, which starts at zero, and the fit factors
 * are 0 until then. Both helpers and scenes read the same mutable globals, so a changed value
 * shifts layout and hit-testing together.
 */
#include "game/app/GameGlobals.h"

eng::Size screenSize{0.0f, 0.0f};
eng::Size CurscreenSize{0.0f, 0.0f};
eng::Size deviceResolutionSize{1136.0f, 640.0f};
float designResolutionScale = 0.0f;
float deviceResolutionScale = 0.0f;
eng::Size ViewResolutionSize{1136.0f, 640.0f};
float GameLayerPositionX = 0.0f;
float GameLayerPositionY = 0.0f;
float LongdeviceScaleXDiff = 0.0f;
float LongdeviceScaleYDiff = 0.0f;
bool isiPhoneX = false;

bool isMusicOn = true;
bool isSoundOn = true;

int WhichLevel = 1;
int WhichLevelTap = 1;
int MachineInt = 3;
int IceCreamInt = 1;
int StrowInt = 8;
int FruteInt = 8;
bool isIceCream = false;
int vagChoose = 0;
int MasalaChoose = 0;
bool isPlayAreaPopupOpen = false;
bool isFirstTime = false;
bool Reward_Success = false;

// Repeats the initialisers above by hand, so a new global or a changed default has to be entered
// in both places.
void resetGameGlobalsForTest() {
  screenSize = {0.0f, 0.0f};
  CurscreenSize = {0.0f, 0.0f};
  deviceResolutionSize = {1136.0f, 640.0f};
  designResolutionScale = 0.0f;
  deviceResolutionScale = 0.0f;
  ViewResolutionSize = {1136.0f, 640.0f};
  GameLayerPositionX = 0.0f;
  GameLayerPositionY = 0.0f;
  LongdeviceScaleXDiff = 0.0f;
  LongdeviceScaleYDiff = 0.0f;
  isiPhoneX = false;
  isMusicOn = true;
  isSoundOn = true;
  WhichLevel = 1;
  WhichLevelTap = 1;
  MachineInt = 3;
  IceCreamInt = 1;
  StrowInt = 8;
  FruteInt = 8;
  isIceCream = false;
  vagChoose = 0;
  MasalaChoose = 0;
  isPlayAreaPopupOpen = false;
  isFirstTime = false;
  Reward_Success = false;
}

// Both sides must be non-zero, since each can become a divisor. A branch assigns only the offsets
// and flags it needs and relies on the start values for the rest.
DesignFit AdaptScreenToPixels(eng::Size screenPixels) {
  const float w = screenPixels.width;
  const float h = screenPixels.height;
  CurscreenSize = screenPixels;
  deviceResolutionSize = CurscreenSize;

  designResolutionScale = kDesignSize.width / kDesignSize.height;
  deviceResolutionScale = w / h;

  // Only one component follows the screen; the other keeps its design value until the
  // orientation branch below settles it.
  const bool notWiderThanDesign = designResolutionScale >= deviceResolutionScale;
  // On 1024 x 768 the ratio 1.333 is below 1.775, so the visible height becomes 1136 / 1024 * 768
  // = 852.
  if (notWiderThanDesign) {
    ViewResolutionSize.height = (kDesignSize.width / w) * h;
  } else {
    ViewResolutionSize.width = w * (kDesignSize.height / h);
  }

  // Portrait always took the height formula above, and its visible height exceeds 1136, so the 675
  // threshold below is passed.
  if (w < h) {
    screenSize = {kDesignSize.height, kDesignSize.width};
    isiPhoneX = true;
    GameLayerPositionY = (ViewResolutionSize.height - kDesignSize.height) * 0.5f;
    ViewResolutionSize.width = kDesignSize.width;
    if (ViewResolutionSize.height > kDesignSize.height + 35.0f) LongdeviceScaleYDiff = 35.0f;
    return DesignFit::FixedWidth;
  }

  screenSize = kDesignSize;
  if (notWiderThanDesign) {
    GameLayerPositionY = (ViewResolutionSize.height - kDesignSize.height) * 0.5f;
    // Holds only when the visible height is exactly 640, as on 1136 x 640; a taller landscape
    // screen such as 1024 x 768 leaves the flag false.
    if (ViewResolutionSize.height / kDesignSize.height == 1.0f) isiPhoneX = true;
    if (ViewResolutionSize.height > kDesignSize.height + 35.0f) LongdeviceScaleYDiff = 33.0f;
    ViewResolutionSize.width = kDesignSize.width;
    return DesignFit::FixedWidth;
  }
  // Wider than 1.775: 2400 x 1080 gives a visible width of 1422.2, an X offset of 143.1 and a
  // width difference of 35.
  isiPhoneX = true;
  GameLayerPositionX = (ViewResolutionSize.width - kDesignSize.width) * 0.5f;
  ViewResolutionSize.height = kDesignSize.height;
  if (ViewResolutionSize.width > kDesignSize.width + 35.0f) LongdeviceScaleXDiff = 35.0f;
  return DesignFit::FixedHeight;
}

// With 852 visible units of height, y = 320 maps to 426, still the middle.
eng::Vec2 DesignPoint(float x, float y) {
  const float sx = ViewResolutionSize.width / screenSize.width;
  const float sy = ViewResolutionSize.height / screenSize.height;
  return {sx * x, sy * y};
}

namespace {
// The design extent along each screen axis in the current orientation.
float designAlongWidth() { return screenSize.width < screenSize.height ? 640.0f : 1136.0f; }
// Equal sides count as landscape, which includes the zero size before launch.
float designAlongHeight() { return screenSize.width < screenSize.height ? 1136.0f : 640.0f; }
}  // namespace

float FitScaleX() { return screenSize.width / designAlongWidth(); }
float FitScaleY() { return screenSize.height / designAlongHeight(); }

float FitScale() { return (FitScaleX() + FitScaleY()) * 0.5f; }

// Landscape gives (1136 / 1024 + 640 / 768) / 2 = 0.9713542; portrait swaps both pairs and reaches
// the same mean.
float ParticleScale() {
  const float W = ViewResolutionSize.width;
  const float H = ViewResolutionSize.height;
  return (designAlongWidth() / (W < H ? 768.0f : 1024.0f) +
          designAlongHeight() / (W > H ? 768.0f : 1024.0f)) *
         0.5f;
}

// On 1024 x 768 the probe measures 5 x 6.65625.
eng::Rect TouchProbe(eng::Vec2 touch) {
  const eng::Vec2 side = DesignPoint(5.0f, 5.0f);
  return {touch, {side.x, side.y}};
}

eng::Rect TouchProbeFit(eng::Vec2 touch) { return {touch, {FitScaleX() * 5.0f, FitScaleY() * 5.0f}}; }
