#pragma once
// What the benchmark programs share: failing loudly, medians, the process's own memory and
// CPU time, and the figures a measuring program hands to the one that runs it (one
// "name=value" line each on standard output).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

[[noreturn]] inline void Die(const char* program, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", program, why.c_str());
  std::exit(1);
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A line of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
inline long StatusKib(const std::string& key, const std::string& pid = "self") {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return -1;
}

// The CPU time this process has used (user and system), in milliseconds.
inline double CpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using Clock = std::chrono::steady_clock;
inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void Report(const char* name, double value) { std::printf("%s=%.6g\n", name, value); }

// From its start to Report: the time, the CPU time and the peak memory over what the
// process held at the start, of reading one reply.
class ReplySpan {
 public:
  ReplySpan() : rss_(StatusKib("VmRSS")), cpu_(CpuMs()), start_(Clock::now()) {}
  void Report(std::size_t rows) const {
    const double ms = MsSince(start_);
    const double cpu = CpuMs() - cpu_;
    bench::Report("ms", ms);
    bench::Report("cpu_ms", cpu);
    bench::Report("growth_kib", static_cast<double>(StatusKib("VmHWM") - rss_));
    bench::Report("rows", static_cast<double>(rows));
  }

 private:
  long rss_;
  double cpu_;
  Clock::time_point start_;
};

}  // namespace bench
