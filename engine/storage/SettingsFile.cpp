/*
 * Turns typed settings into text and reads such text back, keeping what it can of a damaged file.
 * Writing goes front to back, closing each record with a checksum of itself and the file with one
 * over everything before the end line. Reading judges the first line, then the end line, then each
 * record between them on its own. A fault is noted and reading goes on, except for an empty text
 * or another format version; the first fault found is the one reported.
 */
#include "engine/storage/SettingsFile.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/base/QuotedText.h"

namespace eng {
namespace {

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

  // Stops before the space and leaves it for space(), so two spaces in a row make the next read
  // fail. `out` is a view into the line, not a copy.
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
  // Decodes by appending, so `out` must come in empty; on false it may hold part of the text.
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

// The whole text has to be the number: 12abc is refused because reading stops at the a, and a
// value too large for T comes back as an error. No leading plus or space is taken.
template <typename T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty() || text[0] == '+') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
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

// Compares with the names settingTypeName() gives the writer, so both directions share one
// spelling. A new type has to join this list before its records can be read.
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

std::string lineProblem(int lineNumber, const std::string& what) {
  return "line " + std::to_string(lineNumber) + " " + what;
}

// "<record> XXXXXXXX": the record's own check, the CRC-32 of the text before the space.
constexpr std::size_t kRecordCheck = 9;

bool recordCheckHolds(std::string_view line) {
  if (line.size() <= kRecordCheck || line[line.size() - kRecordCheck] != ' ') return false;
  const std::string_view hex = line.substr(line.size() - 8);
  uint32_t crc = 0;
  for (const char c : hex) {
    const int digit = hexDigit(c);
    // The writer prints the check in lower case, so a capital digit means a changed byte even
    // where its value is the same.
    if (digit < 0 || (c >= 'A' && c <= 'F')) return false;
    crc = crc * 16 + static_cast<uint32_t>(digit);
  }
  return checksum(line.substr(0, line.size() - kRecordCheck)) == crc;
}

// One record line; false with `problem` set when it does not read.
bool readRecord(std::string_view text, int lineNumber, bool checked, std::string& key, StoredSetting& value,
                std::string& problem) {
  if (checked) {
    if (!recordCheckHolds(text)) {
      problem = lineProblem(lineNumber, "fails its check (a byte of it was changed or lost)");
      return false;
    }
    text.remove_suffix(kRecordCheck);
  }
  LineReader line(text);
  std::string_view typeName, valueText;
  // Each branch moves the reader on as it tests, so their order is the order of the line. The type
  // found first decides how the value is read: quoted for a string, a bare word for the rest.
  if (!line.word(typeName) || !typeFromName(typeName, value.type)) {
    problem = lineProblem(lineNumber, "does not start with bool, int, float or string");
  } else if (!line.space() || !line.quoted(key) || !line.space()) {
    problem = lineProblem(lineNumber, "has no well-formed quoted key");
  } else if (value.type == SettingType::String
                 ? !line.quoted(value.text) || !line.atEnd()
                 : !line.word(valueText) || !line.atEnd() || !validValue(value.type, valueText)) {
    problem = lineProblem(lineNumber, std::string("has no valid ") + settingTypeName(value.type) +
                                          " value for key " + quotedSettingText(key));
  } else {
    if (value.type != SettingType::String) value.text = valueText;
    return true;
  }
  return false;
}

// "end COUNT CRC" with CRC in 8 hex digits.
bool readEndLine(std::string_view text, std::size_t& count, uint32_t& crc) {
  LineReader footer(text);
  std::string_view word, countText, crcText;
  // The length is tested before from_chars is given eight characters; its end pointer reaching the
  // last of them means that all were hex digits.
  return footer.word(word) && word == "end" && footer.space() && footer.word(countText) && footer.space() &&
         footer.word(crcText) && footer.atEnd() && parseNumber(countText, count) && crcText.size() == 8 &&
         std::from_chars(crcText.data(), crcText.data() + 8, crc, 16).ptr == crcText.data() + 8;
}

}  // namespace

// These names are part of the file format: typeFromName() matches against them, so changing one
// makes records already written unreadable.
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

std::string quotedSettingText(std::string_view text) { return quotedText(text); }

bool readSettingInt(std::string_view text, int32_t& out) { return parseNumber(text, out); }
bool readSettingFloat(std::string_view text, float& out) { return parseNumber(text, out); }

