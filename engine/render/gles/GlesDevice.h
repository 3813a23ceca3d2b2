// What every GLES renderer on one GL context shares: the shader program, the GPU copies of the
// pictures, a white picture for colour fills, the vertex and index buffers. Made on the current
// context; every renderer made from it must draw on that context (or on its successor, after
// contextLost()). One per context: a host makes it when its surface is first created.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawCommand.h"
#include "engine/render/gles/GlesFrameFigures.h"
#include "engine/render/gles/GlesProgram.h"
#include "engine/render/gles/GlesTextures.h"

namespace eng::gles {

class GlesDevice : public std::enable_shared_from_this<GlesDevice> {
 public:
  // Quads one draw call takes at most (16-bit indices).
  static constexpr int kMaxQuads = 16384;

  // Null with the reason in `error` when the current context cannot run the shader (or there
  // is no current context).
  static std::shared_ptr<GlesDevice> create(std::string* error);
  ~GlesDevice();
  GlesDevice(const GlesDevice&) = delete;
  GlesDevice& operator=(const GlesDevice&) = delete;

  // Render textures made from now on draw through framebuffer objects on this device (their
  // pixels are read back at the end of every pass). Render textures made before keep drawing
  // in software; when the device is gone new ones do again.
  void useForRenderTextures();

  // The host's context was lost and a new one is current (a phone's GL surface view does that
  // after the app comes back): the old names are forgotten, not freed, and everything is made
  // again. Render textures keep their pictures, since their pixels were read back.
  bool contextLost(std::string* error);
  // Changes at every contextLost(): renderers holding framebuffers make them again.
  std::uint64_t generation() const { return generation_; }

  GlesTextures& textures() { return textures_; }
  // Counts a frame for the copies' clean-up and the figures; the screen's owner calls it once
  // per frame.
  void endFrame() {
    textures_.endFrame();
    figures_.endFrame();
  }
  // Draw calls and uploads of the frame being drawn, and of the last one ended.
  FrameCounts& counts() { return figures_.current(); }
  const FrameCounts& lastFrame() const { return figures_.lastFrame(); }

  // Binds the white 1 x 1 picture fills sample.
  void bindWhite() const;
  // Draws `quads` quads of four vertices each, with the program's uniforms and the blend,
  // framebuffer, viewport and scissor already set by the caller.
  void drawQuads(const Vertex* vertices, int quads);
  const GlesProgram& program() const { return program_; }
  // Blending for one composite operator (Skip never reaches the GPU).
  static void setBlend(CompositeOp op);

 private:
  GlesDevice() = default;
  bool build(std::string* error);

  GlesProgram program_;
  FrameFigures figures_;
  GlesTextures textures_{figures_};
  GLuint white_ = 0;
  GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace eng::gles
