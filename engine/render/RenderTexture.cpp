/*
 * Sets up a texture and a render target over the same pixels, then sends scene-graph visits
 * through that target's renderer. The constructor fixes the pixel size and the default mapping
 * from design units to pixels; each draw combines that mapping with the node's place in the world
 * or takes an explicit one. Drawing is accepted only between begin and end, tracked by one flag
 * rather than a nesting count. Finishing the target is what brings the drawing into the texture,
 * so both ending a pass and reading the picture out do it.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/QuadMapping.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Texture.h"

namespace eng {

namespace {
constexpr const char* kTag = "render";

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
  return std::make_shared<RenderTexture>(width, height);
}

RenderTexture::RenderTexture(int width, int height) {
  const float scale = Director::getInstance().getContentScaleFactor();
  const long long pixelsWide = std::llround(static_cast<double>(width) * scale);
  const long long pixelsHigh = std::llround(static_cast<double>(height) * scale);
  // The limits are tested on the 64-bit sizes, before they are narrowed to int below.
  if (width < 0 || height < 0 || !fitsImageLimits(pixelsWide, pixelsHigh)) {
    Log::printf(LogLevel::Error, kTag,
                "RenderTexture: %d x %d design units at %g pixels each is negative or over the %d px / "
                "%zu MiB limit; making it empty",
                width, height, static_cast<double>(scale), kMaxImageSide, kMaxImageBytes >> 20);
    width = height = 0;
  }
  width_ = width;
  height_ = height;
  // A refused size was zeroed above, so its computed pixels are dropped here; 100 x 50 units at
  // scale 2 give 200 x 100 pixels.
  const int w = width_ ? static_cast<int>(pixelsWide) : 0, h = height_ ? static_cast<int>(pixelsHigh) : 0;
  texture_ = std::make_shared<Texture>(w, h, "<render texture>");
  texture_->setContentScale(scale);
  target_ = RenderTarget::create(texture_);
  // Design space (y up, origin bottom-left) onto the pixels (y down), `scale` pixels a unit.
  worldToPixels_ = {scale, 0.0f, 0.0f, -scale, 0.0f, static_cast<float>(h)};
}

// Defined here, where RenderTarget is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
RenderTexture::~RenderTexture() = default;

int RenderTexture::pixelWidth() const { return texture_->width(); }
int RenderTexture::pixelHeight() const { return texture_->height(); }
float RenderTexture::contentScale() const { return texture_->contentScale(); }

void RenderTexture::setWorldToPixels(const AffineTransform& worldToPixels) {
  if (!isFinite(worldToPixels)) {
    Log::error(kTag, "RenderTexture::setWorldToPixels: the transform is not a number; unchanged");
    return;
  }
  worldToPixels_ = worldToPixels;
}

void RenderTexture::begin() {
  if (drawing_) Log::error(kTag, "RenderTexture::begin: already drawing; carrying on with the same pass");
  drawing_ = true;
}

void RenderTexture::beginWithClear(Color4F clear) {
  begin();
  // If a pass was already open, this also wipes what it has drawn so far.
  target_->clear(clear);
}

bool RenderTexture::checkDrawing(const char* operation) const {
  if (drawing_) return true;
  Log::printf(LogLevel::Error, kTag, "RenderTexture::%s: call begin() first; nothing drawn", operation);
  return false;
}

void RenderTexture::draw(Node& node) {
  AffineTransform parentToPixels = worldToPixels_;
  float parentOpacity = 1.0f;
  if (Node* parent = node.getParent()) {
    parentToPixels = worldToPixels_.after(parent->getNodeToWorldTransform());
    // Opacity goes from 0..255 to a factor: 51 becomes 0.2. A parent that does not cascade leaves
    // it at 1.
    if (parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity() / 255.0f;
  }
  if (!checkDrawing("draw")) return;
  node.visit(target_->renderer(), parentToPixels, parentOpacity);
}

void RenderTexture::draw(Node& node, const AffineTransform& parentToPixels) {
  if (!checkDrawing("draw")) return;
  if (!isFinite(parentToPixels)) {
    Log::error(kTag, "RenderTexture::draw: the transform is not a number; nothing drawn");
    return;
  }
  // Unlike the other overload, the parent's opacity is not applied here.
  node.visit(target_->renderer(), parentToPixels, 1.0f);
}

void RenderTexture::drawRunningScene() {
  if (!checkDrawing("drawRunningScene")) return;
  if (Scene* scene = Director::getInstance().getRunningScene())
    scene->visit(target_->renderer(), worldToPixels_, 1.0f);
}

void RenderTexture::end() {
  if (!drawing_) {
    Log::error(kTag, "RenderTexture::end: not drawing; ignored");
    return;
  }
  target_->finish();
  drawing_ = false;
}

Image RenderTexture::toImage() const {
  // Leaves the drawing flag alone, so a pass in progress can go on afterwards.
  target_->finish();
  return texture_->toImage();
}

bool RenderTexture::saveToFile(const std::string& name) {
  const std::string path = FileUtils::getInstance().writablePathFor(name);  // logs a refused name
  if (path.empty()) return false;
  std::string error;
  if (!writePngFile(path, toImage(), &error)) {
    Log::printf(LogLevel::Error, kTag, "RenderTexture::saveToFile: %s", error.c_str());
    return false;
  }
  return true;
}

std::shared_ptr<RenderTexture> RenderTexture::captureRunningScene(int width, int height) {
  // Never null: a refused size still yields an object, with a 0 x 0 picture.
  auto capture = create(width, height);
  capture->beginWithClear({0.0f, 0.0f, 0.0f, 0.0f});
  capture->drawRunningScene();
  capture->end();
  return capture;
}

}  // namespace eng
