#include "engine/storage/UserDefault.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/BoundedRead.h"

namespace eng {
namespace {

constexpr const char* kTag = "settings";
constexpr const char* kTemporaryMark = ".tmp-";

std::unique_ptr<UserDefault>& instanceSlot() {
  static std::unique_ptr<UserDefault> instance;
  return instance;
}

std::string errnoText(int error) { return std::strerror(error); }

void (*stepHook)(const char* step) = nullptr;

// Each moment a kill matters to: just before a file's bytes are made durable, and just before a
// name is moved. Tests stop a writer at each in turn.
void step(const char* what) {
  if (stepHook) stepHook(what);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes `bytes` to `path`, which must not exist yet, and syncs it; false with `problem` set.
bool writeNewFile(const std::string& path, std::string_view bytes, std::string& problem) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "creating \"" + path + "\": " + errnoText(errno);
    return false;
  }
  while (!bytes.empty() && problem.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = "writing \"" + path + "\": " + errnoText(n < 0 ? errno : EIO);
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  step("sync-copy");
  if (problem.empty() && ::fsync(fd) != 0) problem = "syncing \"" + path + "\": " + errnoText(errno);
  if (::close(fd) != 0 && problem.empty()) problem = "closing \"" + path + "\": " + errnoText(errno);
  if (!problem.empty()) ::unlink(path.c_str());
  return problem.empty();
}

// Keeps a copy of a damaged file's bytes as the first free "<path>.corrupt-N", leaving the file
// itself in place until the repaired one replaces it: a kill at any moment leaves a store.
// Returns the copy's name, or empty with `problem` set.
std::string keepDamagedCopy(const std::string& path, std::string_view bytes, std::string& problem) {
  for (int n = 1; n < 1000; ++n) {
    std::string target = path + ".corrupt-" + std::to_string(n);
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0) continue;
    if (writeNewFile(target, bytes, problem)) return target;
    return {};
  }
  problem = "999 damaged copies are already kept beside it";
  return {};
}

// A name beside `path` that no other writer uses, nor this one again: "<path>.tmp-<pid>-<n>".
std::string temporaryName(const std::string& path) {
  static unsigned counter = 0;
  return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Creates a temporary file of this writer's own; the descriptor, or -1 with errno set.
int createTemporary(const std::string& path, std::string& name) {
  // A name can only be taken already by a file a killed writer of the same pid left behind.
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(path);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Removes the temporary files that writers killed part-way through a save left beside `path`:
// those whose process is gone. A live writer's file is left alone.
void sweepTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + kTemporaryMark;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) != prefix) continue;
    const long pid = std::strtol(std::string(name.substr(prefix.size())).c_str(), nullptr, 10);
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) {
      ::unlink((folder + "/" + std::string(name)).c_str());
    }
  }
  ::closedir(dir);
}

}  // namespace

UserDefault& UserDefault::getInstance() {
  std::unique_ptr<UserDefault>& slot = instanceSlot();
  if (!slot) slot = std::make_unique<UserDefault>();
  return *slot;
}

void UserDefault::resetInstance() { instanceSlot().reset(); }

void UserDefault::setStepHookForTest(void (*hook)(const char* step)) { stepHook = hook; }

bool UserDefault::setStorePath(const std::string& path) {
  if (path.empty() || path.back() == '/') {
    Log::printf(LogLevel::Error, kTag, "setStorePath(%s): give the path of a file, not %s",
                quotedSettingText(path).c_str(), path.empty() ? "an empty one" : "a folder");
    return false;
  }
  path_ = path;
  values_.clear();
  saveFailing_ = false;
  blocked_ = false;
  return load();
}

bool UserDefault::load() {
  sweepTemporaries(path_);
  const BoundedRead read = readBoundedFile(path_, kMaxFileBytes);
  // A missing file is a fresh install, or a store the user cleared: the previous generation
  // beside it is not brought back.
  if (read.problem == BoundedRead::Problem::Missing) return true;
  if (!read) {
    Log::printf(LogLevel::Error, kTag,
                "settings store \"%s\" could not be read (%s); reading the defaults and leaving it as it is",
                path_.c_str(), read.why.c_str());
    blocked_ = true;
    return false;
  }
  SettingsFileRead parsed = readSettingsFile(read.bytes);
  if (parsed.whole()) {
    values_ = std::move(parsed.values);
    return true;
  }
  return recover(parsed, read.bytes);
}

