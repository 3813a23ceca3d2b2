// The game's process-wide state: the screen-adaptation globals set once at launch, the sound
// switches, the shared game-state globals the stations hand the child's choices down with, and
// the layout helpers every scene places, scales and hit-tests its sprites through.
// Positions are in design units: the game is authored in a 1136 x 640 landscape space, y up.
// Everything here is used on the engine's main thread only; nothing is locked or atomic.
#pragma once

#include "engine/base/Geometry.h"

// The authored design space, the source of both 1136 and 640.
inline constexpr eng::Size kDesignSize{1136.0f, 640.0f};

// --- Screen adaptation (written by the launch sequence, read-only afterwards) -----------------

extern eng::Size screenSize;            // design space in the current orientation; (0, 0) before launch
extern eng::Size CurscreenSize;         // screen in pixels as reported at launch; (0, 0) before launch
extern eng::Size deviceResolutionSize;  // copy of CurscreenSize; (1136, 640) before launch
extern float designResolutionScale;     // 1136 / 640 once launched; 0 before
extern float deviceResolutionScale;     // screen width / height in pixels once launched; 0 before
extern eng::Size ViewResolutionSize;    // visible scene area in design units; (1136, 640) before launch
extern float GameLayerPositionX;        // half the extra visible width on a wide screen
extern float GameLayerPositionY;        // half the extra visible height on a narrow or portrait screen
extern float LongdeviceScaleXDiff;      // 35 when the visible width exceeds 1136 + 35, else 0
extern float LongdeviceScaleYDiff;      // 33 (landscape) or 35 (portrait) past 640 + 35, else 0
extern bool isiPhoneX;                  // wide-screen class: scenes shrink some sprites

// --- Sound switches ---------------------------------------------------------------------------

extern bool isMusicOn;  // default true; the single sound button toggles music and effects together
extern bool isSoundOn;  // default true

// --- Shared game state (process lifetime, never stored) -----------------------------------------

extern int WhichLevel;            // 1; the running station's number, 0 sends the loading screen home
extern int WhichLevelTap;         // 1; the dish page shown in the level select, 1..6
extern int MachineInt;            // 3; the chosen pasta dish, 1..6
extern int IceCreamInt;           // 1; juice or ice-cream flavour
extern int StrowInt;              // 8; chosen straw
extern int FruteInt;              // 8; chosen fruit
extern bool isIceCream;           // false; the drink is an ice cream (cup) rather than a juice (glass)
extern int vagChoose;             // 0; chosen vegetable topping
extern int MasalaChoose;          // 0; chosen sauce bottle
extern bool isPlayAreaPopupOpen;  // false; a station popup is open, the panel ignores touches
extern bool isFirstTime;          // false; the background music has been started in this process
extern bool Reward_Success;       // false; a rewarded ad granted its reward, not yet consumed

// Puts every global above back to its process-start value. Tests call it between cases; the
// game itself never does (a new process starts from the defaults).
void resetGameGlobalsForTest();

// --- Screen adaptation ----------------------------------------------------------------------------

// How the engine's design resolution must be fitted to the screen.
enum class DesignFit { FixedWidth, FixedHeight };

// Steps 1-3 and 6 of the launch: sets every screen-adaptation global from the screen's size in
// pixels and returns the fit the engine's design resolution (1136 x 640) gets. Pure arithmetic
// on the globals; the delegate applies the result to the director.
DesignFit AdaptScreenToPixels(eng::Size screenPixels);

// --- Layout helpers (pure functions of the screen-adaptation globals) ---------------------------

// A design point mapped onto the visible area, each axis stretched separately:
// ((W / w) * x, (H / h) * y) with (w, h) = screenSize and (W, H) = ViewResolutionSize.
// Also used for widths and heights given in design units.
eng::Vec2 DesignPoint(float x, float y);

// The per-axis fit factors: the design space along each screen axis over the design extent of
// that axis in the current orientation (exactly 1.0 once launched, 0 before). Content that is
// squashed or stretched one axis at a time scales by these.
float FitScaleX();
float FitScaleY();

// The uniform scale given to nearly every sprite, the mean of the two axis factors; exactly 1.0
// once launched, in both orientations.
float FitScale();

// The scale of content authored for a 1024 x 768 layout (particles, panel buttons and popups);
// 0.9713542 on every landscape screen.
float ParticleScale();

// The touch probe: a square whose lower-left corner is the touch point (design units of the
// visible area) and whose sides are 5 design units, scaled per axis like DesignPoint.
eng::Rect TouchProbe(eng::Vec2 touch);

// The same probe scaled by FitScaleX() and FitScaleY() instead (exactly 5 x 5 once launched).
eng::Rect TouchProbeFit(eng::Vec2 touch);

// A screen-class factor applied on top of FitScale: the product is taken in double precision and
// rounded back to float, which is how the wide-screen shrink factors (0.71, 0.75, ...) are applied.
inline float FitScaleTimes(double factor) {
  return static_cast<float>(static_cast<double>(FitScale()) * factor);
}
