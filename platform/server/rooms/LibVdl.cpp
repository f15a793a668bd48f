// VDL.Director('CTX', 'COMMAND')   runs COMMAND (its quoting level already taken off by
//                                  the literal) in context CTX; prints nothing itself.
//                                  Every failure of the command becomes its log
//                                  (outcome 0); only a Director that cannot run itself
//                                  (its own arguments, nesting too deep) fails the request.
// vdl.MaxFetch                     Long 100: the page size of value lists
// vdl.SaveObj('NAME')              stores vb.Text as program NAME: where an attached
//                                  database holds NAME already, else in the first
//                                  database attached read/write; `update` commits it
#include "Interpreter.h"
#include "LibVb.h"
#include "Rooms.h"
#include "Session.h"

namespace divoze {

namespace {

constexpr std::int32_t kMaxFetch = 100;

class ContextScope {
 public:
  ContextScope(Session& s, std::string context) : s_(s), saved_(std::move(s.context)) { s_.context = std::move(context); }
  ~ContextScope() { s_.context = std::move(saved_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Session& s_;
  std::string saved_;
};

wire::Value Director(Exec& x, Args& a) {
  a.Expect(2, 2);
  std::string context = a.Text(0);
  std::string command = a.Text(1);
  ContextScope scope(x.session(), context);
  try {
    x.RunText(command);
  } catch (const CommandError& e) {
    if (e.kind() == Failure::Abort) throw;
    x.Log(std::string("ERROR: ") + e.what());
  }
  return NA();
}

wire::Value MaxFetch(Exec&, Args& a) {
  a.Expect(0, 0);
  return wire::Value::Long(kMaxFetch);
}

wire::Value SaveObj(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::string name = a.Text(0);
  if (name.empty()) CannotRun("vdl.SaveObj needs the name of the program");
  const wire::Value& text = VbText(x.session());
  if (text.na) Refuse("vb.Text holds no text to save as " + name);
  Database* target = nullptr;
  std::string type = "PROGRAM";
  for (const auto& db : x.session().databases().all()) {
    if (auto t = db->ObjectType(name)) {
      if (*t != "PROGRAM" && *t != "MODEL") Refuse(name + " is a " + *t + " in database " + db->name());
      if (db->readOnly()) Refuse(name + " is in database " + db->name() + ", which is attached read-only");
      target = db.get();
      type = *t;
      break;
    }
  }
  if (!target) target = x.session().databases().FirstWritable();
  if (!target) Refuse("no database is attached read/write to save " + name + " in");
  target->SaveProgram(name, type, SplitLines(text.text));
  return NA();
}

}  // namespace

void RegisterVdlRoom(Library& lib) {
  lib.AddProgram("VDL.Director", Director);
  lib.AddProgram("vdl.MaxFetch", MaxFetch);
  lib.AddProgram("vdl.SaveObj", SaveObj);
}

}  // namespace divoze
