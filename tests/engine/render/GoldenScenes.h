// The small scenes (160 x 120 pixels, one design unit a pixel) the golden pictures show, built
// from pictures made in code. The software backend's drawing of each is committed as a reference;
// the GLES backend draws the same scenes and is held to the software one.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace eng::testing {

constexpr int kGoldenWidth = 160;
constexpr int kGoldenHeight = 120;

struct GoldenScene {
  std::string name;  // the reference picture's name
  // A scene on the dark ground all of them share. Render textures in it are drawn as it is
  // built, by whichever backend render textures use at that time.
  std::shared_ptr<Scene> (*build)();
};

inline void PrintTo(const GoldenScene& scene, std::ostream* out) { *out << scene.name; }

// Every scene with a reference picture.
const std::vector<GoldenScene>& goldenScenes();
// One of them by name (null for an unknown name).
std::shared_ptr<Scene> buildGoldenScene(const std::string& name);

}  // namespace eng::testing
