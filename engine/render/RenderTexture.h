// An off-screen picture the scene graph can draw into: begin (optionally clearing), draw nodes
// or the whole running scene, end. Its texture can be shown by a sprite like any picture and
// saved as a PNG with alpha into the writable folder. Not a node itself: the owner puts a
// sprite of getTexture() wherever the picture should appear.
//
// Units: the render texture is width x height design units; its pixels are that times the
// director's content scale when it is made (pixels per design unit; 2 on a screen that draws the
// design more than slightly enlarged), so what it captures is as sharp as the screen shows it,
// and a sprite showing it stands as large as the design units say. By default design (0, 0) is
// the texture's bottom-left corner, so a texture of the visible size captures what the screen
// shows. setWorldToPixels changes that mapping (for example the director's design-to-frame
// transform for a capture at screen resolution).
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/image/Image.h"

namespace eng {

class Node;
class RenderTarget;
class Texture;

class RenderTexture {
 public:
  // Sides in whole design units; a negative size, or one whose pixels would pass the pictures'
  // limits (kMaxImageSide, kMaxImageBytes), is refused with an error line and gives a 0 x 0
  // render texture (every operation on it then does nothing and saving fails).
  static std::shared_ptr<RenderTexture> create(int width, int height);
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  // Design units.
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels, and pixels per design unit.
  int pixelWidth() const;
  int pixelHeight() const;
  float contentScale() const;
  // Shared with the sprites that show it; its version changes at every end().
  const std::shared_ptr<Texture>& getTexture() const { return texture_; }

  const AffineTransform& getWorldToPixels() const { return worldToPixels_; }
  void setWorldToPixels(const AffineTransform& worldToPixels);

  // Starts drawing, keeping what the picture holds.
  void begin();
  // Starts drawing on a picture filled with `clear` (straight alpha, 0..1).
  void beginWithClear(Color4F clear);
  // Draws `node` and its subtree as it stands in the world (its parents' transforms and
  // cascaded opacity apply, its own visibility too). Only between begin and end.
  void draw(Node& node);
  // Draws `node` with an explicit transform from its parent's space to texture pixels.
  void draw(Node& node, const AffineTransform& parentToPixels);
  // Draws the director's running scene, if any.
  void drawRunningScene();
  // Finishes drawing; sprites showing the texture see the new picture from now on.
  void end();
  bool isDrawing() const { return drawing_; }

  // Straight-alpha copy of the picture, in its pixels.
  Image toImage() const;
  // Writes the picture as a PNG with alpha to `name` inside the writable folder, atomically
  // (the file holds the old picture or the whole new one). `name` is a plain relative name;
  // one that would leave the folder is refused. Returns false after one error line naming the
  // file. Saving while drawing saves what was drawn so far.
  bool saveToFile(const std::string& name);

  // The running scene as it is now, drawn into a new render texture of `width` x `height`
  // design units cleared to transparent black: what the share button and the camera capture.
  static std::shared_ptr<RenderTexture> captureRunningScene(int width, int height);

 private:
  bool checkDrawing(const char* operation) const;

  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<Texture> texture_;
  std::unique_ptr<RenderTarget> target_;
  AffineTransform worldToPixels_;
  bool drawing_ = false;
};

}  // namespace eng
