// Whole-file reads that cannot hang or run away: only regular files are read (a FIFO, a device
// or a folder is refused before a byte is read), and never more than the caller's limit. Every
// reader of outside files goes through here: assets, the settings store, scripts, deployments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class ReadProblem {
  None,
  Missing,     // no such file
  NotRegular,  // a FIFO, a device, a socket or a folder
  TooLarge,    // larger than the limit
  Unreadable,  // anything else the system refused (permissions, I/O errors)
};

template <class Bytes>
struct BoundedReadOf {
  using Problem = ReadProblem;
  Bytes bytes;  // the whole file when problem is None
  Problem problem = Problem::None;
  std::string why;  // one short clause without the path: "it is a FIFO, not a regular file"

  explicit operator bool() const { return problem == Problem::None; }
};
using BoundedRead = BoundedReadOf<std::string>;
using BoundedBytes = BoundedReadOf<std::vector<std::uint8_t>>;

// Reads all of `path`, at most `maxBytes` bytes of it: as text, or as the bytes a decoder takes.
BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes);
BoundedBytes readBoundedBytes(const std::string& path, std::size_t maxBytes);

}  // namespace eng
