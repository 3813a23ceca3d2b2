// A sound file for the mixer, read as every asset is read (a regular file, at most kMaxBytes) and
// measured before it is decoded: an effect is decoded whole into memory, so one that would play
// longer than kMaxEffectSeconds is refused with one line instead of costing gigabytes. What the
// decoder says on its own (it writes to standard error) is gathered into that one line too.
#pragma once

#include <cstddef>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace player {

struct SoundFile {
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
  static constexpr double kMaxEffectSeconds = 60.0;

  // The effect `file` (an asset name) decoded, or nullptr after one error line naming the file
  // and the cause.
  static Mix_Chunk* loadEffect(const std::string& file);
  // The music `file`, streamed from `bytes` (which must outlive it), or nullptr after one line.
  static Mix_Music* loadMusic(const std::string& file, std::string& bytes);
};

}  // namespace player
