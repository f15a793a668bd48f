// exit: the server answers, then ends (every session). sleep MS: waits MS milliseconds
// (0 to 60000), less when the server stops meanwhile.
#include <chrono>

#include "Interpreter.h"
#include "Parser.h"
#include "Rooms.h"
#include "ServerState.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

constexpr std::int32_t kMaxSleepMs = 60000;

void RunExit(Exec& x, const std::vector<Word>& words) {
  if (!words.empty()) CannotRun("exit takes no words");
  x.session().exitRequested = true;
}

void RunSleep(Exec& x, const std::vector<Word>& words) {
  std::optional<wire::Value> n;
  if (words.size() == 1 && !words[0].quoted) n = ParseNumber(words[0].text);
  std::optional<std::int32_t> ms = n ? AsLong(*n) : std::nullopt;
  if (!ms || *ms < 0 || *ms > kMaxSleepMs) CannotRun("sleep takes a number of milliseconds from 0 to 60000");
  x.server().Sleep(std::chrono::milliseconds(*ms));
}

}  // namespace

void RegisterCoreRoom(Library& lib) {
  lib.AddStatement("exit", RunExit);
  lib.AddStatement("sleep", RunSleep);
}

}  // namespace divoze
