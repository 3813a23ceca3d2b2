// libFuzzer target for the deployment settings reader: any bytes as a deployment file, read once
// with a key file and once without. A refusal is one short printable line; the key never
// appears in it; what is accepted carries a well-formed key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "game/app/DeploymentSettings.h"

namespace {

// Looks like a real key, so that a message that leaked it would be caught.
const std::string kKey = "FuzzKey-" + std::string(70, 'q') + "_1234567";

void readWith(std::string_view text, bool keyFileThere) {
  SecretSources sources;
  sources.getenv = [](const char*) { return std::optional<std::string>(); };
  sources.readFile = [keyFileThere](const std::string&) {
    eng::BoundedRead read;
    if (keyFileThere) {
      read.bytes = kKey + "\n";
    } else {
      read.problem = eng::BoundedRead::Problem::Missing;
    }
    return read;
  };
  std::string error;
  const auto settings = ParseDeploymentSettings(text, "fuzz.ini", "/deploy", sources, &error);
  if (!settings) {
    // The key may show only where the input itself holds it (the fuzzer copies it in).
    const bool inInput = text.find(kKey.substr(0, 20)) != std::string_view::npos;
    if (!fuzzcheck::isShortPrintableLine(error, 400) ||
        (!inInput && error.find(kKey.substr(0, 20)) != std::string::npos))
      __builtin_trap();
    return;
  }
  if (!IsWellFormedAppLovinKey(settings->appLovinKey.reveal())) __builtin_trap();
  if (settings->appLovinKeyIsDevelopment && !settings->testDeployment) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readWith(text, true);
  readWith(text, false);
  return 0;
}
