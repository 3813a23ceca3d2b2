// One full frame of a fixed heavy scene, drawn four ways at two screen sizes:
//   frame/WxH/engine            through the scene graph and the software renderer, one thread,
//                               every picture resampled as if all of them moved every frame
//   frame/WxH/engine/still      the same with the still pictures drawn from their scaled copies
//                               (here every unturned one: the scene does not move)
//   frame/WxH/engine/threads:8  the same as engine with the frame split into bands on eight threads
//   frame/WxH/pixman            the same quads with bare pixman calls (the floor pixman sets)
//   frame/WxH/sdl               SDL2's software renderer with SDL_RenderGeometry
//   memcpy/WxH                  copying one frame's pixels
// The scene, from a fixed seed: 40 sprites whose sides are drawn from 100 to 600 design units,
// every third turned, every fourth at opacity 160, over them 600 additive particles of 24 units
// with their own colours. It is authored in the 1136 x 640 design space, fitted to the screen
// by height (as the game's scenes are), and spread over the whole visible width.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/HeavyScene.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/texture/Texture.h"

namespace {

using eng::AffineTransform;
using eng::Color3B;
using eng::Rect;
using eng::Texture;
using eng::TextureQuad;
using eng::Vec2;

constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;
constexpr int kSprites = 40;
constexpr int kParticles = 600;
constexpr float kParticleSide = 24.0f;
constexpr int kPictureSide = 256;
constexpr int kDotSide = 32;

// Positions are fractions, not pixels, so one list of sprites serves both screen sizes.
struct SpriteSpec {
  int picture = 0;
  Vec2 where;                   // fractions of the visible width and height
  float width = 0, height = 0;  // design units
  float rotation = 0;           // degrees, clockwise on screen
  std::uint8_t opacity = 255;
};

// Size and angle are missing because particles share kParticleSide and are not turned.
struct ParticleSpec {
  Vec2 where;
  Color3B color;
  std::uint8_t opacity = 255;
};

// A soft-edged blob with a gradient, transparent corners: what a sprite picture looks like.
std::shared_ptr<Texture> makePicture(int side, std::uint32_t seed) {
  auto t = std::make_shared<Texture>(side, side, "picture");
  std::mt19937 rng(seed);
  // Each base channel lies in 55 to 254, so no picture comes out black and the same seed gives the
  // same colours.
  const float r0 = static_cast<float>(rng() % 200 + 55), g0 = static_cast<float>(rng() % 200 + 55),
              b0 = static_cast<float>(rng() % 200 + 55);
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Distance from the centre in half-sides: 0 in the middle, 1 where the circle touches the
      // edges, about 1.41 in the corners.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      // Opaque up to d = 0.875, then down to nothing at d = 1: at d = 0.9375 the alpha is 0.5. The
      // corners go negative and are clamped to 0.
      const float a = std::clamp((1.0f - d) * 8.0f, 0.0f, 1.0f);
      const float shade = 0.6f + 0.4f * static_cast<float>(y) / static_cast<float>(side);
      // Colour is multiplied by the alpha here, as pixman's OVER expects of its source. With bases
      // below 255 and shade at most 1, no channel exceeds the alpha.
      auto ch = [&](float v) { return static_cast<std::uint32_t>(v * shade * a); };
      t->pixels()[y * side + x] =
          (static_cast<std::uint32_t>(a * 255.0f) << 24) | (ch(r0) << 16) | (ch(g0) << 8) | ch(b0);
    }
  }
  return t;
}

// A white spot whose alpha falls off evenly from the centre to the rim: halfway out it is 127. All
// four channels hold the same premultiplied value, so a tint alone decides the colour of a
// particle.
std::shared_ptr<Texture> makeDot(int side) {
  auto t = std::make_shared<Texture>(side, side, "dot");
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      const auto a = static_cast<std::uint32_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
      t->pixels()[y * side + x] = (a << 24) | (a << 16) | (a << 8) | a;
    }
  }
  return t;
}

