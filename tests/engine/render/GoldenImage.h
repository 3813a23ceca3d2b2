// Compares a rendered picture with a committed reference PNG in tests/data/golden/, with a
// tolerance. UPDATE_GOLDEN=1 in the environment writes the reference instead (look at it
// before committing it). On a mismatch the actual picture and a diff (the reference faded,
// differing pixels in red) are written to golden-failures/ in the test's working directory
// (the build tree) and their paths are printed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/image/Image.h"

namespace eng::testing {

struct GoldenTolerance {
  int channel = 6;            // per-channel difference (0..255) a pixel may show
  double pixelShare = 0.002;  // share of pixels that may differ by more than that
};

// The GLES backend against the software one (docs/RENDERING.md, "GPU tolerance").
constexpr GoldenTolerance kGpuTolerance{6, 0.02};

::testing::AssertionResult matchesGolden(const Image& actual, const std::string& name,
                                         GoldenTolerance tolerance = {});

// The same comparison against a picture in memory (another backend's drawing of the scene);
// `reference` says in the failure message what that picture is.
::testing::AssertionResult matchesPicture(const Image& actual, const Image& expected, const std::string& name,
                                          const std::string& reference, GoldenTolerance tolerance);

}  // namespace eng::testing
