#include "hosts/player/ShownPictures.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/QuadMapping.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Texture.h"
#include "engine/ui/ScrollView.h"
#include "hosts/player/ScreenReading.h"

namespace player {
namespace {

eng::Rect Union(const eng::Rect& a, const eng::Rect& b) {
  const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Keeps the quads one node draws instead of drawing them, each as its box on the screen.
class QuadRecorder : public eng::Renderer {
 public:
  struct Quad {
    const eng::Texture* texture;
    eng::Rect unclipped;
    eng::Rect visible;  // around its pixels that are not fully transparent; empty when none are
  };
  std::vector<Quad> quads;

  void drawTexture(const eng::TextureQuad& quad) override {
    if (quad.texture == nullptr || quad.source.isEmpty()) return;
    quads.push_back({quad.texture,
                     quad.toFrame.applyToRect({0, 0, quad.source.size.width, quad.source.size.height}),
                     VisibleBox(quad)});
  }

  // The box on the screen of the part of the picture that shows: a picture's transparent margin
  // off the screen cuts nothing a child sees.
  static eng::Rect VisibleBox(const eng::TextureQuad& quad) {
    eng::QuadMapping map;
    if (!eng::mapQuad(quad, map)) return {};
    const eng::VisibleHull& hull =
        quad.texture->visibleHull(map.subX0, map.subY0, map.subX1 - map.subX0, map.subY1 - map.subY0);
    if (hull.empty) return {};
    // Directions 0 and 4 of the hull are +u and +v: its bounding box in the sub-image.
    const double u0 = hull.low[0], u1 = hull.high[0], v0 = hull.low[4], v1 = hull.high[4];
    const double* m = map.toFrame;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const double u : {u0, u1}) {
      for (const double v : {v0, v1}) {
        const double x = m[0] * u + m[1] * v + m[2], y = m[3] * u + m[4] * v + m[5];
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
            static_cast<float>(y1 - y0)};
  }
  void fillRect(const eng::Rect&, const eng::AffineTransform&, eng::Color4F) override {}
  void pushClip(const eng::Rect&) override {}
  void popClip() override {}
};

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Goes through the tree as the engine draws it (Node::visit, and a scroll view's clip to its
// window), asking each node to draw itself into a recorder.
struct Walk {
  std::vector<ShownPicture>& out;

  void visit(eng::Node& node, const eng::AffineTransform& parentToScreen, float parentOpacity,
             const eng::Rect& clip) {
    if (!node.isVisible()) return;
    const eng::AffineTransform toScreen = parentToScreen.after(node.getNodeToParentTransform());
    const float displayed = parentOpacity * static_cast<float>(node.getOpacity()) / 255.0f;
    eng::Rect inner = clip;
    if (const auto* scroll = dynamic_cast<const eng::ScrollView*>(&node)) {
      const eng::Size view = scroll->getViewSize();
      inner = Intersection(clip, toScreen.applyToRect({0, 0, view.width, view.height}));
    }
    const float passedDown = node.isCascadeOpacityEnabled() ? displayed : 1.0f;
    const auto& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
      visit(*children[i], toScreen, passedDown, inner);
    self(node, toScreen, displayed, inner);
    for (; i < children.size(); ++i) visit(*children[i], toScreen, passedDown, inner);
  }

  void self(eng::Node& node, const eng::AffineTransform& toScreen, float displayed, const eng::Rect& clip) {
    QuadRecorder recorder;
    // A node's draw describes what it shows: drawn into a recorder, the next frame is the same.
    node.draw(recorder, toScreen, displayed);
    if (recorder.quads.empty()) return;
    if (dynamic_cast<const eng::ParticleSystem*>(&node) != nullptr) {
      // One entry for the whole effect: its particles come and go every frame.
      ShownPicture p = picture(recorder.quads.front(), clip);
      p.name = FileName(p.name);
      p.particles = static_cast<int>(recorder.quads.size());
      bool any = !p.box.isEmpty();
      for (std::size_t k = 1; k < recorder.quads.size(); ++k) {
        const ShownPicture q = picture(recorder.quads[k], clip);
        p.unclipped = Union(p.unclipped, q.unclipped);
        if (!q.visible.isEmpty()) p.visible = p.visible.isEmpty() ? q.visible : Union(p.visible, q.visible);
        if (q.box.isEmpty()) continue;
        p.box = any ? Union(p.box, q.box) : q.box;
        any = true;
      }
      if (any) out.push_back(std::move(p));
      return;
    }
    for (const QuadRecorder::Quad& quad : recorder.quads) {
      ShownPicture p = picture(quad, clip);
      if (!p.box.isEmpty()) out.push_back(std::move(p));
    }
  }

  static ShownPicture picture(const QuadRecorder::Quad& quad, const eng::Rect& clip) {
    ShownPicture p;
    p.name = quad.texture->name();
    p.unclipped = quad.unclipped;
    p.visible = quad.visible;
    p.box = Intersection(quad.unclipped, clip);
    p.textureWidth = quad.texture->width();
    p.textureHeight = quad.texture->height();
    return p;
  }
};

// Hundredths of a pixel; a box just left of the edge is at 0, not -0.
Json Pixels(float v) { return Json::num(std::round(static_cast<double>(v) * 100.0) / 100.0 + 0.0); }

Json RectJson(const eng::Rect& r) {
  return Json::list({Pixels(r.origin.x), Pixels(r.origin.y), Pixels(r.size.width), Pixels(r.size.height)});
}

}  // namespace

std::vector<ShownPicture> ReadShownPictures(eng::Node& root, const eng::AffineTransform& designToScreen,
                                            eng::Size screen) {
  std::vector<ShownPicture> out;
  Walk{out}.visit(root, designToScreen, 1.0f, {0, 0, screen.width, screen.height});
  return out;
}

std::vector<ShownPicture> ReadShownPictures() {
  const eng::Director& director = eng::Director::getInstance();
  eng::Scene* scene = director.getRunningScene();
  const eng::GLView* view = director.getOpenGLView();
  if (scene == nullptr || view == nullptr) return {};
  return ReadShownPictures(*scene, view->getDesignToFrameTransform(), view->getFrameSize());
}

Json ShownPicturesJson(const std::vector<ShownPicture>& pictures) {
  std::vector<Json> items;
  items.reserve(pictures.size());
  for (const ShownPicture& p : pictures) {
    std::vector<Field> fields = {
        {"name", Json::str(p.name)},
        {"box", RectJson(p.box)},
        {"unclipped", RectJson(p.unclipped)},
        {"visible", RectJson(p.visible)},
        {"texture", Json::list({Json::integer(p.textureWidth), Json::integer(p.textureHeight)})}};
    if (p.particles > 0) fields.push_back({"particles", Json::integer(p.particles)});
    items.push_back(Json::object(fields));
  }
  return Json::list(items);
}

}  // namespace player
