#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "settings";

std::unique_ptr<UserDefault>& instanceSlot() {
  static std::unique_ptr<UserDefault> instance;
  return instance;
}

uint32_t checksum(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; a settings file never comes near that, but feed it in pieces anyway.
  while (!bytes.empty()) {
    const auto piece = static_cast<uInt>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), piece);
    bytes.remove_prefix(piece);
  }
  return static_cast<uint32_t>(crc);
}

std::string errnoText(int error) { return std::strerror(error); }

void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buffer[5];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
          out += buffer;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// A key as it may appear in a log line (quoted and escaped, so it cannot break the line).
std::string shown(std::string_view key) {
  std::string out;
  appendQuoted(out, key);
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one line of the file, left to right. Every read returns false on bad input.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  bool word(std::string_view& out) {
    const size_t end = rest_.find(' ');
    out = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
    return !out.empty();
  }
  bool space() {
    if (rest_.empty() || rest_[0] != ' ') return false;
    rest_.remove_prefix(1);
    return true;
  }
  bool quoted(std::string& out) {
    if (rest_.empty() || rest_[0] != '"') return false;
    size_t i = 1;
    for (; i < rest_.size() && rest_[i] != '"'; ++i) {
      if (rest_[i] != '\\') {
        out += rest_[i];
        continue;
      }
      if (++i >= rest_.size()) return false;
      switch (rest_[i]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'x': {
          if (i + 2 >= rest_.size()) return false;
          const int high = hexDigit(rest_[i + 1]);
          const int low = hexDigit(rest_[i + 2]);
          if (high < 0 || low < 0) return false;
          out += static_cast<char>(high * 16 + low);
          i += 2;
          break;
        }
        default:
          return false;
      }
    }
    if (i >= rest_.size()) return false;
    rest_.remove_prefix(i + 1);
    return true;
  }
  bool atEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

template <typename T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty() || text[0] == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

std::string floatText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Checks one value's text against its type; the text is kept as written.
bool validValue(SettingType type, std::string_view text) {
  switch (type) {
    case SettingType::Bool:
      return text == "true" || text == "false";
    case SettingType::Int: {
      int32_t value;
      return parseNumber(text, value);
    }
    case SettingType::Float: {
      float value;
      return parseNumber(text, value);
    }
    case SettingType::String:
      return true;
  }
  return false;
}

bool typeFromName(std::string_view name, SettingType& type) {
  for (const SettingType candidate :
       {SettingType::Bool, SettingType::Int, SettingType::Float, SettingType::String}) {
    if (name == settingTypeName(candidate)) {
      type = candidate;
      return true;
    }
  }
  return false;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Moves a damaged file to the first free "<path>.corrupt-N". Returns the new name, or empty with
// `problem` set.
std::string moveAside(const std::string& path, std::string& problem) {
  for (int n = 1; n < 1000; ++n) {
    const std::string target = path + ".corrupt-" + std::to_string(n);
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0) continue;
    if (::rename(path.c_str(), target.c_str()) == 0) return target;
    problem = errnoText(errno);
    return {};
  }
  problem = "999 damaged copies are already kept beside it";
  return {};
}

}  // namespace

const char* settingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Bool:
      return "bool";
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "?";
}

UserDefault& UserDefault::getInstance() {
  std::unique_ptr<UserDefault>& slot = instanceSlot();
  if (!slot) slot = std::make_unique<UserDefault>();
  return *slot;
}

void UserDefault::resetInstance() { instanceSlot().reset(); }

bool UserDefault::setStorePath(const std::string& path) {
  if (path.empty() || path.back() == '/') {
    Log::printf(LogLevel::Error, kTag, "setStorePath(%s): give the path of a file, not %s",
                shown(path).c_str(), path.empty() ? "an empty one" : "a folder");
    return false;
  }
  path_ = path;
  values_.clear();
  saveFailing_ = false;
  blocked_ = false;
  return load();
}

