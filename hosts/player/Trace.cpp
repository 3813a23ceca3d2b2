/*
 * Builds JSON as plain text, each value already written out, and appends one line an event to the
 * open file. An event gets its time from the clock, then its name and fields, and is flushed at
 * once. A failed write closes the file and keeps the cause; later events are then dropped until
 * another open succeeds.
 */
#include "hosts/player/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/Excerpt.h"
#include "engine/base/QuotedText.h"

namespace player {

Json Json::str(std::string_view s) { return {eng::quotedText(s, eng::ControlEscape::Json)}; }

// JSON has no NaN or infinity, so they become null. The shortest form of a double takes at most 24
// characters, so the buffer is large enough and the result needs no error check.
Json Json::num(double v) {
  if (!std::isfinite(v)) return {"null"};
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return {std::string(buf, r.ptr)};
}

Json Json::num(float v) {
  if (!std::isfinite(v)) return {"null"};
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return {std::string(buf, r.ptr)};
}

Json Json::integer(long long v) { return {std::to_string(v)}; }
Json Json::boolean(bool v) { return {v ? "true" : "false"}; }
Json Json::pair(float a, float b) { return {"[" + num(a).text + "," + num(b).text + "]"}; }

Json Json::list(const std::vector<Json>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += items[i].text;
  }
  return {out + "]"};
}

namespace {
// Puts a comma before every field, the first too: emit() appends after "ev", and object()
// overwrites the leading one.
void appendFields(std::string& out, const std::vector<Field>& fields) {
  for (const Field& f : fields) {
    out += ',';
    out += Json::str(f.name).text;
    out += ':';
    out += f.value.text;
  }
}
}  // namespace

Json Json::object(const std::vector<Field>& fields) {
  std::string out;
  appendFields(out, fields);
  if (out.empty()) return {"{}"};
  // The leading comma becomes the brace: ,"a":1 turns into {"a":1 and then gets its end.
  out[0] = '{';
  return {out + "}"};
}

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

bool Trace::open(const std::string& path, std::string* error) {
  // Not blocking, so that a FIFO without a reader is refused at once rather than waited on; a
  // FIFO someone reads is written like a file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  std::FILE* f = nullptr;
  if (fd >= 0) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    f = ::fdopen(fd, "w");
    // A successful fdopen takes over the descriptor; after a failed one it is still ours to close.
    if (f == nullptr) ::close(fd);
  }
  if (f == nullptr) {
    // Copied first, since building the message may change errno.
    const int cause = errno;
    if (error != nullptr) {
      *error = eng::excerpt(path, 200) + ": cannot write the trace: " +
               (cause == ENXIO ? std::string("it is a FIFO that nobody reads") : std::strerror(cause));
    }
    return false;
  }
  // The previous trace is closed only once the new file is open, so a failed open leaves it in
  // use.
  if (file_ != nullptr) std::fclose(file_);
  file_ = f;
  path_ = path;
  failure_.clear();
  return true;
}

void Trace::emit(std::string_view ev, std::initializer_list<Field> fields) {
  emit(ev, std::vector<Field>(fields));
}

void Trace::emit(std::string_view ev, const std::vector<Field>& fields) {
  if (file_ == nullptr) return;
  // Game time is a count of 1/60 s frames in headless runs; six decimals keep it readable and exact enough.
  const double t = clock_ ? clock_() : 0.0;
  std::string line = "{\"t\":" + Json::num(std::round(t * 1e6) / 1e6).text + ",\"ev\":" + Json::str(ev).text;
  appendFields(line, fields);
  line += "}\n";
  // The flush is part of the check: a short line may fit in the buffer, and a full disk shows only
  // when it is written out.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    failure_ = std::strerror(errno);
    std::fprintf(stderr, "play: %s: the trace could not be written (%s); it ends here\n",
                 eng::excerpt(path_, 200).c_str(), failure_.c_str());
    std::fclose(file_);
    // Makes later events return early and keeps the destructor from closing the file twice.
    file_ = nullptr;
  }
}

}  // namespace player