// The file is damaged: keeps what reads of it, brings the rest back from the previous
// generation, keeps a copy of the damaged bytes and saves what was recovered over the file.
bool UserDefault::recover(const SettingsFileRead& damaged, std::string_view bytes) {
  values_ = damaged.values;
  size_t restored = 0;
  const std::string previous = path_ + kPreviousSuffix;
  std::string previousProblem;
  if (const BoundedRead older = readBoundedFile(previous, kMaxFileBytes); older) {
    const SettingsFileRead parsed = readSettingsFile(older.bytes);
    // Records that read on their own are newer than the generation before, unless the damage
    // hides in one of them (a file of the first version): then the older value of every record
    // the two share is the safe one.
    for (const auto& [key, value] : parsed.values) {
      auto [it, added] = values_.emplace(key, value);
      if (!added && damaged.suspect && (it->second.type != value.type || it->second.text != value.text)) {
        it->second = value;
        added = true;
      }
      restored += added ? 1 : 0;
    }
  } else if (older.problem != BoundedRead::Problem::Missing) {
    previousProblem = "\"" + previous + "\" could not be read either (" + older.why + ")";
  }
  std::string what =
      std::to_string(damaged.values.size()) + " records read, " + std::to_string(damaged.lost) + " lost";
  if (damaged.foreign) what = "none of its records are read";
  if (restored > 0) what += ", " + std::to_string(restored) + " taken from \"" + previous + "\"";
  if (!previousProblem.empty()) what += ", " + previousProblem;

  std::string copyProblem;
  const std::string keptAs = keepDamagedCopy(path_, bytes, copyProblem);
  if (keptAs.empty()) {
    blocked_ = true;
    Log::printf(
        LogLevel::Error, kTag,
        "settings store \"%s\" is damaged: %s; %s. No copy of it could be kept (%s), so it is left as "
        "it is and changes are kept in memory only",
        path_.c_str(), damaged.problem.c_str(), what.c_str(), copyProblem.c_str());
    return false;
  }
  Log::printf(LogLevel::Error, kTag, "settings store \"%s\" is damaged: %s; %s; its bytes are kept as \"%s\"",
              path_.c_str(), damaged.problem.c_str(), what.c_str(), keptAs.c_str());
  // The damaged file is not the generation before anything: the repaired one replaces it
  // without taking the place of the last good generation.
  repairing_ = true;
  for (const auto& [key, value] : values_) unsaved_.insert(key);
  flush();
  repairing_ = false;
  return false;
}

// The file about to be replaced becomes the previous generation: a second name for it (a hard
// link), so the file itself is never missing, whenever a kill comes.
void UserDefault::keepPreviousGeneration() const {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = temporaryName(path_);
    if (::link(path_.c_str(), temporary.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return;  // no file yet, or a file system without hard links: there is no older generation
    }
    // Where a kill left the store and its previous generation as one file, the rename does
    // nothing and leaves the second name behind; it goes either way.
    step("keep-previous");
    ::rename(temporary.c_str(), (path_ + kPreviousSuffix).c_str());
    step("previous-kept");
    ::unlink(temporary.c_str());
    return;
  }
}

