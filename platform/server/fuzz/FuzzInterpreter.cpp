// Any command text run by the interpreter, in a session with a scratch database attached
// read/write, ends in a reply: a failure always says why in its log, and nothing crashes,
// throws out or hangs.
//
// Texts holding '/' or ".." are skipped: they could name files outside the scratch
// directory (`dtb create`, `chdir`). Sleeps return at once, as the scratch server is
// stopping from the start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "Database.h"
#include "Interpreter.h"
#include "Rooms.h"
#include "ServerState.h"
#include "Session.h"

namespace {

namespace fs = std::filesystem;

fs::path MakeScratchDir() {
  std::string name = (fs::temp_directory_path() / "divoze-fuzz-XXXXXX").string();
  if (!::mkdtemp(name.data())) std::abort();
  return name;
}

divoze::ServerConfig ScratchConfig(const fs::path& dir) {
  divoze::ServerConfig c;
  c.home = dir;
  c.programDir = dir;
  c.personal = true;
  return c;
}

struct Scratch {
  fs::path dir = MakeScratchDir();
  fs::path database = dir / "SCRATCH.DB";
  divoze::Library library = divoze::BuildLibrary();
  divoze::ServerState state{ScratchConfig(dir)};

  Scratch() {
    // No data source of this machine is reachable from a fuzzed text.
    ::setenv("ODBCSYSINI", dir.c_str(), 1);
    ::setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    divoze::Database::Create(database);
    state.RequestStop();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (text.find('/') != std::string_view::npos || text.find("..") != std::string_view::npos) return 0;
  Scratch& s = TheScratch();
  divoze::Session session(s.state);
  try {
    session.databases().Attach(s.database, false);
  } catch (const divoze::CommandError&) {
    __builtin_trap();  // the scratch database is always there to attach
  }
  wire::Reply reply = divoze::Execute(s.library, s.state, session, text);
  if (reply.outcome != 0 && reply.log.empty()) __builtin_trap();
  return 0;
}