// Owns the textures that the quads from frameQuads() point to, so it has to outlive them.
struct BenchScene {
  std::vector<std::shared_ptr<Texture>> pictures;
  std::shared_ptr<Texture> dot;
  std::vector<SpriteSpec> sprites;
  std::vector<ParticleSpec> particles;
};

// Built on the first call and then shared, so all the ways of drawing get the same scene and no
// run pays for making the pictures again.
const BenchScene& benchScene() {
  static const BenchScene scene = [] {
    BenchScene s;
    for (int i = 0; i < 8; ++i) s.pictures.push_back(makePicture(kPictureSide, 100 + i));
    s.dot = makeDot(kDotSide);
    // One generator feeds everything below in order: an added, dropped or moved draw changes every
    // value after it and makes timings incomparable with earlier ones. The distributions are the
    // standard library's own, so another library may also give another scene.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> side(100.0f, 600.0f), unit(0.0f, 1.0f), turn(10.0f, 350.0f);
    for (int i = 0; i < kSprites; ++i) {
      SpriteSpec sp;
      sp.picture = i % 8;
      sp.width = side(rng);
      sp.height = side(rng);
      // Braces evaluate from left to right, so x is drawn before y on every compiler; function
      // arguments would leave that order open.
      sp.where = {unit(rng), unit(rng)};
      // Only turned sprites take an angle from the generator. With 40 sprites 14 are turned, 10
      // are translucent, and 4 (numbers 0, 12, 24 and 36) are both.
      if (i % 3 == 0) sp.rotation = turn(rng);
      if (i % 4 == 0) sp.opacity = 160;
      s.sprites.push_back(sp);
    }
    for (int i = 0; i < kParticles; ++i) {
      ParticleSpec p;
      p.where = {unit(rng), unit(rng)};
      p.color = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                 static_cast<std::uint8_t>(rng())};
      // Between 128 and 255, so no particle is too faint to matter.
      p.opacity = static_cast<std::uint8_t>(128 + rng() % 128);
      s.particles.push_back(p);
    }
    return s;
  }();
  return scene;
}

// Design space (y up) to frame pixels (y down), fitted by height, as the director does it.
AffineTransform designToFrame(int height) {
  // At height 1080 the scale is 1.6875: design y 640 lands on frame row 0 and design y 0 on 1080,
  // because y is negated and then shifted by the height.
  const float scale = static_cast<float>(height) / kDesignHeight;
  return {scale, 0.0f, 0.0f, -scale, 0.0f, static_cast<float>(height)};
}

// The visible width follows the screen's shape and need not be kDesignWidth: 2340 x 1080 shows 640
// * 2340 / 1080, about 1386.7 units, so the fraction 0.5 lands near 693.3.
Vec2 designPoint(Vec2 where, int width, int height) {
  const float visibleWidth = kDesignHeight * static_cast<float>(width) / static_cast<float>(height);
  return {where.x * visibleWidth, where.y * kDesignHeight};
}

// A picture of texW x texH source pixels, centred on `center`, scaled to w x h, turned.
AffineTransform nodeToDesign(Vec2 center, float w, float h, float rotationDeg, int texW, int texH) {
  // Negated because a positive angle turns anticlockwise where y points up, while the specs count
  // clockwise.
  const float r = -rotationDeg * 3.14159265f / 180.0f;
  const float sx = w / static_cast<float>(texW), sy = h / static_cast<float>(texH);
  const float cs = std::cos(r), sn = std::sin(r);
  // Scaling comes before turning, so a picture with unequal sides stays a rectangle instead of
  // being sheared.
  const AffineTransform turnScale{cs * sx, sn * sx, -sn * sy, cs * sy, center.x, center.y};
  const AffineTransform toCentre{1, 0, 0, 1, -texW / 2.0f, -texH / 2.0f};
  // The shift to the centre has to act first, so that the picture turns and scales about its
  // middle. A 256-pixel picture drawn 512 wide then has its left edge 256 units left of the
  // centre.
  return turnScale.after(toCentre);
}

