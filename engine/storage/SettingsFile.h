// The settings store's file format, apart from the file itself: turning the values into the
// file's text and reading them back, record by record, so that a damaged line loses only itself.
//   settings-store 2
//   float "AdScale" 0.9713542 5d1f00a2
//   int "LevelComplate" 3 0c4e91b7
//   bool "isMusicOn" true 8a6e2f10
//   string "name" "Chef \"Pino\"" 77f3d0e4
//   end 4 1a2b3c4d
// One record a line in byte order of the keys; keys and strings are quoted, with \" \\ \n \r \t
// and \xHH for the other control bytes (UTF-8 stays as it is). Each record ends with the CRC-32
// (hex) of the line before it, so a changed byte in a key or a value loses that record alone and
// nothing made up is kept. The end line counts the records and carries the CRC-32 of every byte
// before it, so a cut file, or a line removed whole, is caught.
// Files of the first version (the same, without a check on each record) are still read; the
// store always writes the second.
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

inline constexpr const char* kSettingsFileHeader = "settings-store 2";
inline constexpr const char* kSettingsFileHeaderV1 = "settings-store 1";

struct SettingsFileRead {
  StoredSettings values;  // every record that reads on its own
  std::string problem;    // empty when the file is whole: header, every record, count and checksum
  std::size_t lost = 0;   // record lines that could not be read
  bool foreign = false;   // another format version: no record was taken from it
  // A first-version file whose every record line reads, yet whose checksum or count says it
  // was altered: the damage hides inside a record that still reads, and with no check of their
  // own no record can be told from the others.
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
