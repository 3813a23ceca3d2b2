// Pictures drawn in code for the scene-level rendering tests, so that every golden image
// depends on the renderer alone and not on the asset pack.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/texture/Texture.h"

namespace eng::testing {

inline std::uint32_t premultiplied(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r * a / 255) << 16) |
         (static_cast<std::uint32_t>(g * a / 255) << 8) | static_cast<std::uint32_t>(b * a / 255);
}

// An opaque card, red on the left fading to yellow on the right, with a white square in its
// top-left corner and a dark stripe along its bottom: any turn or flip shows at a glance.
inline std::shared_ptr<Texture> cardPicture(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "card");
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = premultiplied(255, 230, 40 + 200 * x / std::max(w - 1, 1), 30);
      if (x < w / 4 && y < h / 3) p = premultiplied(255, 255, 255, 255);
      if (y >= h - std::max(h / 6, 1)) p = premultiplied(255, 40, 30, 90);
      t->pixels()[y * w + x] = p;
    }
  }
  return t;
}

// A white disc whose alpha falls off towards its rim.
inline std::shared_ptr<Texture> dotPicture(int side) {
  auto t = std::make_shared<Texture>(side, side, "dot");
  const float c = side / 2.0f;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      const int a = static_cast<int>(std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f) * 255.0f);
      t->pixels()[y * side + x] = premultiplied(a, 255, 255, 255);
    }
  }
  return t;
}

// A column of coloured bands, bottom to top blue, green, yellow, red: a level bar.
inline std::shared_ptr<Texture> barPicture(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "bar");
  const std::uint32_t bands[4] = {premultiplied(255, 220, 40, 40), premultiplied(255, 240, 210, 40),
                                  premultiplied(255, 60, 190, 70), premultiplied(255, 40, 90, 220)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->pixels()[y * w + x] = bands[std::min(3, y * 4 / h)];
  return t;
}

// The running scene drawn into a fresh transparent frame of the screen's size.
inline Image renderRunningScene(int width, int height, int threads = 1) {
  SoftwareRenderer renderer(width, height, threads);
  Director::getInstance().drawScene(renderer);
  return renderer.toImage();
}

}  // namespace eng::testing