// The scene as flat quads for the pixman and SDL runs, which have no scene graph. The order is the
// drawing order, sprites first and particles over them, and has to match the order of children in
// buildEngineScene().
std::vector<TextureQuad> frameQuads(int width, int height) {
  const BenchScene& s = benchScene();
  const AffineTransform screen = designToFrame(height);
  std::vector<TextureQuad> quads;
  for (const SpriteSpec& sp : s.sprites) {
    const Texture& t = *s.pictures[static_cast<std::size_t>(sp.picture)];
    TextureQuad q;
    q.texture = &t;
    q.source = Rect(0, 0, static_cast<float>(t.width()), static_cast<float>(t.height()));
    q.toFrame = screen.after(nodeToDesign(designPoint(sp.where, width, height), sp.width, sp.height,
                                          sp.rotation, t.width(), t.height()));
    // A fraction here; both users multiply by 255 and round, so 160 comes back as exactly 160.
    q.opacity = sp.opacity / 255.0f;
    quads.push_back(q);
  }
  for (const ParticleSpec& p : s.particles) {
    TextureQuad q;
    q.texture = s.dot.get();
    q.source = Rect(0, 0, kDotSide, kDotSide);
    q.toFrame = screen.after(nodeToDesign(designPoint(p.where, width, height), kParticleSide, kParticleSide,
                                          0, kDotSide, kDotSide));
    q.opacity = p.opacity / 255.0f;
    q.tint = p.color;
    q.blend = eng::BlendFunc::additive();
    quads.push_back(q);
  }
  return quads;
}

// ---- engine ---------------------------------------------------------------------------------

// The scene as sprites under a scene, drawn by the director.
void buildEngineScene(int width, int height) {
  const BenchScene& s = benchScene();
  // The director is one object for the whole process, so it is reset first instead of carrying on
  // from an earlier run.
  eng::Director::reset();
  eng::Director& director = eng::Director::getInstance();
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  // FixedHeight keeps 640 units of height and lets the width follow the screen, which is what
  // designPoint() and designToFrame() work out by hand. A change of policy here has to be made
  // there too, or the engine would draw a different picture from the others.
  director.getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                    eng::ResolutionPolicy::FixedHeight);
  auto scene = eng::Scene::create();
  for (const SpriteSpec& sp : s.sprites) {
    const auto& picture = s.pictures[static_cast<std::size_t>(sp.picture)];
    auto sprite = eng::Sprite::createWithTexture(picture);
    sprite->setPosition(designPoint(sp.where, width, height));
    // Scale is relative to the picture's own pixels: a width of 512 from a 256-pixel picture gives
    // 2.
    sprite->setScale(sp.width / static_cast<float>(picture->width()),
                     sp.height / static_cast<float>(picture->height()));
    sprite->setRotation(sp.rotation);
    sprite->setOpacity(sp.opacity);
    scene->addChild(sprite);
  }
  for (const ParticleSpec& p : s.particles) {
    auto dot = eng::Sprite::createWithTexture(s.dot);
    dot->setPosition(designPoint(p.where, width, height));
    dot->setScale(kParticleSide / kDotSide);
    dot->setColor(p.color);
    dot->setOpacity(p.opacity);
    dot->setBlendFunc(eng::BlendFunc::additive());
    scene->addChild(dot);
  }
  director.runWithScene(scene);
}

// Scene and renderer are made before the loop, so the timing covers the drawing of frames and not
// the set-up.
void engineFrame(benchmark::State& state, int width, int height, int threads, bool still = false) {
  buildEngineScene(width, height);
  eng::SoftwareRenderer renderer(width, height, threads);
  if (!still) renderer.setScaledCopyBudget(0);
  eng::Director& director = eng::Director::getInstance();
  for (auto _ : state) {
    renderer.clear({0, 0, 0, 0});
    director.drawScene(renderer);
    // Inside the timed part, so that any drawing the renderer has put off is counted in the frame
    // it belongs to.
    renderer.flush();
    benchmark::DoNotOptimize(renderer.frame().pixels());
  }
  eng::Director::reset();
}

// ---- bare pixman ----------------------------------------------------------------------------

