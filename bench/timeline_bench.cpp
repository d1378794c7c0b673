// Times summarise_timeline on one timeline file: prints the median milliseconds of a run.
// Usage: timeline_bench FILE [ITERATIONS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "riot/timeline_summary.hpp"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: timeline_bench FILE [ITERATIONS]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  const int iterations = argc > 2 ? std::stoi(argv[2]) : 200;

  // Checked once outside the timing: a failing summary would time only the error path.
  const auto first = pelorin::riot::summarise_timeline(text);
  if (!first) {
    std::fprintf(stderr, "summary failed: %s\n", first.error().message().c_str());
    return 1;
  }
  std::size_t sink = 0;
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(iterations));
  for (int i = 0; i < iterations + 10; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto summary = pelorin::riot::summarise_timeline(text);
    const auto stop = std::chrono::steady_clock::now();
    sink += summary->frames.size();
    if (i >= 10) times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%.4f\n", times[times.size() / 2]);
  return sink == 0 ? 1 : 0;
}
