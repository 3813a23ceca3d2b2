#include "hosts/player/VideoWriter.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/Excerpt.h"
#include "hosts/player/ProgramOnPath.h"

extern char** environ;

namespace player {
namespace {

// A name in an error line: printable, and short enough for one line.
std::string shown(std::string_view text) { return eng::excerpt(text, 300); }

// A frame takes many pipe buffers' worth; a larger buffer lets the encoder take it in fewer turns.
constexpr int kPipeBytes = 1 << 20;

// The encoder's quality: 18 keeps the game's flat colours and thin outlines free of smudges.
constexpr const char* kQuality = "18";

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The encoder going away while a frame is on its way must be an error of write(), not the end of
// the process: SIGPIPE is held back on this thread while it writes, and one it raised is taken
// back before the mask is restored.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~SigpipeHeld() {
    if (raised_ && !wasPending_) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_{}, before_{};
  bool wasPending_ = false;
  bool raised_ = false;
};

std::string sizeWord(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The encoder's words. The frames come as yuv420p of the video's size; the file goes as
// file:PATH, so that no name is read as another protocol (http:, pipe:) or as an option (a name
// starting with '-').
std::vector<std::string> encoderArguments(const VideoSettings& s) {
  const std::string rate = std::to_string(s.framesPerSecond);
  return {s.program, "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error",
          // the frames, as they come down the pipe
          "-f", "rawvideo", "-pix_fmt", "yuv420p", "-video_size",
          sizeWord(VideoSide(s.width, s.shrink), VideoSide(s.height, s.shrink)), "-framerate", rate, "-i",
          "pipe:0",
          // the video: a key frame every two seconds, so that a player seeks quickly
          "-c:v", "libx264", "-preset", s.preset, "-crf", kQuality, "-g",
          std::to_string(2 * s.framesPerSecond), "-colorspace", "bt709", "-color_primaries", "bt709",
          "-color_trc", "bt709", "-color_range", "tv", "-f", "mp4", "-y", "file:" + s.path};
}

// Whether `path` can take the video; says why not. Only a regular file will do: the encoder
// seeks back to the start of the file to finish it, and a FIFO would hold the run up.
bool checkOutput(const std::string& path, bool* made, std::string* error) {
  auto refuse = [&](const std::string& why) {
    *error = shown(path) + ": the video cannot be written: " + why;
    return false;
  };
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) return refuse("it is a folder");
  if (existed && !S_ISREG(st.st_mode)) return refuse("not a regular file");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return refuse(std::strerror(errno));
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) return refuse("not a regular file");
  *made = !existed;
  return true;
}

}  // namespace

std::unique_ptr<VideoWriter> VideoWriter::open(const VideoSettings& settings, std::string* error) {
  std::string why;
  auto fail = [&](std::string message) -> std::unique_ptr<VideoWriter> {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (settings.width <= 0 || settings.height <= 0 || settings.framesPerSecond <= 0 || settings.shrink < 1 ||
      settings.shrink > 8)
    return fail(shown(settings.path) + ": no video of " + sizeWord(settings.width, settings.height) +
                " pixels at " + std::to_string(settings.framesPerSecond) + " frames a second");
  bool made = false;
  if (!checkOutput(settings.path, &made, &why)) return fail(why);
  auto forget = [&](std::string message) {
    if (made) ::unlink(settings.path.c_str());
    return fail(std::move(message));
  };

  const std::string program = ProgramOnPath(settings.program);
  if (program.empty()) {
    return forget(shown(settings.path) + ": the video cannot be written: no " + shown(settings.program) +
                  " program on PATH (Debian's ffmpeg: bash scripts/setup)");
  }

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return forget(shown(settings.path) + ": no pipe to the encoder: " + std::strerror(errno));
  ::fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);  // a smaller buffer only costs turns
  const int log = ::memfd_create("video-encoder-log", MFD_CLOEXEC);

  std::vector<std::string> words = encoderArguments(settings);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, fds[0], 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  if (log >= 0) {
    posix_spawn_file_actions_adddup2(&files, log, 2);
  } else {
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  }
  // A group of its own: a Ctrl-C at the terminal stops the player, and the encoder, seeing its
  // input end, still finishes the file with the frames it had. It starts with no signal held back
  // and the broken pipe's default.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    if (log >= 0) ::close(log);
    const std::string cause = spawned == ENOENT ? "no " + shown(settings.program) +
                                                      " program on PATH (Debian's ffmpeg: bash scripts/setup)"
                                                : shown(settings.program) + ": " + std::strerror(spawned);
    return forget(shown(settings.path) + ": the video cannot be written: " + cause);
  }
  return std::unique_ptr<VideoWriter>(new VideoWriter(settings, pid, fds[1], log));
}

VideoWriter::VideoWriter(VideoSettings settings, pid_t pid, int pipe, int log)
    : settings_(std::move(settings)),
      pid_(pid),
      pipe_(pipe),
      log_(log),
      picture_(settings_.width, settings_.height, settings_.shrink, settings_.threads) {}

VideoWriter::~VideoWriter() { close(nullptr); }

bool VideoWriter::write(const std::uint32_t* words, std::size_t strideWords, PixelOrder order) {
  if (broken_ || closed_) return false;
  picture_.convert(words, strideWords, order);
  return repeat();
}

bool VideoWriter::repeat() {
  if (broken_ || closed_) return false;
  SigpipeHeld held;
  if (!writeAll(pipe_, picture_.planes().data(), picture_.planes().size())) {
    if (errno == EPIPE) held.raised();
    broken_ = true;
    return false;
  }
  ++frames_;
  return true;
}

std::string VideoWriter::encoderSaid() const {
  if (log_ < 0) return {};
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(log_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
    if (text.size() > (std::size_t{1} << 20)) break;
  }
  // Its last line says what went wrong.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  const std::size_t start = text.find_last_of('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

bool VideoWriter::close(std::string* error) {
  if (!closed_) {
    closed_ = true;
    ::close(pipe_);
    pipe_ = -1;
    int status = 0;
    pid_t waited = -1;
    do {
      waited = ::waitpid(pid_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    closedOk_ = waited == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !broken_;
    if (!closedOk_) {
      std::string said = encoderSaid();
      if (said.empty()) {
        said = waited != pid_      ? std::string("the encoder was lost")
               : WIFEXITED(status) ? "the encoder stopped with status " + std::to_string(WEXITSTATUS(status))
               : WIFSIGNALED(status) ? "the encoder was stopped by signal " + std::to_string(WTERMSIG(status))
                                     : std::string("the encoder failed");
      }
      closeError_ = shown(settings_.path) + ": the video could not be written: " + shown(said);
    }
    if (log_ >= 0) ::close(log_);
    log_ = -1;
  }
  if (!closedOk_ && error != nullptr) *error = closeError_;
  return closedOk_;
}

}  // namespace player
