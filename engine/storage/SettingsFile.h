// The settings store's file format, apart from the file itself: turning the values into the
// file's text and reading them back, record by record, so that a damaged line loses only itself.
//   settings-store 1
//   float "AdScale" 0.9713542
//   int "LevelComplate" 3
//   bool "isMusicOn" true
//   string "name" "Chef \"Pino\""
//   end 4 1a2b3c4d
// One record a line in byte order of the keys; keys and strings are quoted, with \" \\ \n \r \t
// and \xHH for the other control bytes (UTF-8 stays as it is). The end line counts the records
// and carries the CRC-32 (hex) of every byte before it, so a cut or altered file is caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

enum class SettingType { Bool, Int, Float, String };

const char* settingTypeName(SettingType type);  // "bool", "int", "float", "string"

struct StoredSetting {
  SettingType type = SettingType::String;
  std::string text;  // "true"/"false", decimal int, shortest round-trip float, raw string
};

using StoredSettings = std::map<std::string, StoredSetting>;

inline constexpr const char* kSettingsFileHeader = "settings-store 1";

struct SettingsFileRead {
  StoredSettings values;  // every record that reads on its own
  std::string problem;    // empty when the file is whole: header, every record, count and checksum
  std::size_t lost = 0;   // record lines that could not be read
  bool foreign = false;   // another format version: no record was taken from it
  // Every record line read, yet the checksum or the count says the file was altered: the
  // damage hides inside a record that still reads, and no record can be told from the others.
  bool suspect = false;
  bool whole() const { return problem.empty(); }
};

std::string writeSettingsFile(const StoredSettings& values);
SettingsFileRead readSettingsFile(std::string_view text);

// A key or string as the file writes it, quoted and escaped: also how log lines show keys.
std::string quotedSettingText(std::string_view text);
// The value texts of the file: read back whole or not at all.
bool readSettingInt(std::string_view text, int32_t& out);
bool readSettingFloat(std::string_view text, float& out);
std::string settingFloatText(float value);

}  // namespace eng