struct PixmanQuad {
  // Both images are borrowed: the list filled by pixmanQuads() holds the references. Quads with
  // the same texture share one source, while a mask belongs to one quad and is null for a fully
  // opaque sprite.
  pixman_image_t* source = nullptr;
  pixman_image_t* mask = nullptr;
  pixman_op_t op = PIXMAN_OP_OVER;
  // Leads from destination pixels back to source pixels, the direction pixman asks for.
  pixman_transform_t transform;
  bool axisAligned = false;
  // Half-open box in frame pixels, clipped to the frame; x1 <= x0 or y1 <= y0 means nothing is
  // visible.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The quads as a pixman user would set them up: inverse transform per picture, destination
// box, a solid (or, for coloured particles, component-alpha) mask for the opacity.
std::vector<PixmanQuad> pixmanQuads(int width, int height, const std::vector<TextureQuad>& quads,
                                    std::vector<pixman_image_t*>& owned) {
  std::vector<PixmanQuad> out;
  std::vector<std::pair<const Texture*, pixman_image_t*>> images;
  for (const TextureQuad& q : quads) {
    PixmanQuad p;
    pixman_image_t* img = nullptr;
    // A plain search is enough for nine textures: eight pictures and the dot.
    for (auto& [t, i] : images)
      if (t == q.texture) img = i;
    if (!img) {
      // The image wraps the texture's pixels without copying them, so the texture has to live
      // longer. The const_cast writes nothing, as the image serves only as a source.
      img = pixman_image_create_bits(PIXMAN_a8r8g8b8, q.texture->width(), q.texture->height(),
                                     const_cast<std::uint32_t*>(q.texture->pixels()), q.texture->stride());
      pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      images.emplace_back(q.texture, img);
      owned.push_back(img);
    }
    p.source = img;
    const AffineTransform& t = q.toFrame;
    const double th = q.texture->height();
    // texture (u, v) -> node (u, th - v) -> frame
    const double m00 = t.a, m01 = -t.c, m02 = t.c * th + t.tx;
    const double m10 = t.b, m11 = -t.d, m12 = t.d * th + t.ty;
    // The determinant is not zero, since every side in the scene is at least 24 units long.
    const double det = m00 * m11 - m01 * m10;
    const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    const Rect box =
        t.applyToRect(Rect(0, 0, static_cast<float>(q.texture->width()), static_cast<float>(th)));
    // Comparing with exact zero works because an angle of 0 gives a sine of exactly zero, and the
    // products keep it.
    p.axisAligned = m01 == 0.0 && m10 == 0.0;
    // Half of one source pixel's extent on the frame, the distance by which bilinear filtering
    // softens an edge outwards. At scale 2 and 45 degrees that is 0.5 * 2.83, about 1.41 pixels.
    double pad = p.axisAligned
                     ? 0.0
                     : 0.5 * std::max(std::fabs(m00) + std::fabs(m01), std::fabs(m10) + std::fabs(m11));
    // Clamping both ends also empties a box that lies outside: x from -50 to -10 becomes 0 to 0,
    // which pixmanFrame() skips.
    auto clampI = [](double v, int hi) {
      return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi)));
    };
    if (p.axisAligned) {
      // Upright pictures get whole-pixel edges: 100.4 to 200.6 becomes 100 to 201. Turned ones are
      // rounded outwards below, so their soft edges are not cut off.
      p.x0 = clampI(std::round(box.minX()), width), p.x1 = clampI(std::round(box.maxX()), width);
      p.y0 = clampI(std::round(box.minY()), height), p.y1 = clampI(std::round(box.maxY()), height);
    } else {
      p.x0 = clampI(std::floor(box.minX() - pad), width), p.x1 = clampI(std::ceil(box.maxX() + pad), width);
      p.y0 = clampI(std::floor(box.minY() - pad), height), p.y1 = clampI(std::ceil(box.maxY() + pad), height);
    }
    // Measured from the box's corner, to stay inside 16.16.
    pixman_f_transform ft{};
    // The last column is the source point under the box's corner. At scale 2 with the picture
    // starting at x = -40 the box starts at 0, so it is 0.5 * 40 = 20: drawing begins 20 source
    // pixels in.
    ft.m[0][0] = i00, ft.m[0][1] = i01, ft.m[0][2] = i00 * (p.x0 - m02) + i01 * (p.y0 - m12);
    ft.m[1][0] = i10, ft.m[1][1] = i11, ft.m[1][2] = i10 * (p.x0 - m02) + i11 * (p.y0 - m12);
    ft.m[2][2] = 1.0;
    pixman_transform_from_pixman_f_transform(&p.transform, &ft);
    // Multiplying by 257 stretches 8 bits to pixman's 16: 255 becomes 65535 and 160 becomes 41120.
    const auto a = static_cast<std::uint16_t>(std::lround(q.opacity * 255.0f) * 257);
    if (q.blend == eng::BlendFunc::additive()) {
      p.op = PIXMAN_OP_ADD;
      // pixman colours are premultiplied, so the tint is scaled by the opacity: a red of 128 at
      // full opacity gives 32896.
      const pixman_color_t c{static_cast<std::uint16_t>(q.tint.r * a / 255),
                             static_cast<std::uint16_t>(q.tint.g * a / 255),
                             static_cast<std::uint16_t>(q.tint.b * a / 255), a};
      p.mask = pixman_image_create_solid_fill(&c);
      // Makes each mask channel multiply its own source channel, which is what tints the white
      // dot. Without it only the mask's alpha would count and the particles would stay white.
      pixman_image_set_component_alpha(p.mask, 1);
      owned.push_back(p.mask);
    } else if (a != 65535) {
      const pixman_color_t c{0, 0, 0, a};
      p.mask = pixman_image_create_solid_fill(&c);
      owned.push_back(p.mask);
    }
    out.push_back(p);
  }
  return out;
}

