// A reply of many rows read row by row: the library (bench_md_client) against the raw
// client (bench_wire_client), each a process of its own, against the same personal server,
// in alternating runs (the median run gives each figure).
//
//   bench_reply_rows [rows] [runs]
//
// The reply is `call vb.GetText('BIGTEXT')` of a program of that many lines (100,000 unless
// told), a list reply with one edge and one String field. Each client reports the time from
// sending the command to having read and released the whole reply, its CPU time over the
// same span, and its peak memory over what it held before the command.
#include <string>
#include <vector>

#include "BenchHarness.h"

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  if (rows <= 0 || runs <= 0) bench::Die("bench_reply_rows", "usage: bench_reply_rows [rows] [runs]");
  bench::TempRoot root("rows");
  bench::StartPersonalServer();

  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * 36);
  for (int i = 0; i < rows; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%sline %06d of the program text", i ? "\\n" : "", i);
    text += line;
  }
  bench::RunScript("dtb create 'ROWS.DB'\ndtb attach 'ROWS.DB' rw\nvb.Text = '" + text +
                   "'\ncall vdl.SaveObj('BIGTEXT')\nupdate\ndtb detach ROWS");

  const std::string setup = "dtb attach 'ROWS.DB' ro";
  const std::string command = "call vb.GetText('BIGTEXT')";
  std::vector<std::map<std::string, double>> library, raw;
  for (int run = 0; run < runs; ++run) {
    library.push_back(bench::RunMeasure({(bench::Programs() / "bench_md_client").string(), "rows", setup, command}));
    raw.push_back(bench::RunMeasure({(bench::Programs() / "bench_wire_client").string(), "rows", setup, command}));
  }
  const auto show = [&](const char* name, const char* unit) {
    const double a = bench::MedianOf(library, name);
    const double b = bench::MedianOf(raw, name);
    std::printf("%-12s library %10.2f %s   raw %10.2f %s\n", name, a, unit, b, unit);
    return a / b;
  };
  std::printf("%d rows (library read %g, raw %g)\n", rows, bench::MedianOf(library, "rows"), bench::MedianOf(raw, "rows"));
  const double time = show("ms", "ms");
  const double cpu = show("cpu_ms", "ms");
  const double memory = show("growth_kib", "KiB");
  const std::string reply = std::to_string(rows) + "-row reply: ";
  bench::PrintRatio(reply + "time, library / raw client", time, 1.2);
  bench::PrintRatio(reply + "client CPU, library / raw client", cpu, 2.0);
  bench::PrintRatio(reply + "peak memory growth, library / raw client", memory, 1.5);
  return 0;
}
