// The player's trace: one JSON object a line, each with "t" (game time in seconds) and "ev"
// (the event's name) and the event's own fields. Other tools read it, so the event names and
// fields are a stable interface (see docs/PLAYER.md). Each line is flushed as it is written, so
// a run that dies still leaves its trace. Main thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace player {

struct Field;

// A JSON value, already written out.
struct Json {
  std::string text;

  static Json str(std::string_view s);
  static Json num(double v);
  static Json num(float v);  // the float's own shortest form: 0.4, not 0.4000000059604645
  static Json integer(long long v);
  static Json boolean(bool v);
  static Json pair(float a, float b);  // [a, b], sizes and points
  static Json list(const std::vector<Json>& items);
  static Json object(const std::vector<Field>& fields);  // {"name": value, ...} in the order given
};

struct Field {
  std::string_view name;
  Json value;
};

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Starts writing to `path` (replaced). False, with the reason in `error`, when it cannot be
  // opened: the system's cause, or a FIFO nobody reads (which would block the run before it starts).
  bool open(const std::string& path, std::string* error);
  bool isOpen() const { return file_ != nullptr; }
  // A write that failed (a full disk, /dev/full) ends the trace there: one line on standard
  // error says so at once, with the cause, and the run ends with a status that says so.
  bool failed() const { return !failure_.empty(); }

  // Where "t" comes from: the player's game clock.
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

  // Writes {"t": ..., "ev": ev, fields...}; does nothing when no file is open.
  void emit(std::string_view ev, std::initializer_list<Field> fields);
  void emit(std::string_view ev, const std::vector<Field>& fields);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;
  std::function<double()> clock_;
};

}  // namespace player
