// The persistent settings store: bool, int, float and string values by key, kept in one text file
// in the writable folder (the format: SettingsFile.h). Every write that changes a value saves the
// whole store at once, crash-safely (a temporary file of this writer's own in the same folder,
// fsync, atomic rename, fsync of the folder), so a kill at any moment leaves either the old or
// the new file, never a mix; the file it replaces stays beside it as "<file>.previous", the last
// good generation. A damaged file loses only its damaged records: every record that reads on its
// own is kept, the lost ones come back from the previous generation, one error line says so, a
// copy of the damaged bytes is kept as "<file>.corrupt-N" (never written over or deleted) and the
// repaired store replaces the file, leaving the previous generation as it was. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/storage/SettingsFile.h"

namespace eng {

class UserDefault {
 public:
  // Told of every write after it has been saved (or failed to save): the key, the value's type
  // and the value as text ("true"/"false", decimal int, shortest round-trip float, raw string).
  using Observer = std::function<void(const std::string& key, SettingType type, const std::string& value)>;

  static constexpr const char* kHeader = kSettingsFileHeader;
  // The name hosts give the store inside their writable folder.
  static constexpr const char* kFileName = "settings.txt";
  // Beside the file: the generation it replaced.
  static constexpr const char* kPreviousSuffix = ".previous";
  // A store file larger than this is refused when read, and never written.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  static UserDefault& getInstance();
  // Drops the process-wide store (its values, file path and observer); the next getInstance()
  // starts empty with no file. For tests and for a host that starts over; references taken
  // before the reset must not be used after it.
  static void resetInstance();

  // Called at each moment of a save that a kill could land in ("sync-new", "replace", ...), so
  // a test can stop a writer there; null (the default) in the game.
  static void setStepHookForTest(void (*hook)(const char* step));

  UserDefault() = default;
  UserDefault(const UserDefault&) = delete;
  UserDefault& operator=(const UserDefault&) = delete;

  // Points the store at `path` (the host passes its writable folder + a file name) and replaces
  // the values in memory with the file's. A missing file is a fresh store (its previous
  // generation is not brought back: the user may have cleared it). Returns false, with one error
  // line, when the file is damaged (what reads is kept and saved again at once, the file is
  // moved aside) or cannot be read: a FIFO, a device, a folder, more than kMaxFileBytes (the
  // store starts empty and will not write over it). An empty path or one ending in '/' is
  // refused with an error line and changes nothing.
  // Until a path is set, values live in memory only.
  bool setStorePath(const std::string& path);
  const std::string& storePath() const { return path_; }

  // Each set stores the value (replacing one of any type under that key) and saves at once; a
  // value set to what the file already holds is not written again.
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
  // logs one error line naming, with the cause, the keys it leaves unsaved that no earlier line
  // named (so each key is said once until a save succeeds again), and loses nothing in memory:
  // the next write or flush tries again.
  bool flush();
  // Saves again only when a write has not been saved yet (hosts call it when the app pauses and
  // when it ends); true when nothing is left unsaved.
  bool flushIfUnsaved();
  // Whether some write has not reached the file (a failed save, or a file that is never written
  // over because it could not be read): a host says so in its exit status.
  bool hasUnsavedChanges() const { return !unsaved_.empty(); }

  // Installs the write observer and returns the previous one; empty removes it.
  Observer setObserver(Observer observer);

 private:
  using Value = StoredSetting;  // the text is as handed to the observer

  void set(const std::string& key, SettingType type, std::string text);
  // Whether the file holds every value in memory: each write so far reached it.
  bool fileHoldsStore() const;
  const Value* find(const std::string& key, SettingType type) const;
  bool load();
  bool recover(const SettingsFileRead& damaged, std::string_view bytes);
  void keepPreviousGeneration() const;
  bool writeFile(const std::string& contents, std::string& problem) const;

  std::string path_;
  StoredSettings values_;
  Observer observer_;
  bool saveFailing_ = false;        // the last save failed
  bool repairing_ = false;          // saving over a damaged file: it does not become the previous generation
  std::set<std::string> unsaved_;   // keys written since the last save that reached the file
  std::set<std::string> reported_;  // unsaved keys a failure line has named
  bool blocked_ = false;            // the file could not be read or moved aside: never write over it
  bool warnedNoPath_ = false;
};

}  // namespace eng
