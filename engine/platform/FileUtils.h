// Where the game's files live: the asset search path (read-only roots, searched in order) and the
// writable folder (settings store, screenshots), plus whole-file reads and crash-safe writes.
// Names handed to the lookups are relative, slash-separated asset names; a name that would leave
// its folder is refused with one error line naming it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
 public:
  // Whole-file reads refuse anything larger: the largest asset is a few hundred KiB, and a
  // picture's pixels are capped at kMaxImageBytes anyway.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

  // The process-wide instance, created on first use with the defaults (see reset()).
  static FileUtils& getInstance();

  // Back to the defaults: one search root "assets" and the writable folder "writable", both in
  // the working directory at the time of the call. Tests call it between cases.
  void reset();

  // Asset roots, searched in order. Relative roots are made absolute against the working
  // directory when they are set; trailing slashes are dropped. Empty entries are ignored.
  void setSearchPaths(const std::vector<std::string>& roots);
  void addSearchPath(const std::string& root);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

  // The writable folder, created (with its parents) if missing. Returned without a trailing
  // slash, so getWritablePath() + "/Plumora_PS.png" is a well-formed path. setWritablePath
  // returns false (and logs one line) when the folder cannot be created; the old one stays.
  bool setWritablePath(const std::string& path);
  const std::string& getWritablePath() const;

  // Absolute path of the first existing regular file `name` under an asset root, or "" if none.
  // An absolute path is accepted only when it lies inside the writable folder or an asset root
  // (a screenshot reloaded as a sprite). Refused names (see checkRelativeName) log one error
  // line; a name that merely does not exist logs nothing.
  std::string fullPathForFilename(const std::string& name) const;
  // The same lookup without logging: "" and, in `error`, why (refused or not found).
  std::string findFile(const std::string& name, std::string* error) const;

  // Whether a file exists: absolute paths as given, relative names through the asset roots.
  bool isFileExist(const std::string& path) const;

  // Whole-file reads. Absolute paths are read as given (they come from this class or from the
  // caller's own code); relative names go through fullPathForFilename. nullopt when the file is
  // missing, refused, not a regular file, larger than kMaxFileBytes or unreadable; with `error`
  // the reason is returned there, else nothing is logged beyond a refusal.
  std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& path,
                                                           std::string* error = nullptr) const;
  std::optional<std::string> getStringFromFile(const std::string& path, std::string* error = nullptr) const;

  // Writes `bytes` so that `path` holds either its old content or all of the new one, even if
  // the process or the machine dies part-way: temporary file in the same folder, write, fsync,
  // rename over `path`, fsync the folder. The folder must exist. On failure returns false and
  // leaves `path` untouched; the reason, naming the file, goes to `error` if given, else to the
  // log as one error line.
  bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string* error = nullptr) const;

  // Absolute path of `name` inside the writable folder, or "" (one error line) when the name is
  // refused by checkRelativeName. The file need not exist.
  std::string writablePathFor(const std::string& name) const;

  // Makes the folder `path` with its parents. On failure returns false with the true cause in
  // `why`, e.g. "\"shots/a\" is a file, not a folder" or "cannot make \"/x\": Permission denied".
  static bool makeFolders(const std::string& path, std::string* why);

  // Whether `name` is a plain relative name that stays inside the folder it is looked up in:
  // not empty, not absolute, no "." or ".." component, no empty component ("a//b", trailing
  // "/"), no backslash and no NUL. On refusal `why` says which rule it broke.
  static bool checkRelativeName(std::string_view name, std::string* why);

 private:
  FileUtils();

  std::vector<std::string> searchPaths_;
  std::string writablePath_;
};

}  // namespace eng
