// Runs another program of the build from a test, with no shell in between: its standard output
// and error go to "stdout.txt" and "stderr.txt" in a folder the test owns. In a cross build it
// starts through the build's emulator.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The program's exit status; 128 + the signal when a signal ended it; -1 when it could not start.
// It gets the test's environment, or exactly `environment` ("NAME=value" entries) when given.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputDir,
               const std::optional<std::vector<std::string>>& environment = std::nullopt);

}  // namespace test
