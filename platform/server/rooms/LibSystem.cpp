// The server's system values:
//   system              String: UNIX, or the drive-letter system's name (WINDOWS, ...)
//   sysinfo(pathname)   String: the server's path list, ";"-separated, home first
//   sysvar('HOME')      String: the home directory
//   sysvar('LTVPATH')   String: the directory the server's program lies in
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerPaths.h"
#include "ServerState.h"
#include "Values.h"

namespace divoze {

namespace {

std::string PathList(ServerState& s) {
  std::string list = ClientPath(s, s.config().home);
  if (!s.config().programDir.empty() && s.config().programDir != s.config().home)
    list += ";" + ClientPath(s, s.config().programDir);
  return list;
}

wire::Value System(Exec& x, Args& a) {
  a.Expect(0, 0);
  return Text(x.server().config().system);
}

wire::Value SysInfo(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::optional<std::string> what = a.Keyword(0);
  if (!what) what = a.Text(0);
  if (SameName(*what, "pathname")) return Text(PathList(x.server()));
  Refuse("sysinfo knows no item " + *what);
}

wire::Value SysVar(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::string name = a.Text(0);
  if (SameName(name, "HOME")) return Text(ClientPath(x.server(), x.server().config().home));
  if (SameName(name, "LTVPATH")) return Text(ClientPath(x.server(), x.server().config().programDir));
  Refuse("sysvar knows no variable " + name);
}

}  // namespace

void RegisterSystemRoom(Library& lib) {
  lib.AddProgram("system", System);
  lib.AddProgram("sysinfo", SysInfo);
  lib.AddProgram("sysvar", SysVar);
}

}  // namespace divoze
