// The software backend of Renderer: composites pictures, fills and clips with pixman into a
// premultiplied a8r8g8b8 picture of whole pixels (its own frame, or a render texture's
// pixels). The calls are recorded and flush() replays them, with several threads band by band,
// each band of rows on its own thread; on one thread without scaled copies (a render
// texture's renderer) every call draws at once. Asked to redraw
// only what changed, it records every frame and redraws just the rectangles where this frame's
// calls differ from the last one's.
#pragma once

#include <memory>
#include <vector>

#include "engine/image/Image.h"
#include "engine/render/Backdrop.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/QuadMapping.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledCopies.h"

namespace eng {

class BandCompositor;
class BandWorkers;
class Texture;

class SoftwareRenderer final : public Renderer {
 public:
  static constexpr int kMaxThreads = 64;

  // Draws into a frame of its own of `width` x `height` pixels, transparent black at first.
  // Negative sizes are refused (logged) and give an empty 0 x 0 frame.
  SoftwareRenderer(int width, int height, int threads = 1);
  // Draws into `target`'s pixels (render textures); the renderer shares its ownership.
  explicit SoftwareRenderer(std::shared_ptr<Texture> target, int threads = 1);
  ~SoftwareRenderer() override;
  SoftwareRenderer(const SoftwareRenderer&) = delete;
  SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

  int width() const;
  int height() const;

  // Number of drawing threads, counting the caller; 1 (the default) draws as calls arrive.
  // Values outside 1..kMaxThreads are refused with an error line and change nothing.
  void setThreadCount(int threads);
  int threadCount() const { return threads_; }
  // The band threads this machine is worth: one per core up to eight, one on a single core.
  // A host turns them on with setThreadCount(SoftwareRenderer::machineThreads()).
  static int machineThreads();

  // Redraws, at each flush(), only the rectangles where the frame's calls differ from the last
  // frame's (pictures moved, faded, changed, added or removed, render textures drawn again);
  // the pixels come out the same as a full redraw. Meant for a frame that starts with clear():
  // a frame that does not is redrawn whole. The first calls that stay the same from frame to
  // frame are kept composed in a backdrop of the frame's size, copied into each changed region.
  // Off by default.
  void setRedrawChangedOnly(bool on);
  bool redrawsChangedOnly() const { return changedOnly_; }
  // The rectangles the last frame drew (the last flush() that had calls to draw): the whole
  // frame after a full redraw, none when the frame was left as it was.
  const std::vector<PixelBox>& damage() const { return damage_; }
  bool frameChanged() const override { return !damage_.empty(); }

  // Pictures drawn scaled (unturned) that stay put from one frame to the next are scaled once
  // into a copy at their size on screen and composited from it while they stay (the same
  // bytes as scaling them every frame). The copies, with spare memory kept for the next ones,
  // hold at most `pixels` pixels; 0 turns them off. At the bound, further pictures are scaled
  // every frame as before. Unless set here, a renderer of its own frame keeps four targets'
  // worth, one with setRedrawChangedOnly (the backdrop keeps the settled layers); one drawing
  // into a render texture keeps none (its passes seldom repeat).
  void setScaledCopyBudget(std::size_t pixels);
  const ScaledCopies& scaledCopies() const { return copies_; }

  // Fills the whole target with a straight-alpha colour, whatever clip is in force.
  void clear(Color4F color);

  void drawTexture(const TextureQuad& quad) override;
  void fillRect(const Rect& rect, const AffineTransform& toFrame, Color4F color) override;
  void pushClip(const Rect& framePixels) override;
  void popClip() override;
  int clipDepth() const { return static_cast<int>(clips_.size()); }

  // Draws what was recorded (band mode) and marks the target changed. Call once per frame
  // after the scene is drawn; every texture drawn since the last flush must still be alive.
  void flush();

  // Draws what follows straight into `pixels`, a picture of the target's size (rows of width
  // pixels, no padding) that the caller owns and keeps alive until the next call; nullptr goes
  // back to the target. What was recorded is drawn first where it was meant to go. A host hands
  // its own buffer over this way, so the frame is never copied; frame() and toImage() then show
  // the target as it was last drawn. With setRedrawChangedOnly(), a frame into such a buffer is
  // drawn whole when anything changed and not at all when nothing did: the buffer may not hold
  // the last frame.
  void setExternalPixels(std::uint32_t* pixels);

  // The target picture, flushed first. Premultiplied.
  const Texture& frame();
  std::shared_ptr<Texture> frameTexture();
  // Straight-alpha RGBA copy of the target, as PNG files want it (flushed first).
  Image toImage();

 private:
  void submit(const DrawCommand& command);
  static void skipCovered(std::vector<DrawCommand>& commands);
  void rebuildBands();
  // What one flush draws: `commands` inside `within` (everywhere when null); with `layers`,
  // the first that many through the backdrop (drawn into it inside `fill`, then copied).
  struct Pass {
    const std::vector<DrawCommand>* commands = nullptr;
    const std::vector<PixelBox>* within = nullptr;
    int layers = 0;
    const std::vector<PixelBox>* fill = nullptr;
    std::uint32_t* backdrop = nullptr;
  };
  void placeBands(const Pass& pass);
  void drawBand(BandCompositor& band, const Pass& pass);
  void drawRecorded(const Pass& pass);
  PixelBox clipBox() const;

  std::uint32_t* targetPixels() const;

  std::shared_ptr<Texture> target_;
  std::uint32_t* external_ = nullptr;
  int threads_ = 1;
  std::vector<DrawCommand> recorded_;
  bool changedOnly_ = false;
  bool drewAtOnce_ = false;  // one thread, full redraws: something was drawn since the last flush
  FrameDamage changes_;
  Backdrop backdrop_;
  ScaledCopies copies_;
  bool ownFrame_ = false;          // drawing into a frame of its own, not a render texture's
  bool copyBudgetChosen_ = false;  // set by setScaledCopyBudget: kept whatever the mode
  std::size_t defaultCopyBudget() const;
  std::vector<PixelBox> damage_;
  std::vector<PixelBox> clips_;
  std::vector<std::unique_ptr<BandCompositor>> bands_;
  std::unique_ptr<BandWorkers> workers_;
  DrawWarnings warned_;
};

}  // namespace eng
