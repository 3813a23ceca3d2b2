#include "engine/platform/BoundedRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

BoundedRead failed(BoundedRead::Problem problem, std::string why) {
  BoundedRead out;
  out.problem = problem;
  out.why = std::move(why);
  return out;
}

BoundedRead fromErrno(int error) {
  if (error == ENOENT || error == ENOTDIR) return failed(BoundedRead::Problem::Missing, "no such file");
  return failed(BoundedRead::Problem::Unreadable, std::strerror(error));
}

}  // namespace

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
  // Looked at before opening, since opening some devices already does something; and again
  // through the open descriptor, in case the name changed hands in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fromErrno(errno);
  if (!S_ISREG(info.st_mode))
    return failed(BoundedRead::Problem::NotRegular,
                  std::string("it is ") + kindOf(info.st_mode) + ", not a regular file");
  // O_NONBLOCK: a FIFO swapped in after the stat must not block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fromErrno(errno);
  BoundedRead out;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed(BoundedRead::Problem::NotRegular, "it is not a regular file");
  }
  const std::string tooLarge = "it is larger than " + sizeText(maxBytes);
  if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return failed(BoundedRead::Problem::TooLarge, tooLarge);
  }
  out.bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // One byte past the limit tells a file that grew while it was read. Once the size the file
  // gave is read, one more byte is read aside: the buffer grows (a copy of all it holds) only
  // for a file that did grow, or that gave no size, as some system files do.
  char spare = 0;
  while (true) {
    const bool full = got == out.bytes.size();
    if (full && got > maxBytes) break;
    const ssize_t n =
        full ? ::read(fd, &spare, 1) : ::read(fd, out.bytes.data() + got, out.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return failed(BoundedRead::Problem::Unreadable, std::strerror(error));
    }
    if (n == 0) break;
    if (full) {
      out.bytes.resize(std::min(maxBytes + 1, std::max<std::size_t>(got * 2, 4096)));
      out.bytes[got] = spare;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) return failed(BoundedRead::Problem::TooLarge, tooLarge);
  out.bytes.resize(got);
  return out;
}

}  // namespace eng