bool UserDefault::load() {
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // a fresh install
    Log::printf(LogLevel::Error, kTag,
                "settings store \"%s\" could not be read (%s); reading the defaults and leaving the file as "
                "it is",
                path_.c_str(), errnoText(errno).c_str());
    blocked_ = true;
    return false;
  }
  std::string contents;
  struct stat info;
  bool readable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  int readError = readable ? 0 : EISDIR;
  while (readable) {
    char buffer[8192];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readError = errno;
      readable = false;
    }
    if (n <= 0) break;
    contents.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (!readable) {
    Log::printf(LogLevel::Error, kTag,
                "settings store \"%s\" could not be read (%s); reading the defaults and leaving it as it is",
                path_.c_str(),
                readError == EISDIR ? "it is not a regular file" : errnoText(readError).c_str());
    blocked_ = true;
    return false;
  }

  std::string problem;
  std::map<std::string, Value> parsed;
  const std::string_view text(contents);
  const size_t footerStart = text.empty() ? 0 : text.rfind('\n', text.size() - 2) + 1;
  if (text.empty()) {
    problem = "the file is empty";
  } else if (text.substr(0, text.find('\n')) != kHeader) {
    const std::string_view first = text.substr(0, text.find('\n'));
    int version = 0;
    if (first.substr(0, 15) == "settings-store " && parseNumber(first.substr(15), version)) {
      problem = "its format version " + std::to_string(version) + " is not one this build reads";
    } else {
      problem = "the first line is not \"" + std::string(kHeader) + "\"";
    }
  } else if (text.back() != '\n' || text.substr(footerStart, 4) != "end ") {
    problem = "the file is cut short (it does not finish with its end line)";
  } else {
    LineReader footer(text.substr(footerStart, text.size() - 1 - footerStart));
    std::string_view word, countText, crcText;
    size_t count = 0;
    uint32_t crc = 0;
    if (!footer.word(word) || !footer.space() || !footer.word(countText) || !footer.space() ||
        !footer.word(crcText) || !footer.atEnd() || !parseNumber(countText, count) || crcText.size() != 8 ||
        std::from_chars(crcText.data(), crcText.data() + 8, crc, 16).ptr != crcText.data() + 8) {
      problem = "its end line is malformed";
    } else if (checksum(text.substr(0, footerStart)) != crc) {
      problem = "its checksum does not match (the file was altered or damaged)";
    } else {
      size_t lineStart = text.find('\n') + 1;
      for (int lineNumber = 2; lineStart < footerStart && problem.empty(); ++lineNumber) {
        const size_t lineEnd = text.find('\n', lineStart);
        LineReader line(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        std::string_view typeName, valueText;
        SettingType type;
        std::string key;
        Value value;
        if (!line.word(typeName) || !typeFromName(typeName, type)) {
          problem = "line " + std::to_string(lineNumber) + " does not start with bool, int, float or string";
        } else if (!line.space() || !line.quoted(key) || !line.space()) {
          problem = "line " + std::to_string(lineNumber) + " has no well-formed quoted key";
        } else if (type == SettingType::String
                       ? !line.quoted(value.text) || !line.atEnd()
                       : !line.word(valueText) || !line.atEnd() || !validValue(type, valueText)) {
          problem = "line " + std::to_string(lineNumber) + " has no valid " + settingTypeName(type) +
                    " value for key " + shown(key);
        } else if (parsed.count(key) != 0) {
          problem = "line " + std::to_string(lineNumber) + " repeats key " + shown(key);
        } else {
          value.type = type;
          if (type != SettingType::String) value.text = valueText;
          parsed.emplace(std::move(key), std::move(value));
        }
      }
      if (problem.empty() && parsed.size() != count) {
        problem = "its end line counts " + std::to_string(count) + " entries but it holds " +
                  std::to_string(parsed.size());
      }
    }
  }
  if (problem.empty()) {
    values_ = std::move(parsed);
    return true;
  }

  std::string moveProblem;
  const std::string keptAs = moveAside(path_, moveProblem);
  if (keptAs.empty()) {
    blocked_ = true;
    Log::printf(
        LogLevel::Error, kTag,
        "settings store \"%s\" is damaged: %s; reading the defaults. It could not be moved aside (%s), "
        "so it is left as it is and changes are kept in memory only",
        path_.c_str(), problem.c_str(), moveProblem.c_str());
  } else {
    Log::printf(LogLevel::Error, kTag,
                "settings store \"%s\" is damaged: %s; reading the defaults, the file is kept as \"%s\"",
                path_.c_str(), problem.c_str(), keptAs.c_str());
  }
  return false;
}

std::string UserDefault::serialize() const {
  std::string out = kHeader;
  out += '\n';
  for (const auto& [key, value] : values_) {
    out += settingTypeName(value.type);
    out += ' ';
    appendQuoted(out, key);
    out += ' ';
    if (value.type == SettingType::String) {
      appendQuoted(out, value.text);
    } else {
      out += value.text;
    }
    out += '\n';
  }
  char footer[64];
  std::snprintf(footer, sizeof footer, "end %zu %08x\n", values_.size(),
                static_cast<unsigned>(checksum(out)));
  out += footer;
  return out;
}

bool UserDefault::writeFile(const std::string& contents, std::string& problem) const {
  const std::string temporary = path_ + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
  if (problem.empty() && ::fsync(fd) != 0) problem = "syncing \"" + temporary + "\": " + errnoText(errno);
  if (::close(fd) != 0 && problem.empty()) problem = "closing \"" + temporary + "\": " + errnoText(errno);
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
  if (!writeFile(serialize(), problem)) {
    if (!saveFailing_) {
      Log::printf(
          LogLevel::Error, kTag,
          "settings store \"%s\" could not be saved (%s); the values stay in memory and are saved with "
          "the next change",
          path_.c_str(), problem.c_str());
      saveFailing_ = true;
    }
    return false;
  }
  saveFailing_ = false;
  return true;
}

UserDefault::Observer UserDefault::setObserver(Observer observer) {
  return std::exchange(observer_, std::move(observer));
}

void UserDefault::set(const std::string& key, SettingType type, std::string text) {
  Value& value = values_[key];
  value.type = type;
  value.text = std::move(text);
  flush();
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
  set(key, SettingType::Float, floatText(value));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
  set(key, SettingType::String, value);
}

const UserDefault::Value* UserDefault::find(const std::string& key, SettingType type) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  if (it->second.type != type) {
    Log::printf(LogLevel::Error, kTag,
                "settings key %s holds a value of type %s, not %s; reading the default", shown(key).c_str(),
                settingTypeName(it->second.type), settingTypeName(type));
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
  if (value) parseNumber(value->text, out);
  return out;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
  const Value* value = find(key, SettingType::Float);
  float out = defaultValue;
  if (value) parseNumber(value->text, out);
  return out;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
  const Value* value = find(key, SettingType::String);
  return value ? value->text : defaultValue;
}

}  // namespace eng
