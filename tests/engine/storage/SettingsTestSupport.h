// Helpers for the settings store tests: a scratch folder removed afterwards, a log recorder and
// whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng::testing_settings {

// Not copyable, because the copy's destructor would delete the folder while the original still
// uses it.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, which then
    // holds the real path.
    std::string pattern = ::testing::TempDir() + "settings-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a folder from " << pattern;
    path_ = pattern;
  }
  ~ScratchFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      out.push_back(entry.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  std::string path_;
};

// Records log lines at warn level and above while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    // setSink returns the sink it replaces, and the destructor puts that one back, so nested
    // recorders must end in reverse order. The lambda holds this, which ties the sink to the
    // recorder's lifetime.
    previous_ = Log::setSink([this](LogLevel level, std::string_view tag, std::string_view text) {
      if (level >= LogLevel::Warn) lines_.push_back(std::string(tag) + ": " + std::string(text));
    });
  }
  ~LogRecorder() { Log::setSink(std::move(previous_)); }
  const std::vector<std::string>& lines() const { return lines_; }
  std::string all() const {
    std::string out;
    for (const auto& line : lines_) out += "  " + line + "\n";
    return out;
  }
  void clear() { lines_.clear(); }

 private:
  Log::Sink previous_;
  std::vector<std::string> lines_;
};

// A file that cannot be opened reads as an empty string, so a caller cannot tell it from an empty
// file.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps the bytes exact, which matters when a test writes a deliberately damaged
// store.
inline void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

}  // namespace eng::testing_settings
