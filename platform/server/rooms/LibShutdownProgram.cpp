// The program the server runs when it closes, kept for the whole system in TVADMIN and
// written there at once (AdminDatabase.h):
//   TV_SYSCLOSEPRG            String: the program's name as it was set; NA when none is
//   TV_SYSCLOSEPRG = 'NAME'   sets it (any text); NA clears it
// This server keeps the setting and gives it back; it does not run the program.
#include "AdminDatabase.h"
#include "Database.h"
#include "Interpreter.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

constexpr const char* kShutdownProgram = "TV_SYSCLOSEPRG";

wire::Value ShutdownProgram(Exec& x, Args& a) {
  a.Expect(0, 0);
  const std::optional<std::string> program = AdminDatabase(x.session()).store().SystemValue(kShutdownProgram);
  return program ? Text(*program) : NA();
}

void SetShutdownProgram(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  if (!v.na && !IsText(v)) CannotRun(std::string(kShutdownProgram) + " takes a quoted text or NA");
  const std::optional<std::string> program = v.na ? std::nullopt : std::optional<std::string>(v.text);
  WriteAdminDatabase(x.session(), [&](store::Store& s) { s.SetSystemValue(kShutdownProgram, program); });
}

}  // namespace

void RegisterShutdownProgramRoom(Library& lib) {
  lib.AddProgram(kShutdownProgram, ShutdownProgram, SetShutdownProgram);
}

}  // namespace divoze