bool UserDefault::writeFile(const std::string& contents, std::string& problem) const {
  if (contents.size() > kMaxFileBytes) {
    problem = "it would be larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  std::string temporary;
  const int fd = createTemporary(path_, temporary);
  if (fd < 0) {
    problem = "creating \"" + temporary + "\": " + errnoText(errno);
    return false;
  }
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0 && problem.empty()) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      problem = "writing \"" + temporary + "\": " + errnoText(n < 0 ? errno : EIO);
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  step("sync-new");
  if (problem.empty() && ::fsync(fd) != 0) problem = "syncing \"" + temporary + "\": " + errnoText(errno);
  if (::close(fd) != 0 && problem.empty()) problem = "closing \"" + temporary + "\": " + errnoText(errno);
  if (problem.empty() && !repairing_) keepPreviousGeneration();
  if (problem.empty()) step("replace");
  if (problem.empty() && ::rename(temporary.c_str(), path_.c_str()) != 0) {
    problem = "renaming \"" + temporary + "\" over it: " + errnoText(errno);
  }
  if (!problem.empty()) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Makes the rename itself survive a power cut. Some file systems cannot sync a folder; the new
  // file is complete either way, so that is not a failure.
  const int folder = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  step("sync-folder");
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

bool UserDefault::flush() {
  if (path_.empty()) {
    if (!warnedNoPath_) {
      Log::write(LogLevel::Warn, kTag, "settings store has no file set; values are kept in memory only");
      warnedNoPath_ = true;
    }
    return false;
  }
  if (blocked_) return false;
  std::string problem;
  if (!writeFile(writeSettingsFile(values_), problem)) {
    // Said once for each key the failure leaves unsaved, with its cause; said again only after
    // a save has succeeded in between.
    std::string keys;
    size_t named = 0;
    for (const std::string& key : unsaved_) {
      if (!reported_.insert(key).second) continue;
      keys += (named++ == 0 ? "" : ", ") + quotedSettingText(key);
    }
    if (!keys.empty() || (unsaved_.empty() && !saveFailing_)) {
      Log::printf(
          LogLevel::Error, kTag,
          "settings store \"%s\" could not be saved (%s); %s%s kept in memory and saved again at the next "
          "change, pause or exit",
          path_.c_str(), problem.c_str(), keys.empty() ? "the values are" : keys.c_str(),
          keys.empty() ? "" : (named == 1 ? " is" : " are"));
    }
    saveFailing_ = true;
    return false;
  }
  saveFailing_ = false;
  unsaved_.clear();
  reported_.clear();
  return true;
}

bool UserDefault::fileHoldsStore() const {
  return !path_.empty() && !blocked_ && !saveFailing_ && unsaved_.empty();
}

bool UserDefault::flushIfUnsaved() { return unsaved_.empty() || flush(); }

UserDefault::Observer UserDefault::setObserver(Observer observer) {
  return std::exchange(observer_, std::move(observer));
}

void UserDefault::set(const std::string& key, SettingType type, std::string text) {
  // The file already holds the store as it is when every write so far reached it: a value set
  // to what it was changes nothing there, and saving it again would cost the launch, which
  // sets the same few switches every time, two syncs of the disk each.
  const auto held = values_.find(key);
  const bool same =
      held != values_.end() && held->second.type == type && held->second.text == text && fileHoldsStore();
  Value& value = values_[key];
  value.type = type;
  value.text = std::move(text);
  if (!same) {
    if (!path_.empty()) unsaved_.insert(key);
    flush();
  }
  if (observer_) {
    // Copies, so an observer that writes again cannot pull the strings from under itself.
    const Value copy = values_[key];
    observer_(key, copy.type, copy.text);
  }
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
  set(key, SettingType::Bool, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const std::string& key, int32_t value) {
  set(key, SettingType::Int, std::to_string(value));
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
  set(key, SettingType::Float, settingFloatText(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  set(key, SettingType::String, value);
}

const UserDefault::Value* UserDefault::find(const std::string& key, SettingType type) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.type != type) {
    Log::printf(LogLevel::Error, kTag,
                "settings key %s holds a value of type %s, not %s; reading the default",
                quotedSettingText(key).c_str(), settingTypeName(it->second.type), settingTypeName(type));
    return nullptr;
  }
  return &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
  const Value* value = find(key, SettingType::Bool);
  return value ? value->text == "true" : defaultValue;
}

int32_t UserDefault::getIntegerForKey(const std::string& key, int32_t defaultValue) const {
  const Value* value = find(key, SettingType::Int);
  int32_t out = defaultValue;
  if (value) readSettingInt(value->text, out);
  return out;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
  const Value* value = find(key, SettingType::Float);
  float out = defaultValue;
  if (value) readSettingFloat(value->text, out);
  return out;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  const Value* value = find(key, SettingType::String);
  return value ? value->text : defaultValue;
}

}  // namespace eng
