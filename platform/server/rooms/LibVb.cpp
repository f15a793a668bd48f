// vb.Text              the session's text buffer (String, NA at first); settable, to a
//                      text or NA
// vb.GetText('PROG')   list reply of PROG's lines: edge 1 and field 1 (String) hold line
//                      k in row k; the program is looked for in the attached databases in
//                      the order they were attached
#include "LibVb.h"

#include "Interpreter.h"
#include "Rooms.h"
#include "Store.h"
#include "Session.h"

namespace divoze {

namespace {

struct VbState {
  wire::Value text = NA();
};

wire::Value GetVbText(Exec& x, Args& a) {
  a.Expect(0, 0);
  return VbText(x.session());
}

void SetVbText(Exec& x, Args& a, const wire::Value& v) {
  a.Expect(0, 0);
  if (v.na) {
    VbText(x.session()) = NA();
    return;
  }
  if (!IsText(v)) CannotRun("vb.Text takes a text");
  VbText(x.session()) = Text(v.text);
}

wire::Value GetText(Exec& x, Args& a) {
  a.Expect(1, 1);
  std::string name = a.Text(0);
  for (const auto& db : x.session().databases().all()) {
    if (auto lines = StoredLines(*db, name)) {
      x.AddBlock(wire::DataBlock::List("LINE", *lines));
      return NA();
    }
  }
  Refuse("program " + name + " is not in any attached database");
}

}  // namespace

wire::Value& VbText(Session& session) { return session.Local<VbState>().text; }

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

std::optional<std::vector<std::string>> StoredLines(Database& db, std::string_view name) {
  std::optional<std::vector<std::string>> lines = db.ProgramLines(name);
  if (lines && lines->empty() && db.ObjectType(name) == std::optional<std::string>("MODEL")) {
    if (auto info = db.store().Object(name)) *lines = SplitLines(info->definition.equation);
  }
  return lines;
}

void RegisterVbRoom(Library& lib) {
  lib.AddProgram("vb.Text", GetVbText, SetVbText);
  lib.AddProgram("vb.GetText", GetText);
}

}  // namespace divoze
