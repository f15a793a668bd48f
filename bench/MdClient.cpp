// A plain C-style client of the client interface: libzwmdlr32.so loaded by its full path, as
// the administrator loads it, and its routines called by name. The same work as the raw
// client (bench_wire_client), through the library.
//
//   bench_md_client roundtrip N          N times `fetch 1`, its value read
//   bench_md_client rows SETUP COMMAND   SETUP, then COMMAND's rows read one by one
//
// Each prints its figures as name=value lines.
#include <string>

#include "BenchSupport.h"
#include "MdRoutines.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_md_client", why); }

using Routines = bench::MdRoutines;

char g_text[8192];
char g_log[32767];

// Runs a command and reads its reply: the log, then every row of every block (the first
// edge's value at the row and each field by its type). Returns the rows read.
std::size_t RunAndRead(const Routines& md, int session, const std::string& command, double* firstNumber = nullptr) {
  int r = md.execute(session, command.c_str());
  if (!r || md.outcome(r) != 0) Die("refused: " + command);
  md.log(r, g_log, sizeof g_log);
  std::size_t rows = 0;
  const int blocks = md.numData(r);
  for (int b = 1; b <= blocks; ++b) {
    int d = md.data(r, b);
    const int fields = md.numFields(d);
    const bool edge = md.edgeNumValues(d, 1) > 0;
    if (fields > 0 && md.typeCurrent(d, 1) == -1) continue;  // no rows
    do {
      ++rows;
      if (edge) md.edgeValue(d, 1, g_text, sizeof g_text);
      for (int f = 1; f <= fields; ++f) {
        switch (md.typeCurrent(d, f)) {
          case 4:
            if (firstNumber) *firstNumber = md.fieldLong(d, f);
            break;
          case 6:
            if (firstNumber) *firstNumber = md.fieldDouble(d, f);
            break;
          case 2:
          case 7: md.fieldString(d, f, g_text, sizeof g_text); break;
          default: break;
        }
      }
    } while (md.next(d, 0) == MD_OK);
  }
  md.free(r);
  return rows;
}

int OpenSession(const Routines& md) {
  if (md.taskInit("ZAdmin", 0, 0, 0, 0) != 1) Die("MdTaskInit failed");
  int session = md.open("", 0, 0, 0);
  if (!session) Die("the personal server does not answer");
  return session;
}

int RoundTrip(int n) {
  Routines md = bench::LoadMdRoutines("bench_md_client");
  int session = OpenSession(md);
  auto once = [&] {
    double value = 0;
    RunAndRead(md, session, "fetch 1", &value);
    if (value != 1) Die("fetch 1 did not give 1");
  };
  for (int i = 0; i < 200; ++i) once();
  auto start = bench::Clock::now();
  for (int i = 0; i < n; ++i) once();
  bench::Report("us", bench::MsSince(start) * 1000 / n);
  md.close(session);
  md.taskDestroy();
  return 0;
}

int Rows(const std::string& setup, const std::string& command) {
  Routines md = bench::LoadMdRoutines("bench_md_client");
  int session = OpenSession(md);
  RunAndRead(md, session, setup);
  RunAndRead(md, session, "fetch 1");
  bench::ReplySpan span;
  std::size_t rows = RunAndRead(md, session, command);
  span.Report(rows);
  md.close(session);
  md.taskDestroy();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "roundtrip" && argc == 3) return RoundTrip(std::max(1, std::atoi(argv[2])));
  if (mode == "rows" && argc == 4) return Rows(argv[2], argv[3]);
  Die("usage: roundtrip N | rows SETUP COMMAND");
}
