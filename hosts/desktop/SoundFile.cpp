#include "hosts/desktop/SoundFile.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <span>

#include "engine/audio/Mp3Length.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Log.h"
#include "engine/platform/BoundedRead.h"
#include "engine/platform/FileUtils.h"

namespace player {
namespace {

constexpr const char* kTag = "audio";

// While it lives, what is written to standard error goes into a memory file instead; `text()`
// gives it back once the capture has ended. The decoder writes its complaints there itself.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    sink_ = ::memfd_create("decoder-output", MFD_CLOEXEC);
    if (saved_ < 0 || sink_ < 0 || ::dup2(sink_, STDERR_FILENO) < 0) restore();
  }
  ~StderrCapture() {
    restore();
    if (sink_ >= 0) ::close(sink_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Ends the capture; what was written meanwhile, at most 4 KiB of it.
  std::string text() {
    restore();
    std::string out;
    if (sink_ < 0) return out;
    char buffer[4096];
    const ssize_t n = ::pread(sink_, buffer, sizeof buffer, 0);
    if (n > 0) out.assign(buffer, static_cast<std::size_t>(n));
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
  int sink_ = -1;
};

// The decoder's own lines as one clause: its first line, and how many more there were.
std::string decoderSaid(const std::string& text) {
  if (text.empty()) return {};
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  const std::string first = text.substr(0, text.find('\n'));
  return "; the decoder said \"" + eng::excerpt(first, 160) + "\"" +
         (lines > 1 ? " and " + std::to_string(lines - 1) + " more lines" : "");
}

// The file's bytes, or empty with one line said.
bool readSound(const std::string& file, std::string& bytes) {
  std::string why;
  const std::string path = eng::FileUtils::getInstance().findFile(file, &why);
  if (path.empty()) {
    eng::Log::error(kTag, file + ": cannot play this sound: " + why);
    return false;
  }
  eng::BoundedRead read = eng::readBoundedFile(path, SoundFile::kMaxBytes);
  if (!read) {
    eng::Log::error(kTag, file + ": cannot play this sound: " + read.why);
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

SDL_RWops* memoryOf(const std::string& bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// What `decode` makes of the file, with the decoder's own lines caught and said in one line.
template <typename Decode>
auto decoded(const std::string& file, const char* kind, Decode decode) {
  StderrCapture capture;
  auto* sound = decode();
  const std::string said = decoderSaid(capture.text());
  if (sound == nullptr) {
    eng::Log::error(kTag, file + ": cannot play this " + kind + ": " + std::string(Mix_GetError()) + said);
  } else if (!said.empty()) {
    eng::Log::printf(eng::LogLevel::Warn, kTag, "%s: played as far as it decodes%s", file.c_str(),
                     said.c_str());
  }
  return sound;
}

}  // namespace

Mix_Chunk* SoundFile::loadEffect(const std::string& file) {
  std::string bytes;
  if (!readSound(file, bytes)) return nullptr;
  const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (const auto length = eng::readMp3Length(data); length && length->seconds > kMaxEffectSeconds) {
    char what[160];
    std::snprintf(what, sizeof what,
                  ": cannot play this sound: it plays %.0f s, and an effect may play at most %.0f s",
                  length->seconds, kMaxEffectSeconds);
    eng::Log::error(kTag, file + what);
    return nullptr;
  }
  return decoded(file, "sound", [&] { return Mix_LoadWAV_RW(memoryOf(bytes), 1); });
}

Mix_Music* SoundFile::loadMusic(const std::string& file, std::string& bytes) {
  if (!readSound(file, bytes)) return nullptr;
  // Streamed: however long it plays, only the file's bytes are held.
  return decoded(file, "music", [&] { return Mix_LoadMUS_RW(memoryOf(bytes), 1); });
}

}  // namespace player
