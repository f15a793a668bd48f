// TV_SETENV('CODE')        sets the session's environment code (LT5, TS5, TS6)
// TV_GETENV('SHVER')       String: that code; at first LT5 on the personal server, TS6 on
//                          a network server
// TV_GETENV('ENABLESQL')   Long 1: the relational features are available
// TV_VOZIREVA              Long, 0 at first: the number of other client programs of the
//                          product family that use the server; settable (a sibling client
//                          announces itself); kept by the running server across sessions
// TV_LTVSHUTDOWN           Boolean, NO at first; settable (yes/no, true/false, a number);
//                          kept by the running server across sessions
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "ServerState.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

struct TvSession {
  std::optional<std::string> code;
};

struct TvShared {
  bool shutdown = false;
  std::int32_t otherClients = 0;
};

std::string& EnvCode(Exec& x) {
  auto& code = x.session().Local<TvSession>().code;
  if (!code) code = x.server().config().personal ? "LT5" : "TS6";
  return *code;
}

wire::Value SetEnv(Exec& x, Args& a) {
  a.Expect(1, 1);
  EnvCode(x) = UpperCase(a.Text(0));
  return NA();
}

wire::Value GetEnv(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::string key = a.Text(0);
  if (SameName(key, "SHVER")) return Text(EnvCode(x));
  if (SameName(key, "ENABLESQL")) return wire::Value::Long(1);
  Refuse("TV_GETENV knows no setting " + key);
}

wire::Value Vozireva(Exec& x, Args& a) {
  a.Expect(0, 0);
  return wire::Value::Long(x.server().WithShared<TvShared>([](TvShared& s) { return s.otherClients; }));
}

void SetVozireva(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  std::optional<std::int32_t> n = AsLong(v);
  if (!n || *n < 0) CannotRun("TV_VOZIREVA takes a number of client programs");
  x.server().WithShared<TvShared>([&](TvShared& s) { s.otherClients = *n; });
}

wire::Value GetShutdown(Exec& x, Args& a) {
  a.Expect(0, 0);
  return wire::Value::Bool(x.server().WithShared<TvShared>([](TvShared& s) { return s.shutdown; }));
}

void SetShutdown(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  std::optional<bool> b = AsBoolean(v);
  if (!b) CannotRun("TV_LTVSHUTDOWN takes yes or no");
  x.server().WithShared<TvShared>([&](TvShared& s) { s.shutdown = *b; });
}

}  // namespace

void RegisterTvRoom(Library& lib) {
  lib.AddProgram("TV_SETENV", SetEnv);
  lib.AddProgram("TV_GETENV", GetEnv);
  lib.AddProgram("TV_VOZIREVA", Vozireva, SetVozireva);
  lib.AddProgram("TV_LTVSHUTDOWN", GetShutdown, SetShutdown);
}

}  // namespace divoze
