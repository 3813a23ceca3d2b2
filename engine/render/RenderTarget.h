// Where a render texture's drawing goes: a renderer bound to the texture's pixels. The software
// backend draws straight into them; a GPU backend draws into its own copy and reads it back when
// the pass ends. Which one a new render texture gets is a process-wide choice, made by whoever
// sets up the screen's renderer (software unless a backend installs its factory).
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture;

class RenderTarget {
 public:
  using Factory = std::function<std::unique_ptr<RenderTarget>(std::shared_ptr<Texture> pixels)>;

  virtual ~RenderTarget() = default;

  virtual Renderer& renderer() = 0;
  // Fills the whole picture with a straight-alpha colour, whatever clip is in force.
  virtual void clear(Color4F color) = 0;
  // Everything drawn so far is in the texture's pixels, and its version has changed.
  virtual void finish() = 0;

  // A target for `pixels` from the installed factory (the software one when none is, or when
  // the factory gives nothing).
  static std::unique_ptr<RenderTarget> create(std::shared_ptr<Texture> pixels);
  static std::unique_ptr<RenderTarget> createSoftware(std::shared_ptr<Texture> pixels);
  // An empty factory puts the software one back. Render textures made before keep theirs.
  static void setFactory(Factory factory);
};

}  // namespace eng