void pixmanFrame(benchmark::State& state, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The image draws straight into the vector, which therefore must not be resized while it exists.
  pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  std::vector<pixman_image_t*> owned;
  const std::vector<TextureQuad> quads = frameQuads(width, height);
  const std::vector<PixmanQuad> pq = pixmanQuads(width, height, quads, owned);
  const pixman_color_t clear{0, 0, 0, 0};
  const pixman_box32_t all{0, 0, width, height};
  for (auto _ : state) {
    pixman_image_fill_boxes(PIXMAN_OP_SRC, frame, &clear, 1, &all);
    for (const PixmanQuad& p : pq) {
      if (p.x1 <= p.x0 || p.y1 <= p.y0) continue;
      // Transform and repeat live on the source image, which several quads share, so they are set
      // again before each composite.
      pixman_image_set_transform(p.source, &p.transform);
      // An upright box ends sharply, so PAD repeats the border pixels and keeps transparency from
      // bleeding in. Turned pictures need the transparent surroundings of NONE to fade out within
      // their padding.
      pixman_image_set_repeat(p.source, p.axisAligned ? PIXMAN_REPEAT_PAD : PIXMAN_REPEAT_NONE);
      pixman_image_composite32(p.op, p.source, p.mask, frame, 0, 0, 0, 0, p.x0, p.y0, p.x1 - p.x0,
                               p.y1 - p.y0);
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  // Each shared source was listed once, when it was created, so it is released once however many
  // quads used it.
  for (pixman_image_t* i : owned) pixman_image_unref(i);
  pixman_image_unref(frame);
}

// ---- SDL2 software renderer -----------------------------------------------------------------

void sdlFrame(benchmark::State& state, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  // Covers a failed surface as well as a failed renderer; the error is reported before the
  // clean-up, which could replace SDL's message.
  if (!renderer) {
    state.SkipWithError(SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  const std::vector<TextureQuad> quads = frameQuads(width, height);
  std::vector<std::pair<const Texture*, SDL_Texture*>> textures;
  // Makes one SDL texture per engine texture. The blend mode is fixed by the first quad that asks,
  // which works because the pictures are only ever blended normally and the dot only additively.
  auto sdlTexture = [&](const Texture* t, bool additive) {
    for (auto& [k, v] : textures)
      if (k == t) return v;
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         t->width(), t->height());
    const eng::Image straight = t->toImage();  // SDL blends straight alpha
    std::vector<std::uint32_t> argb(straight.rgba.size() / 4);
    for (std::size_t i = 0; i < argb.size(); ++i) {
      const std::uint8_t* p = &straight.rgba[i * 4];
      // Turns R, G, B, A bytes into one ARGB word: 10, 20, 30, 255 becomes 0xFF0A141E.
      argb[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    SDL_UpdateTexture(tex, nullptr, argb.data(), t->width() * 4);
    SDL_SetTextureBlendMode(tex, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // Linear, to match the bilinear filter of the pixman run.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    textures.emplace_back(t, tex);
    return tex;
  };
  // Corners are transformed once, before the loop, so the timing covers SDL's drawing and not this
  // preparation.
  struct Geometry {
    SDL_Texture* texture;
    SDL_Vertex v[4];
  };
  std::vector<Geometry> geometry;
  for (const TextureQuad& q : quads) {
    Geometry g{};
    g.texture = sdlTexture(q.texture, q.blend == eng::BlendFunc::additive());
    const float w = q.source.size.width, h = q.source.size.height;
    // Node y points up while texture v points down, so the corner (0, h) pairs with (0, 0) in uv.
    const Vec2 node[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};  // top-left, top-right, bottom-right, bottom-left
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const SDL_Color color{q.tint.r, q.tint.g, q.tint.b,
                          static_cast<std::uint8_t>(std::lround(q.opacity * 255))};
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = q.toFrame.apply(node[i]);
      g.v[i] = SDL_Vertex{{p.x, p.y}, color, uv[i]};
    }
    geometry.push_back(g);
  }
  // Two triangles that share the diagonal from top-left to bottom-right.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    for (const Geometry& g : geometry) SDL_RenderGeometry(renderer, g.texture, g.v, 4, indices, 6);
    // SDL queues its render commands; without the flush the loop would time little more than the
    // queueing.
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(surface->pixels);
  }
  // Textures go before the renderer, which would otherwise destroy them itself and leave these
  // pointers dangling. The surface goes last because the renderer draws into it.
  for (auto& [k, v] : textures) SDL_DestroyTexture(v);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// ---- memcpy ---------------------------------------------------------------------------------

void memcpyFrame(benchmark::State& state, int width, int height) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // Both buffers are written here, so their memory is already mapped and the first copy does not
  // pay for page faults.
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  // Adds a bytes-per-second figure; one frame is 2,908,160 bytes at 1136 x 640.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
}

int registerAll() {
  const std::pair<int, int> sizes[] = {{1136, 640}, {2340, 1080}};
  for (const auto& wh : sizes) {
    const int w = wh.first, h = wh.second;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    // Width and height are captured by value, since the benchmarks run after this function and its
    // loop variables are gone.
    benchmark::RegisterBenchmark(("frame/" + size + "/engine").c_str(), [w, h](benchmark::State& s) {
      engineFrame(s, w, h, 1);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("frame/" + size + "/engine/still").c_str(), [w, h](benchmark::State& s) {
      engineFrame(s, w, h, 1, true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("frame/" + size + "/engine/threads:8").c_str(), [w,
                                                                                   h](benchmark::State& s) {
      engineFrame(s, w, h, 8);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("frame/" + size + "/pixman").c_str(), [w, h](benchmark::State& s) {
      pixmanFrame(s, w, h);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("frame/" + size + "/sdl").c_str(), [w, h](benchmark::State& s) {
      sdlFrame(s, w, h);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("memcpy/" + size).c_str(), [w, h](benchmark::State& s) {
      memcpyFrame(s, w, h);
    })->Unit(benchmark::kMicrosecond);
  }
  return 0;
}

// The initialiser does the registering, before main() runs; the value itself carries nothing.
const int kRegistered = registerAll();

}  // namespace

// Outside the unnamed namespace so that other files can link to it. Unlike engineFrame(), it
// leaves the scene running on the director for the caller to draw.
void buildHeavyScene(int width, int height) { buildEngineScene(width, height); }
