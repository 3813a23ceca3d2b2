/*
 * Makes the GL objects that quad drawing needs on the current context, and makes them again when
 * that context is replaced. create() and contextLost() both go through build(), which fills the
 * index buffer once for good. Each drawQuads() call then uploads only vertices and reuses those
 * indices, under whatever blend setBlend() last left in the GL state. The destructor deletes GL
 * names, so their context must be current when the last owner lets go.
 */
#include "engine/render/gles/GlesDevice.h"

#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/render/gles/GlesRenderTarget.h"

namespace eng::gles {

std::shared_ptr<GlesDevice> GlesDevice::create(std::string* error) {
  std::shared_ptr<GlesDevice> device(new GlesDevice());
  // A failed build drops the device here, and its destructor frees what was already made; names
  // still 0 are skipped.
  if (!device->build(error)) return nullptr;
  return device;
}

GlesDevice::~GlesDevice() {
  textures_.clear(true);
  program_.release();
  if (white_) glDeleteTextures(1, &white_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

bool GlesDevice::build(std::string* error) {
  if (glGetString(GL_VERSION) == nullptr) {
    if (error) *error = "no current GL context";
    return false;
  }
  if (!program_.build(error)) return false;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const std::uint32_t white = 0xffffffffu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  std::vector<GLushort> indices;
  indices.reserve(kMaxQuads * 6);
  // Two triangles per quad sharing the diagonal 0-2: quad 1 starts at vertex 4 and gives 4, 5, 6,
  // 4, 6, 7. The last quad ends at 16383 * 4 + 3 = 65535, the largest GLushort, so kMaxQuads
  // cannot grow with this index type.
  for (int q = 0; q < kMaxQuads; ++q) {
    const auto v = static_cast<GLushort>(q * 4);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(v + k));
  }
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &vertexBuffer_);
  if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

void GlesDevice::useForRenderTextures() {
  // The factory outlives this call, so it holds the device weakly; a shared pointer would keep the
  // device alive for as long as the factory is set.
  std::weak_ptr<GlesDevice> weak = weak_from_this();
  RenderTarget::setFactory([weak](std::shared_ptr<Texture> pixels) -> std::unique_ptr<RenderTarget> {
    if (auto device = weak.lock()) return std::make_unique<GlesRenderTarget>(device, std::move(pixels));
    return nullptr;
  });
}

bool GlesDevice::contextLost(std::string* error) {
  // The names died with the old context. Deleting them now could hit new objects that were given
  // the same numbers, so they are only zeroed before build().
  textures_.clear(false);
  program_ = GlesProgram{};
  white_ = vertexBuffer_ = indexBuffer_ = 0;
  ++generation_;
  return build(error);
}

void GlesDevice::bindWhite() const { glBindTexture(GL_TEXTURE_2D, white_); }

void GlesDevice::drawQuads(const Vertex* vertices, int quads) {
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // New storage on every call, so earlier draws still waiting keep their own vertices. `quads`
  // must not exceed kMaxQuads, as the index buffer ends there.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex) * 4 * static_cast<std::size_t>(quads)),
               vertices, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  program_.use();
  ++counts().drawCalls;
  glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
}

void GlesDevice::setBlend(CompositeOp op) {
  glEnable(GL_BLEND);
  switch (op) {
    case CompositeOp::Add:
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    case CompositeOp::OutReverse:
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case CompositeOp::Src:
      // Src replaces the pixels; the glEnable above turns blending on again for the next operator.
      glDisable(GL_BLEND);
      break;
    case CompositeOp::Multiply:
      // pixman's multiply keeps the union of the alphas.
      glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case CompositeOp::Over:
    case CompositeOp::Skip:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

}  // namespace eng::gles
