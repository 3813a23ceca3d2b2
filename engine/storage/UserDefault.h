// The persistent settings store: bool, int, float and string values by key, kept in one text file
// in the writable folder. Every write saves the whole store at once, crash-safely (temporary file
// in the same folder, fsync, atomic rename, fsync of the folder), so a kill at any moment leaves
// either the old or the new file, never a mix.
// A damaged file reads as the defaults with one error line, and is moved aside as
// "<file>.corrupt-N" (never written over or deleted). Main thread only.
//
// The file, one entry a line in byte order of the keys; keys and strings are quoted, with
// \" \\ \n \r \t and \xHH for the other control bytes (UTF-8 stays as it is):
//   settings-store 1
//   float "AdScale" 0.9713542
//   int "LevelComplate" 3
//   bool "isMusicOn" true
//   string "name" "Chef \"Pino\""
//   end 4 1a2b3c4d
// The end line counts the entries and carries the CRC-32 (hex) of every byte before it, so a cut
// or altered file is caught. Floats are written in the shortest form that reads back bit for bit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace eng {

enum class SettingType { Bool, Int, Float, String };

const char* settingTypeName(SettingType type);  // "bool", "int", "float", "string"

class UserDefault {
 public:
  // Told of every write after it has been saved (or failed to save): the key, the value's type
  // and the value as text ("true"/"false", decimal int, shortest round-trip float, raw string).
  using Observer = std::function<void(const std::string& key, SettingType type, const std::string& value)>;

  static constexpr const char* kHeader = "settings-store 1";
  // The name hosts give the store inside their writable folder.
  static constexpr const char* kFileName = "settings.txt";

  static UserDefault& getInstance();
  // Drops the process-wide store (its values, file path and observer); the next getInstance()
  // starts empty with no file. For tests and for a host that starts over; references taken
  // before the reset must not be used after it.
  static void resetInstance();

  UserDefault() = default;
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  // Points the store at `path` (the host passes its writable folder + a file name) and replaces
  // the values in memory with the file's. A missing file is a fresh store. Returns false, with
  // one error line, when the file is damaged (it is moved aside and the store starts empty) or
  // cannot be read (the store starts empty and will not write over it). An empty path or one
  // ending in '/' is refused with an error line and changes nothing.
  // Until a path is set, values live in memory only.
  bool setStorePath(const std::string& path);
  const std::string& storePath() const { return path_; }

  // Each set stores the value (replacing one of any type under that key) and saves at once.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int32_t value);
  void setFloatForKey(const std::string& key, float value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Absent keys read as `defaultValue`. A key that holds another type also reads as the
  // default, with an error line naming the key and both types.
  bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
  int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0) const;
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

  bool hasKey(const std::string& key) const { return values_.count(key) != 0; }

  // Saves the store now. Returns false when there is no file set or the save failed; a failure
  // logs one error line (repeated failures stay quiet until a save succeeds again) and loses
  // nothing in memory: the next write or flush tries again.
  bool flush();

  // Installs the write observer and returns the previous one; empty removes it.
  Observer setObserver(Observer observer);

 private:
  struct Value {
    SettingType type = SettingType::String;
    std::string text;  // as handed to the observer
  };

  void set(const std::string& key, SettingType type, std::string text);
  const Value* find(const std::string& key, SettingType type) const;
  std::string serialize() const;
  bool load();
  bool writeFile(const std::string& contents, std::string& problem) const;

  std::string path_;
  std::map<std::string, Value> values_;
  Observer observer_;
  bool saveFailing_ = false;  // a failed save has been logged; stay quiet until one succeeds
  bool blocked_ = false;      // the file could not be read or moved aside: never write over it
  bool warnedNoPath_ = false;
};

}  // namespace eng
