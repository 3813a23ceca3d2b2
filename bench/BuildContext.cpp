// Says in every benchmark report how the engine under test was built. Google Benchmark's own
// "Library was built as DEBUG" line speaks of the benchmark library (Debian's is built without
// NDEBUG), not of this code.
#include <benchmark/benchmark.h>

#include <string>

namespace {

#ifdef NDEBUG
constexpr const char* kAssertions = "assertions off";
#else
constexpr const char* kAssertions = "assertions ON: timings are not a release build's";
#endif

const bool kNoted = [] {
  benchmark::AddCustomContext("engine_build", std::string(ENGINE_BUILD_TYPE) + ", " + kAssertions);
  return true;
}();

}  // namespace
