// Decoding the whole asset pack's PNG pictures to straight-alpha RGBA: the engine's decoder
// (libpng) against libspng, to choose the faster. Both spend most of their time in zlib's
// inflate, which they share.
#include <benchmark/benchmark.h>
#include <spng.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace {

const std::vector<std::vector<std::uint8_t>>& assetPictures() {
  // Filled on the first call and kept until the program ends, so both decoders work on the same
  // bytes in the same order.
  static const std::vector<std::vector<std::uint8_t>> files = [] {
    std::vector<std::vector<std::uint8_t>> all;
    for (const auto& entry : std::filesystem::directory_iterator(ASSETS_DIR)) {
      // The comparison is case-sensitive and subfolders are not entered: "a.PNG" is left out.
      if (entry.path().extension() != ".png") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
  }();
  return files;
}

void report(benchmark::State& state, std::size_t pixelBytes) {
  state.counters["pictures"] = static_cast<double>(assetPictures().size());
  // Counted in units of 1,048,576 bytes: one 1024 x 1024 RGBA picture is 4,194,304 bytes and gives
  // 4.
  state.counters["decoded_MB"] = static_cast<double>(pixelBytes) / (1 << 20);
}

void BM_DecodeLibpng(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Starts again with each pass, so the counter shows one pass over the pack and not the sum of
    // all passes.
    bytes = 0;
    for (const auto& file : assetPictures()) {
      std::string error;
      auto image = eng::decodePng(file, &error);
      // Marks the run as failed without leaving the inner loop; the refused picture adds no bytes.
      if (!image) state.SkipWithError(error.c_str());
      bytes += image ? image->rgba.size() : 0;
    }
  }
  report(state, bytes);
}

void BM_DecodeLibspng(benchmark::State& state) {
  std::size_t bytes = 0;
  // Kept across pictures and passes, so it stops allocating once it has grown to the largest
  // picture.
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& file : assetPictures()) {
      spng_ctx* ctx = spng_ctx_new(0);
      std::size_t size = 0;
      if (spng_set_png_buffer(ctx, file.data(), file.size()) != 0 ||
          spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) != 0) {
        state.SkipWithError("libspng refused a picture");
      } else {
        out.resize(size);
        // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel; without it such pictures
        // would come out opaque.
        if (spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0) bytes += size;
      }
      // Reached after a refusal as well, so no path leaks the context.
      spng_ctx_free(ctx);
    }
  }
  report(state, bytes);
}

BENCHMARK(BM_DecodeLibpng)->Name("decode/assets/libpng")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLibspng)->Name("decode/assets/libspng")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
