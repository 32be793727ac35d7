// Start-up: the program from exec to its first painted main menu on the sample card, and its
// resident memory then, against a minimal Qt window of the same size built beside it
// (startup_floor.cpp). Each round runs both, in alternating order; the medians' ratios are
// printed. Needs an X server: scripts/bench runs it under xvfb-run.
//
//   bench_startup [ROUNDS]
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

#include "bench/side_by_side.h"

namespace {

// One child's result: wall time from just before the fork to just after waitpid, and the resident
// kilobytes the child printed.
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
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
  }
  // In the child only STDOUT_FILENO keeps the pipe's write end. argv[0] is the path to execute,
  // with no PATH search. If execv fails, exit status 127 makes the parent report a failure, and
  // _exit avoids flushing the stdio buffers that fork copied from the parent.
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
  // The parent must drop its own write end, or read never sees end of file. Reading to end of file
  // before waitpid also keeps the child from blocking on a full pipe.
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The time ends only after the child has exited, so it covers everything from fork to exit, not
  // just the paint.
  const auto end = std::chrono::steady_clock::now();
  const std::string report = "first paint: resident ";
  const size_t at = text.find(report);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
    std::fprintf(stderr, "bench_startup: %s did not report its first paint (status %d): %s\n",
                 args[0].c_str(), status, text.c_str());
    return std::nullopt;
  }
  Run run;
  run.seconds = std::chrono::duration<double>(end - start).count();
  // The digits right after the report's prefix become the kilobytes. strtol stops at the first
  // non-digit and gives 0 if no digits follow.
  run.resident_kb = std::strtol(text.c_str() + at + report.size(), nullptr, 10);
  return run;
}

// Fills the folder by running the sample-card program with the folder's path as its only argument,
// and discards its standard output. Returns true only on exit status 0; a failed fork gives false.
bool WriteSampleCard(const std::filesystem::path& card) {
  const pid_t writer = fork();
  if (writer < 0) return false;
  if (writer == 0) {
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    execl(TARNIX_SAMPLE_CARD_PROGRAM, TARNIX_SAMPLE_CARD_PROGRAM, card.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(writer, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string KilobytesText(double kilobytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0fkB", kilobytes);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // With no argument the count is 21. An argument of 0, a negative number or non-numeric text
  // becomes 1.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  if (std::getenv("DISPLAY") == nullptr) {
    std::fprintf(stderr, "bench_startup: no X display; run it under xvfb-run\n");
    return 2;
  }
  namespace fs = std::filesystem;
  // The process id in the name keeps runs in parallel from sharing one card folder.
  const fs::path card = fs::temp_directory_path() / ("tarnix-startup-card-" + std::to_string(getpid()));
  fs::create_directories(card);
  if (!WriteSampleCard(card)) {
    std::fprintf(stderr, "bench_startup: the sample card could not be written\n");
    fs::remove_all(card);
    return 1;
  }
  const std::vector<std::string> program = {TARNIX_MANAGER_PROGRAM, "--card", card.string(),
                                            "--exit-after-first-paint"};
  const std::vector<std::string> floor = {TARNIX_STARTUP_FLOOR_PROGRAM};
  std::vector<double> floor_seconds, program_seconds, floor_kb, program_kb;
  // One unmeasured run of each warms the page cache and the font cache.
  bool ok = RunOnce(floor) && RunOnce(program);
  for (int round = 0; round < rounds && ok; ++round) {
    std::optional<Run> a, b;
    // Even rounds run the program first and odd rounds the floor, so neither side always goes
    // first.
    if (round % 2 == 0) {
      b = RunOnce(program);
      a = RunOnce(floor);
    } else {
      a = RunOnce(floor);
      b = RunOnce(program);
    }
    if (!a || !b) {
      ok = false;
      break;
    }
    floor_seconds.push_back(a->seconds);
    floor_kb.push_back(static_cast<double>(a->resident_kb));
    program_seconds.push_back(b->seconds);
    program_kb.push_back(static_cast<double>(b->resident_kb));
    std::printf("round %d: program %.3f s %ld kB, floor %.3f s %ld kB\n", round + 1, b->seconds,
                b->resident_kb, a->seconds, a->resident_kb);
  }
  // The folder is removed on failure too. A failed run stops the rounds at once and ends with 1.
  fs::remove_all(card);
  if (!ok) return 1;
  const double p_seconds = bench::Median(program_seconds), f_seconds = bench::Median(floor_seconds);
  const double p_kb = bench::Median(program_kb), f_kb = bench::Median(floor_kb);
  // The targets printed are 2 for time and 1.5 for memory. PrintRatio only prints them and nothing
  // here checks them.
  bench::PrintRatio("startup-first-paint", bench::SecondsText(p_seconds), bench::SecondsText(f_seconds),
                    p_seconds / f_seconds, "2");
  bench::PrintRatio("startup-resident-memory", KilobytesText(p_kb), KilobytesText(f_kb), p_kb / f_kb, "1.5");
  return 0;
}
