#pragma once
// A session with the personal server through libzwmdlr32.so for the loader benchmarks: each
// text run, its log handed back, and a refusal (or an ERROR in the log) ending the benchmark.
#include <string>

#include "BenchSupport.h"
#include "Mdlink.h"

namespace bench {

class MdSession {
 public:
  explicit MdSession(const char* program) : program_(program) {
    if (MdTaskInit("ZAdmin", 0, 0, 0, 0) != 1) Die(program_, "MdTaskInit failed");
    session_ = MdOpen("", 0, 0, 0);
    if (!session_) Die(program_, "MdOpen failed");
  }
  ~MdSession() {
    MdClose(session_);
    MdTaskDestroy();
  }
  MdSession(const MdSession&) = delete;
  MdSession& operator=(const MdSession&) = delete;

  std::string Run(const std::string& text) {
    const int r = MdServerExecute(session_, text.c_str());
    if (!r) Die(program_, "the server did not answer");
    static char log[65536];
    log[0] = '\0';
    MdResponseLog(r, log, sizeof log);
    const bool failed = MdResponseOutcome(r) != 0;
    MdFree(r);
    if (failed || std::string(log).find("ERROR") != std::string::npos)
      Die(program_, "the server refused: " + text.substr(0, 200) + ": " + log);
    return log;
  }

 private:
  const char* program_;
  int session_ = 0;
};

}  // namespace bench
