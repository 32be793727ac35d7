// Start-up: the program from exec to its first painted main menu on the sample card, against
// a minimal Qt window of the same size built beside it. Rounds alternate between the two;
// the medians' ratios are printed with their targets. Needs a display (run it under
// xvfb-run); build Release for figures worth comparing.
//
//   startup_bench [ROUNDS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// These are printed beside the ratios and nothing here checks them.
constexpr double kTimeTarget = 2.0;
constexpr double kMemoryTarget = 1.5;

struct Run {
  double seconds = 0;
  long resident_kb = 0;
};

// Runs the program to its exit; its standard output must report the first paint.
std::optional<Run> RunOnce(const std::vector<std::string>& args) {
  // The child's standard output goes into this pipe, and the parent reads all of it to find the
  // first-paint report.
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  // In the child only STDOUT_FILENO keeps the pipe's write end, and argv[0] is the path to
  // execute, with no PATH search. If execv fails, exit status 127 makes the parent report a
  // failure.
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent drops its write end so that read sees end of file once the child is done. Reading
  // before waitpid keeps the child from blocking on a full pipe.
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The time covers everything from fork to the child's exit.
  const auto end = std::chrono::steady_clock::now();
  const size_t at = text.find("first paint: resident ");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
    std::fprintf(stderr, "startup_bench: %s did not report its first paint (status %d): %s\n",
                 args[0].c_str(), status, text.c_str());
    return std::nullopt;
  }
  Run run;
  run.seconds = std::chrono::duration<double>(end - start).count();
  // 22 is the length of the prefix "first paint: resident ", so strtol starts at the digits that
  // follow it. If no digits follow, the result is 0.
  run.resident_kb = std::strtol(text.c_str() + at + 22, nullptr, 10);
  return run;
}

// Needs a non-empty vector. An even count averages the two middle values, so {1, 2, 3, 4} gives
// 2.5. The argument is a copy, so the caller's order is left as it was.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument the count is 11. An argument of 0, a negative number or non-numeric text
  // becomes 1.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  // Either an X or a Wayland display is accepted.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr, "startup_bench: no display; run it under xvfb-run\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path card = fs::temp_directory_path() / ("tarnix-startup-card-" + std::to_string(getpid()));
  fs::create_directories(card);
  const std::vector<std::string> write_card = {TARNIX_SAMPLE_CARD_PROGRAM, card.string()};
  const std::vector<std::string> program = {TARNIX_MANAGER_PROGRAM, "--card", card.string(),
                                            "--exit-after-first-paint"};
  const std::vector<std::string> floor = {TARNIX_STARTUP_FLOOR_PROGRAM};
  int result = 0;
  {
    // The sample card is written by a child whose standard output goes to /dev/null. Any exit
    // other than status 0 removes the folder and ends with 1.
    pid_t writer = fork();
    if (writer == 0) {
      std::vector<char*> args;
      for (const std::string& arg : write_card) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
      execv(args[0], args.data());
      _exit(127);
    }
    int status = 0;
    waitpid(writer, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "startup_bench: the sample card could not be written\n");
      fs::remove_all(card);
      return 1;
    }
  }
  std::vector<double> floor_seconds, program_seconds, floor_kb, program_kb;
  // One unmeasured run of each warms the page cache and the font cache.
  if (!RunOnce(floor) || !RunOnce(program)) result = 1;
  // Each round runs the floor first and then the program. The first failure stops the rounds with
  // result 1.
  for (int round = 0; round < rounds && result == 0; ++round) {
    const std::optional<Run> a = RunOnce(floor);
    const std::optional<Run> b = RunOnce(program);
    if (!a || !b) {
      result = 1;
      break;
    }
    floor_seconds.push_back(a->seconds);
    floor_kb.push_back(static_cast<double>(a->resident_kb));
    program_seconds.push_back(b->seconds);
    program_kb.push_back(static_cast<double>(b->resident_kb));
  }
  // The folder is removed before any return from here on, on failure too.
  fs::remove_all(card);
  if (result != 0) return result;
  // Each median is taken on its own, so the ratio compares typical runs rather than paired rounds.
  const double time_ratio = Median(program_seconds) / Median(floor_seconds);
  const double memory_ratio = Median(program_kb) / Median(floor_kb);
  // Prints a header row, then one row for time and one for memory, each with the program's and the
  // floor's medians, their ratio and its target.
  std::printf("%-28s %10s %10s %7s %7s\n", "start-up (median)", "program", "floor", "ratio", "target");
  std::printf("%-28s %9.3fs %9.3fs %6.2fx %6.2fx\n", "exec to painted main menu", Median(program_seconds),
              Median(floor_seconds), time_ratio, kTimeTarget);
  std::printf("%-28s %8.0fkB %8.0fkB %6.2fx %6.2fx\n", "resident memory at main menu", Median(program_kb),
              Median(floor_kb), memory_ratio, kMemoryTarget);
  return 0;
}
