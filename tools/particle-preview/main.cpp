// particle-preview: runs a particle file for some seconds of virtual time on a transparent
// canvas, the emitter in its middle, and writes what it shows as a PNG, so asset authors can
// look at an effect without starting the game.
//
//   particle-preview FILE.plist --seconds S --out FILE.png [--size WxH] [--seed N] [--assets DIR]
//
// Exit status: 0 when the picture is written, 1 when the particle file (or its picture) is
// bad or the PNG cannot be written, 2 on bad arguments.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Random.h"
#include "engine/image/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kMaxSeconds = 3600.0;
constexpr int kMaxSide = 8192;

struct Options {
  std::string plist;
  double seconds = -1.0;
  std::string out;
  int width = 512;
  int height = 512;
  std::uint64_t seed = eng::Random::kDefaultSeed;
  std::vector<std::string> assetRoots;
};

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "particle-preview: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: particle-preview FILE.plist --seconds S --out FILE.png [--size WxH] [--seed N] "
               "[--assets DIR]...\n"
               "  --seconds S   virtual time to run, 0..%g, in 1/60 s steps\n"
               "  --out FILE    PNG to write (with alpha)\n"
               "  --size WxH    canvas in pixels, emitter in the middle (default 512x512)\n"
               "  --seed N      seed of the random generator (default %llu)\n"
               "  --assets DIR  asset folder searched for the file's picture (may repeat)\n",
               kMaxSeconds, static_cast<unsigned long long>(eng::Random::kDefaultSeed));
  return 2;
}

template <typename T>
bool parseWhole(std::string_view text, T& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// nullopt with `problem` saying what is wrong, or with `help` set when usage was asked for.
std::optional<Options> parseArguments(int argc, char** argv, std::string& problem, bool& help) {
  Options o;
  problem.clear();
  help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        problem = std::string(arg) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--seconds") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.seconds) || !std::isfinite(o.seconds) || o.seconds < 0.0 ||
          o.seconds > kMaxSeconds) {
        problem = "--seconds wants a number of seconds from 0 to " +
                  std::to_string(static_cast<int>(kMaxSeconds)) + ", not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--out") {
      if (!value(v)) return std::nullopt;
      o.out = v;
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      const auto x = v.find('x');
      if (x == std::string_view::npos || !parseWhole(v.substr(0, x), o.width) ||
          !parseWhole(v.substr(x + 1), o.height) || o.width < 1 || o.height < 1 || o.width > kMaxSide ||
          o.height > kMaxSide) {
        problem = "--size wants WxH with sides from 1 to " + std::to_string(kMaxSide) + ", not \"" +
                  std::string(v) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      if (!parseWhole(v, o.seed)) {
        problem = "--seed wants a whole number, not \"" + std::string(v) + "\"";
        return std::nullopt;
      }
    } else if (arg == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assetRoots.emplace_back(v);
    } else if (arg == "-h" || arg == "--help") {
      help = true;
      return std::nullopt;
    } else if (arg.starts_with("--")) {
      problem = "unknown option " + std::string(arg);
      return std::nullopt;
    } else if (o.plist.empty()) {
      o.plist = arg;
    } else {
      problem = "only one particle file, please (got \"" + o.plist + "\" and \"" + std::string(arg) + "\")";
      return std::nullopt;
    }
  }
  if (o.plist.empty())
    problem = "no particle file given";
  else if (o.seconds < 0.0)
    problem = "--seconds is required";
  else if (o.out.empty())
    problem = "--out is required";
  if (!problem.empty()) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::string problem;
  bool help = false;
  auto options = parseArguments(argc, argv, problem, help);
  if (help) {
    usage("");
    return 0;
  }
  if (!options) return usage(argc > 1 ? problem : "");

  eng::FileUtils& files = eng::FileUtils::getInstance();
  if (!options->assetRoots.empty()) files.setSearchPaths(options->assetRoots);
  eng::Random::shared().seed(options->seed);

  // An absolute path, so the file's picture is looked for beside it wherever the tool runs.
  std::error_code ec;
  const std::string plist = std::filesystem::absolute(options->plist, ec).lexically_normal().string();
  auto system = eng::ParticleSystem::create(ec ? options->plist : plist);
  if (system->isEmpty()) {
    std::fprintf(stderr, "particle-preview: %s is not a usable particle file (see the line above)\n",
                 options->plist.c_str());
    return 1;
  }

  // The canvas is y-up with its origin bottom-left, like the game's design space.
  const float w = static_cast<float>(options->width);
  const float h = static_cast<float>(options->height);
  system->setPosition(w * 0.5f, h * 0.5f);
  const long frames = std::lround(options->seconds / kStep);
  for (long i = 0; i < frames; ++i) system->update(kStep);

  eng::SoftwareRenderer renderer(options->width, options->height);
  renderer.clear({0.0f, 0.0f, 0.0f, 0.0f});
  const eng::AffineTransform canvasToFrame{1.0f, 0.0f, 0.0f, -1.0f, 0.0f, h};
  system->visit(renderer, canvasToFrame, 1.0f);
  renderer.flush();

  std::string why;
  const std::string out = std::filesystem::absolute(options->out, ec).lexically_normal().string();
  if (!eng::writePngFile(ec ? options->out : out, renderer.toImage(), &why)) {
    std::fprintf(stderr, "particle-preview: %s\n", why.c_str());
    return 1;
  }
  std::printf("particle-preview: %s after %.3g s: %zu particles -> %s\n", options->plist.c_str(),
              static_cast<double>(frames) * kStep, system->getParticleCount(), options->out.c_str());
  return 0;
}
