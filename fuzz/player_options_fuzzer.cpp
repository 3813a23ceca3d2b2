// libFuzzer target for the player's command line, ad options included: the bytes, cut at every
// NUL, are the arguments. A refusal is one short printable line; what is accepted lies within
// what the player can run (a frame the renderer draws, at most an hour of game time).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "fuzz/FuzzChecks.h"
#include "hosts/player/PlayerOptions.h"
#include "hosts/player/PlayerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  std::string error;
  const auto options = player::ParsePlayerOptions(args, &error);
  if (!options) {
    if (!fuzzcheck::isShortPrintableLine(error, 300)) __builtin_trap();
    return 0;
  }
  if (!eng::fitsImageLimits(options->width, options->height) || options->width < 16 || options->height < 16)
    __builtin_trap();
  if (options->seconds && !(*options->seconds >= 0 && *options->seconds <= player::kMaxScriptSeconds))
    __builtin_trap();
  return 0;
}
