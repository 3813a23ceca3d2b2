#include "engine/platform/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

const char* kindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISDIR(mode)) return "a folder";
  return "not a plain file";
}

std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

template <class Bytes>
BoundedReadOf<Bytes> failed(ReadProblem problem, const std::string& why) {
  return {.bytes = {}, .problem = problem, .why = why};
}

template <class Bytes>
BoundedReadOf<Bytes> fromErrno(int error) {
  if (error == ENOENT || error == ENOTDIR) return failed<Bytes>(ReadProblem::Missing, "no such file");
  return failed<Bytes>(ReadProblem::Unreadable, std::strerror(error));
}

template <class Bytes>
BoundedReadOf<Bytes> readBounded(const std::string& path, std::size_t maxBytes) {
  using Read = BoundedReadOf<Bytes>;
  // Looked at before opening, since opening some devices already does something; and again
  // through the open descriptor, in case the name changed hands in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fromErrno<Bytes>(errno);
  if (!S_ISREG(info.st_mode))
    return failed<Bytes>(ReadProblem::NotRegular,
                         std::string("it is ") + kindOf(info.st_mode) + ", not a regular file");
  // O_NONBLOCK: a FIFO swapped in after the stat must not block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fromErrno<Bytes>(errno);
  Read out;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed<Bytes>(ReadProblem::NotRegular, "it is not a regular file");
  }
  const std::string tooLarge = "it is larger than " + sizeText(maxBytes);
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return failed<Bytes>(ReadProblem::TooLarge, tooLarge);
  }
  out.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  while (true) {
    ssize_t n = 0;
    if (got < out.bytes.size()) {
      n = ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    } else {
      // The size the file gave is read: a small read beside it tells the end, or a file that
      // grew (or, in /proc, gives no size), without making room for it first.
      char more[4096];
      n = ::read(fd, more, sizeof more);
      if (n > 0) {
        if (got + static_cast<std::size_t>(n) > maxBytes) {
          got = maxBytes + 1;
          break;
        }
        out.bytes.resize(std::max(got * 2, got + static_cast<std::size_t>(n)));
        std::memcpy(out.bytes.data() + got, more, static_cast<std::size_t>(n));
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return failed<Bytes>(ReadProblem::Unreadable, std::strerror(error));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) return failed<Bytes>(ReadProblem::TooLarge, tooLarge);
  out.bytes.resize(got);
  return out;
}

}  // namespace

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
  return readBounded<std::string>(path, maxBytes);
}

BoundedBytes readBoundedBytes(const std::string& path, std::size_t maxBytes) {
  return readBounded<std::vector<std::uint8_t>>(path, maxBytes);
}

}  // namespace eng
