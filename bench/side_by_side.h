// Measuring a piece of the program beside its floor: the two run in alternating rounds in
// one process, so that both see the same machine load, and the medians are compared.
// The result is printed as the line scripts/bench collects:
//
//   ratio <label> <program seconds> <floor seconds> <ratio> <target>
//
// (target "-" when the figure is only for information; a figure that is no time gives its
// two values with their unit, as 38280kB). A script benchmark prints the same line.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Seconds that `work` takes.
template <typename Work>
double Seconds(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Prints the line scripts/bench collects; the values are already formatted.
inline void PrintRatio(const std::string& label, const std::string& program, const std::string& floor,
                       double ratio, const std::string& target) {
  std::printf("ratio %s %s %s %.2f %s\n", label.c_str(), program.c_str(), floor.c_str(), ratio,
              target.c_str());
  std::fflush(stdout);
}

// Seconds as scripts/bench shows them.
inline std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  return text;
}

// Each callable runs one round and returns the seconds it measured itself, so that set-up
// (copying the input, restoring files) stays outside. The order alternates per round.
// Returns the ratio program / floor.
template <typename Program, typename Floor>
double SideBySide(const std::string& label, const std::string& target, int rounds, Program&& program,
                  Floor&& floor) {
  program();  // warm the caches of both once
  floor();
  std::vector<double> program_times, floor_times;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      program_times.push_back(program());
      floor_times.push_back(floor());
    } else {
      floor_times.push_back(floor());
      program_times.push_back(program());
    }
  }
  const double p = Median(program_times), f = Median(floor_times);
  const double ratio = f > 0 ? p / f : 0;
  PrintRatio(label, SecondsText(p), SecondsText(f), ratio, target);
  return ratio;
}

}  // namespace bench
