// Runs another program of the build from a test, with no shell in between: its standard output
// and error go to "stdout.txt" and "stderr.txt" in a folder the test owns.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

// The program's exit status; 128 + the signal when a signal ended it; -1 when it could not start.
int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputDir);

}  // namespace test
