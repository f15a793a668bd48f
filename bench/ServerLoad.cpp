// The personal server under the browser's load and under attaching, measured by the raw
// client (bench_wire_client, a process of its own) so that only the server's work counts.
//
//   bench_server_load [runs]
//
//  (1) db.GetObj replies per second (the browser's Dimension folder of a 10,000-object
//      database, attached read-only by every client) with 1 client and with 16 clients at
//      once. Target: 16 clients reach at least 0.6 x min(16, cores) x the rate of 1.
//  (2) Opening and attaching a 100,000-object database as the administrator's Attach does,
//      alone and with a 1,000-object database attached before it (whose names it shares,
//      so that its clash count finds them). Target: at most 1.2 x attaching it alone.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "BenchHarness.h"
#include "StandInRoot.h"

namespace {

std::string Client() { return (bench::Programs() / "bench_wire_client").string(); }

void GetObjClients(int runs) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::map<std::string, double>> one, sixteen;
  for (int run = 0; run < runs; ++run) {
    one.push_back(bench::RunMeasure({Client(), "getobj", "G10K", "1", "1500"}));
    sixteen.push_back(bench::RunMeasure({Client(), "getobj", "G10K", "16", "1500"}));
  }
  const double a = bench::MedianOf(one, "per_s");
  const double b = bench::MedianOf(sixteen, "per_s");
  std::printf("db.GetObj, 1 client           %9.0f replies/s\n", a);
  std::printf("db.GetObj, 16 clients         %9.0f replies/s (%d cores)\n", b, cores);
  bench::PrintRatio("db.GetObj, 16 clients / (min(16, cores) x 1 client)", b / (std::min(16, cores) * a), 0.6,
                    false);
}

void Attach(int runs, const std::filesystem::path& home) {
  const std::string big = (home / "A100K.DB").string();
  const std::string small = (home / "A1K.DB").string();
  std::vector<std::map<std::string, double>> alone, withOther;
  for (int run = 0; run < runs; ++run) {
    alone.push_back(bench::RunMeasure({Client(), "attach", big}));
    withOther.push_back(bench::RunMeasure({Client(), "attach", big, small}));
  }
  const double a = bench::MedianOf(alone, "ms");
  const double b = bench::MedianOf(withOther, "ms");
  std::printf("attach 100,000 objects alone  %9.2f ms\n", a);
  std::printf("  with 1,000 attached before  %9.2f ms\n", b);
  bench::PrintRatio("attach 100,000 objects with 1,000 attached / alone", b / a, 1.2);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs <= 0) bench::Die("bench_server_load", "usage: bench_server_load [runs]");
  bench::TempRoot root("server");
  bench::StartPersonalServer();
  bench::MakeObjectsDatabase("G10K", 10000);
  bench::MakeObjectsDatabase("A100K", 100000);
  bench::MakeObjectsDatabase("A1K", 1000);
  GetObjClients(runs);
  Attach(runs, platform::PersonalServerHome());
  return 0;
}
