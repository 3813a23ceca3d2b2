/*
 * Starts a program directly with posix_spawn, sends its two output streams to files, and waits for
 * it to end before returning its status. The command line is the emulator's words, if the build
 * sets any, then the program and its arguments.
 */
#include "tests/support/ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace test {

namespace {

// In a cross build the programs are for another processor: they start through the same emulator
// that runs the tests themselves (its words joined by '|', from the build).
std::vector<std::string> EmulatorWords() {
  std::vector<std::string> words;
#ifdef TEST_PROGRAM_EMULATOR
  const std::string joined = TEST_PROGRAM_EMULATOR;
  // With "a|b" the first pass takes "a" and moves to 2, the second finds no bar, takes "b" up to
  // the end at 3 and moves to 4, which ends the loop.
  for (std::size_t at = 0; at <= joined.size();) {
    const std::size_t bar = std::min(joined.find('|', at), joined.size());
    words.push_back(joined.substr(at, bar - at));
    at = bar + 1;
  }
#endif
  return words;
}

}  // namespace

int RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& outputDir,
               const std::optional<std::vector<std::string>>& environment) {
  std::vector<std::string> words = EmulatorWords();
  words.push_back(program.string());
  words.insert(words.end(), args.begin(), args.end());
  // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // An empty list still counts as given: the program then starts with no variables at all.
  std::vector<std::string> entries = environment.value_or(std::vector<std::string>{});
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string out = (outputDir / "stdout.txt").string();
  const std::string err = (outputDir / "stderr.txt").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // O_TRUNC drops the output of an earlier run in the same folder.
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // Signal 9, for example, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace test
