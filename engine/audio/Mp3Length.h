// How long an MP3 stream plays, read from its frame headers alone (no decoding): every frame
// says its own length and sample rate, so a walk over them gives the decoded length before a
// byte of sound is made. Players check it to refuse a sound that would decode to gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace eng {

struct Mp3Length {
  double seconds = 0.0;
  std::size_t frames = 0;
};

// The length of the MPEG audio frames in `bytes` (an ID3v2 tag at the start and an ID3v1 tag
// at the end are skipped; so is a stretch of bytes that is not a frame, as decoders do).
// nullopt when no frame is found: not an MP3.
std::optional<Mp3Length> readMp3Length(std::span<const std::uint8_t> bytes);

}  // namespace eng