// Without a precision, to_chars gives the shortest text that reads back as the same float, 0.1f as
// 0.1 for instance, whatever the locale.
std::string settingFloatText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string writeSettingsFile(const StoredSettings& values) {
  std::string out = kSettingsFileHeader;
  out += '\n';
  for (const auto& [key, value] : values) {
    // The record's check covers everything from here to the end of the value, without the space
    // before the check itself, as recordCheckHolds() expects.
    const std::size_t start = out.size();
    out += settingTypeName(value.type);
    out += ' ';
    appendQuoted(out, key);
    out += ' ';
    if (value.type == SettingType::String) {
      appendQuoted(out, value.text);
    } else {
      // Written bare, so the text must be one that validValue() accepts for the type, or the
      // record will not read back.
      out += value.text;
    }
    char check[16];
    std::snprintf(check, sizeof check, " %08x\n",
                  static_cast<unsigned>(checksum(std::string_view(out).substr(start))));
    out += check;
  }
  char footer[64];
  // Taken over the text so far, header and line breaks included; readSettingsFile() sums the same
  // bytes, up to the start of the end line.
  std::snprintf(footer, sizeof footer, "end %zu %08x\n", values.size(), static_cast<unsigned>(checksum(out)));
  out += footer;
  return out;
}

SettingsFileRead readSettingsFile(std::string_view text) {
  SettingsFileRead out;
  auto note = [&](const std::string& problem) {
    if (out.problem.empty()) out.problem = problem;
  };
  if (text.empty()) {
    out.problem = "the file is empty";
    return out;
  }
  const std::string_view first = text.substr(0, text.find('\n'));
  // An unrecognised first line counts as the current version, so the records under it must still
  // pass their own checks.
  const bool checked = first != kSettingsFileHeaderV1;
  if (first != kSettingsFileHeader && first != kSettingsFileHeaderV1) {
    int version = 0;
    if (first.substr(0, 15) == "settings-store " && parseNumber(first.substr(15), version)) {
      // A newer build's file: its records may not mean what they would here.
      out.problem = "its format version " + std::to_string(version) + " is not one this build reads";
      out.foreign = true;
      return out;
    }
    note("the first line is not \"" + std::string(kSettingsFileHeader) + "\"");
  }

  // Only whole lines count: a last line without its line break was cut in the middle.
  const std::size_t wholeEnd = text.back() == '\n' ? text.size() : text.rfind('\n') + 1;
  // Searching from wholeEnd - 2 steps over the final line break. A 16-character header and a
  // 14-character end line, each with its break, give wholeEnd 32; the search from 30 finds the
  // break at 16, so the end line starts at 17. With no earlier break, npos + 1 wraps to 0.
  const std::size_t lastStart = wholeEnd == 0 ? 0 : text.rfind('\n', wholeEnd - 2) + 1;
  std::size_t count = 0;
  uint32_t crc = 0;
  // Set when the checksum or the count disagrees, which points to no single line: in a
  // first-version file, a 10 turned into 90 still reads as a valid int.
  bool altered = false;
  const bool ended = wholeEnd == text.size() && lastStart > 0 && text.substr(lastStart, 4) == "end ";
  if (!ended) {
    note("the file is cut short (it does not finish with its end line)");
  } else if (!readEndLine(text.substr(lastStart, wholeEnd - 1 - lastStart), count, crc)) {
    note("its end line is malformed");
  } else if (checksum(text.substr(0, lastStart)) != crc) {
    note("its checksum does not match (the file was altered or damaged)");
    altered = true;
  }

  // Each record on its own, between the first line and the end line (or the last whole line).
  const std::size_t recordsEnd = ended ? lastStart : wholeEnd;
  std::size_t lineStart = first.size() + 1;
  for (int lineNumber = 2; lineStart < recordsEnd; ++lineNumber) {
    // recordsEnd lies just after a line break, so this search finds one for every line in the
    // loop.
    const std::size_t lineEnd = text.find('\n', lineStart);
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    std::string key, problem;
    StoredSetting value;
    if (!readRecord(line, lineNumber, checked, key, value, problem)) {
      ++out.lost;
      note(problem);
    } else if (out.values.count(key) != 0) {
      // The first value read under a key stays; the repeat counts as lost.
      ++out.lost;
      note(lineProblem(lineNumber, "repeats key " + quotedSettingText(key)));
    } else {
      out.values.emplace(std::move(key), std::move(value));
    }
  }
  // Compared only when nothing else is wrong, since a lost record would throw the count off
  // anyway.
  if (ended && out.problem.empty() && out.values.size() != count) {
    out.problem = "its end line counts " + std::to_string(count) + " records but it holds " +
                  std::to_string(out.values.size());
    altered = true;
  }
  // With a check on every record, the records that pass are what was written: the damage lies
  // elsewhere (a line removed whole, the end line), and only what is missing is lost.
  out.suspect = !checked && altered && out.lost == 0;
  return out;
}

}  // namespace eng
