/*
 * Turns asset names into absolute paths, reads files whole and replaces files on disk in one step.
 * Relative names go through findFile, which tests the name and then tries the roots in order;
 * fullPathForFilename, isFileExist and getDataFromFile build on it. The shared state is the list
 * of roots and the writable folder, both normalised by absoluteFolder, which the prefix test in
 * liesInside and the joins with "/" depend on. File system errors are taken as codes, not
 * exceptions, and their text goes to the caller's error string or to the log.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/BoundedRead.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTag = "engine";

// A NUL byte is spelled out as \0, so a name refused for holding one can still be read in the
// message.
std::string inQuotes(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

// Absolute, without a trailing slash (except for "/" itself).
std::string absoluteFolder(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec);
  // Without a usable working directory the path stays as given, and is still normalised below.
  if (ec) p = fs::path(path);
  // Works on the text alone: "/g/./a/../b/" becomes "/g/b/", and the loop below drops the last
  // slash.
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(path), ec);
}

// What stands at `path` when it is there but is not a regular file ("a folder", "a FIFO"), or ""
// when nothing is there.
std::string whatElseIsThere(const std::string& path) {
  std::error_code ec;
  switch (fs::status(fs::path(path), ec).type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// `path` with `root` + "/" as a prefix and a clean relative rest.
bool liesInside(const std::string& path, const std::string& root) {
  // The length test turns away the root itself, with or without its slash, so at least one
  // character of a name is left.
  if (root.empty() || path.size() <= root.size() + 1) return false;
  if (path.compare(0, root.size(), root) != 0) return false;
  // The prefix must end at a component: with root "/a/assets", the path "/a/assets2/x" matches
  // nine characters but has '2' where the slash belongs. Root "/" already ends in its slash.
  if (root != "/" && path[root.size()] != '/') return false;
  const size_t restStart = root == "/" ? 1 : root.size() + 1;
  return FileUtils::checkRelativeName(std::string_view(path).substr(restStart), nullptr);
}

std::string errnoText(int err) { return std::strerror(err); }

// A write may take only part of the bytes, so the loop goes on from what was accepted and retries
// when a signal interrupts it. On failure errno is left for the caller.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils instance;
  return instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
  searchPaths_ = {absoluteFolder("assets")};
  writablePath_ = absoluteFolder("writable");
}

void FileUtils::setSearchPaths(const std::vector<std::string>& roots) {
  searchPaths_.clear();
  for (const std::string& root : roots) addSearchPath(root);
}

void FileUtils::addSearchPath(const std::string& root) {
  if (root.empty()) return;
  searchPaths_.push_back(absoluteFolder(root));
}

bool FileUtils::setWritablePath(const std::string& path) {
  if (path.empty()) {
    Log::error(kTag, "writable folder: an empty path was given; keeping " + inQuotes(writablePath_));
    return false;
  }
  const std::string folder = absoluteFolder(path);
  std::error_code ec;
  fs::create_directories(fs::path(folder), ec);
  if (ec || !fs::is_directory(fs::path(folder), ec)) {
    Log::error(kTag, "writable folder " + inQuotes(folder) +
                         " cannot be created: " + (ec ? ec.message() : std::string("not a folder")));
    return false;
  }
  // Stored only once the folder is known to exist, so a failed call keeps the old one.
  writablePath_ = folder;
  return true;
}

const std::string& FileUtils::getWritablePath() const {
  // The default folder is made on first use, not when the program starts.
  std::error_code ec;
  if (!fs::is_directory(fs::path(writablePath_), ec)) {
    fs::create_directories(fs::path(writablePath_), ec);
    if (ec) {
      Log::error(kTag, "writable folder " + inQuotes(writablePath_) + " cannot be created: " + ec.message());
    }
  }
  // The path is returned even when the folder could not be made; the next call tries again.
  return writablePath_;
}

bool FileUtils::checkRelativeName(std::string_view name, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  // Must come first, since front() below needs a character to look at.
  if (name.empty()) return refuse("the name is empty");
  if (name.find('\0') != std::string_view::npos) return refuse("it contains a NUL byte");
  if (name.find('\\') != std::string_view::npos) return refuse("it contains a backslash");
  if (name.front() == '/') return refuse("it is an absolute path");
  size_t start = 0;
  // The "<=" gives a trailing slash one more round: for "a/" start reaches 2, the size, and the
  // empty part there is refused. For "a" start also becomes 2, past the size of 1, and the loop
  // ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty()) return refuse("it has an empty path component");
    if (part == "..") return refuse("it climbs out of the folder with \"..\"");
    if (part == ".") return refuse("it has a \".\" path component");
    start = end + 1;
  }
  return true;
}

std::string FileUtils::findFile(const std::string& name, std::string* error) const {
  if (!name.empty() && name.front() == '/') {
    // Reads the member rather than calling getWritablePath, so a lookup doesn't create the folder.
    const std::string& writable = writablePath_;
    bool allowed = liesInside(name, writable);
    for (const std::string& root : searchPaths_) allowed = allowed || liesInside(name, root);
    if (!allowed) {
      if (error) {
        *error = "refused file name " + inQuotes(name) +
                 ": an absolute path outside the asset folders and the writable folder";
      }
      return {};
    }
    if (isRegularFile(name)) return name;
    if (error) {
      const std::string other = whatElseIsThere(name);
      *error =
          "file " + inQuotes(name) + (other.empty() ? " not found" : " is " + other + ", not a regular file");
    }
    return {};
  }
  std::string why;
  if (!checkRelativeName(name, &why)) {
    if (error) *error = "refused file name " + inQuotes(name) + ": " + why;
    return {};
  }
  std::string other;  // the first thing by that name that is not a file, to say so
  for (const std::string& root : searchPaths_) {
    // Root "/" already carries its slash; joining it as the others would give "//name".
    std::string candidate = root == "/" ? "/" + name : root + "/" + name;
    if (isRegularFile(candidate)) return candidate;
    // Only the first such find is kept, and the search goes on: a folder called "x.png" in one
    // root doesn't hide a regular file of that name in a later one.
    if (other.empty()) {
      const std::string what = whatElseIsThere(candidate);
      if (!what.empty()) other = inQuotes(candidate) + " is " + what + ", not a regular file";
    }
  }
  if (error && !other.empty()) {
    *error = "file " + inQuotes(name) + " cannot be read: " + other;
  } else if (error) {
    std::string roots;
    for (const std::string& root : searchPaths_) roots += (roots.empty() ? "" : ", ") + inQuotes(root);
    *error = "file " + inQuotes(name) + " not found in the asset folders (" +
             (roots.empty() ? std::string("none set") : roots) + ")";
  }
  return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  std::string error;
  std::string path = findFile(name, &error);
  // Relies on findFile starting its refusals with "refused", as getDataFromFile does too.
  // Rewording those messages would silence the log line.
  if (path.empty() && error.rfind("refused", 0) == 0) Log::error(kTag, error);
  return path;
}

bool FileUtils::isFileExist(const std::string& path) const {
  // Unlike in findFile, an absolute path isn't held to the asset roots or the writable folder
  // here.
  if (!path.empty() && path.front() == '/') return isRegularFile(path);
  return !findFile(path, nullptr).empty();
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& path,
                                                                    std::string* error) const {
  std::string full = path;
  if (path.empty() || path.front() != '/') {
    std::string why;
    full = findFile(path, &why);
    if (full.empty()) {
      if (error) {
        *error = why;
      } else if (why.rfind("refused", 0) == 0) {
        Log::error(kTag, why);
      }
      return std::nullopt;
    }
  }
  BoundedBytes read = readBoundedBytes(full, kMaxFileBytes);
  if (!read) {
    if (error) {
      *error =
          "file " + inQuotes(full) +
          (read.problem == BoundedRead::Problem::Missing ? " not found" : " cannot be read: " + read.why);
    }
    return std::nullopt;
  }
  // The vector is a member of a local, which a return would copy; the move avoids duplicating up
  // to 64 MiB.
  return std::move(read.bytes);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path, std::string* error) const {
  auto bytes = getDataFromFile(path, error);
  if (!bytes) return std::nullopt;
  // Built from the byte range, so NUL bytes inside the file are kept.
  return std::string(bytes->begin(), bytes->end());
}

bool FileUtils::writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    std::string* error) const {
  auto fail = [&](const std::string& why) {
    const std::string line = "cannot write " + inQuotes(path) + ": " + why;
    if (error) {
      *error = line;
    } else {
      Log::error(kTag, line);
    }
    return false;
  };
  if (path.empty() || path.back() == '/') return fail("not a file name");
  const fs::path target(path);
  // A bare file name has no parent part, so "." stands in for the folder that is opened and synced
  // at the end.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");

  // The temporary file sits beside the target because a rename can replace a file atomically only
  // within one file system. mkstemp fills in the X's in place, and the later unlink and rename use
  // the resulting name.
  std::string tmpl = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return fail("cannot create a temporary file in " + inQuotes(folder) + ": " + errnoText(errno));

  // Keep the mode of the file being replaced; new files get the usual rw-r--r--.
  struct stat old {};
  ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

  const bool written = writeAll(fd, bytes);
  // errno is saved after each step, since the calls that follow may overwrite it.
  const int writeErr = errno;
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  const bool synced = written && ::fsync(fd) == 0;
  const int syncErr = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !synced || !closed) {
    ::unlink(tmpl.c_str());
    return fail(!written ? errnoText(writeErr) : !synced ? errnoText(syncErr) : "close failed");
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    // Saved before unlink, which may set errno itself.
    const int err = errno;
    ::unlink(tmpl.c_str());
    return fail(errnoText(err));
  }
  // The rename itself must reach the disk, or a crash could bring the old name back empty.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that can't be opened doesn't fail the call, as the new file is already in place.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool FileUtils::makeFolders(const std::string& path, std::string* why) {
  std::error_code ec, isFolder;
  // Its own error code for the second look: the first one holds the cause worth telling.
  if (fs::create_directories(fs::path(path), ec) || fs::is_directory(fs::path(path), isFolder)) return true;
  // The nearest part of the path that exists tells the real trouble: a file in the way, or a
  // folder that may not be written.
  fs::path existing = fs::path(path);
  std::error_code statError;
  // Climbs to the nearest entry that exists: if "shots/a" is a file, "shots/a/b" stops at
  // "shots/a". A relative path with no existing part ends up empty. symlink_status makes a
  // dangling link count as present.
  while (!existing.empty() && !fs::exists(fs::symlink_status(existing, statError)))
    existing = existing.parent_path();
  if (why) {
    if (!existing.empty() && !fs::is_directory(existing, statError)) {
      *why = inQuotes(existing.string()) + " is a file, not a folder";
    } else {
      *why = "cannot make " + inQuotes(path) + ": " + (ec ? ec.message() : std::string("unknown error"));
    }
  }
  return false;
}

std::string FileUtils::writablePathFor(const std::string& name) const {
  std::string why;
  // Checked before getWritablePath, which may create the folder, so a refused name leaves the disk
  // alone.
  if (!checkRelativeName(name, &why)) {
    Log::error(kTag, "refused writable file name " + inQuotes(name) + ": " + why);
    return {};
  }
  return getWritablePath() + "/" + name;
}

}  // namespace eng
