// Saved selections of the dimensions of installed user databases:
//   vdl.SelMnt('INIT')                         the log: the number of dimensions (other than
//                                              the library's TV_...) in the installed user
//                                              databases the session has attached
//   vdl.SelMnt('GET_DB')                       list: those databases
//   vdl.SelMnt('GET_DIM', DB)                  list: their dimensions
//   vdl.SelMnt('GET_SEL', DB, DIM)             block 1, always: one row per selection, field
//                                              1 its name (also the edge value), field 2 its
//                                              number (Long); block 2, only when DIM has
//                                              hierarchies: a list of their names
//   vdl.SelMnt('GET_SELINFO', DB, DIM, N)      block 1, one row: type (SCRIPT or VALUE),
//                                              script or values, description, hierarchy
//                                              (NA for none), sort and limit by it (Boolean);
//                                              block 2: the default flag (Long 1 or 0)
//   vdl.SelMnt('VALID_SEL', DB, DIM, NA, NAME) an empty log when NAME may name a selection
//                                              of DIM; else the reason
//   vdl.SelMnt('NEW_SEL', DB, DIM, NA, NAME)   a new selection (a list of no values): its
//                                              number (Long)
//   vdl.SelMnt('SAVE_SEL', DB, DIM, N, NA, SCRIPT, 'HIERARCHY', SORT, LIMIT, DEFAULT)
//                                              saves selection N with the texts assigned
//                                              just before to TV_SELVALUE(TV_SEL N) and
//                                              TV_SELLANGSCRIPT(TV_SEL N), which it clears;
//                                              SCRIPT -1 a script, 0 values (each line one
//                                              value of DIM); 'None' for no hierarchy; the
//                                              flags 1 or 0. A default takes the flag from
//                                              the others of DIM.
//   vdl.SelMnt('DEL_SEL', DB, DIM, N), vdl.SelMnt('RENAME_SEL', DB, DIM, N, NAME)
// TV_SELVALUE(TV_SEL N) = 'TEXT', TV_SELLANGSCRIPT(TV_SEL N) = 'TEXT'
//                                              the session's scratch texts of selection N
//                                              (the script or values, the description);
//                                              NA clears them; read back as values
// Selections are numbered for the whole database; names are matched without regard to
// case. Everything goes into the database's transaction: `update` makes it last.
#include <map>

#include "AdminDatabase.h"
#include "Database.h"
#include "FieldValues.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibVb.h"
#include "Rooms.h"
#include "Session.h"
#include "SetupState.h"
#include "Store.h"
#include "Values.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

// The texts assigned to TV_SELVALUE and TV_SELLANGSCRIPT, by selection number.
struct SelectionScratch {
  std::map<int, std::string> texts;
  std::map<int, std::string> descriptions;
};

int NumberArgument(Args& a, std::size_t i) {
  const std::optional<std::int32_t> n = AsLong(a.Value(i));
  if (!n) CannotRun("argument " + std::to_string(i + 1) + " of " + a.program() + " must be a selection number");
  return *n;
}

bool FlagArgument(Args& a, std::size_t i) {
  const std::optional<bool> b = AsBoolean(a.Value(i));
  if (!b) CannotRun("argument " + std::to_string(i + 1) + " of " + a.program() + " must be 1 or 0");
  return *b;
}

// The scratch text's selection: TV_SELVALUE(TV_SEL N).
int ScratchNumber(Args& a) {
  a.Expect(2, 2);
  const std::optional<std::string> along = a.Keyword(0);
  if (!along || !SameName(*along, kSelectionDimension))
    CannotRun(a.program() + " is qualified by TV_SEL and a selection number");
  return NumberArgument(a, 1);
}

template <std::map<int, std::string> SelectionScratch::*Texts>
wire::Value ReadScratch(Exec& x, Args& a) {
  const int n = ScratchNumber(a);
  const auto& texts = x.session().Local<SelectionScratch>().*Texts;
  const auto it = texts.find(n);
  return it == texts.end() ? NA() : Text(it->second);
}

template <std::map<int, std::string> SelectionScratch::*Texts>
void WriteScratch(Exec& x, Args& a, const wire::Value& v) {
  const int n = ScratchNumber(a);
  auto& texts = x.session().Local<SelectionScratch>().*Texts;
  if (v.na) texts.erase(n);
  else if (IsText(v)) texts[n] = v.text;
  else CannotRun(a.program() + " takes a text or NA");
}

// The database and dimension named by arguments 2 and 3.
struct Place {
  Database* db;
  store::ObjectInfo dimension;
};

Place PlaceOf(Exec& x, Args& a) {
  Database& db = InstalledDatabase(x, a.Text(1));
  return Place{&db, DimensionIn(db, a.Text(2)).info};
}

store::SelectionInfo SelectionOf(const Place& p, int number) {
  const std::optional<store::SelectionInfo> s = p.db->store().Selection(number);
  if (!s || s->dimension != p.dimension.id)
    Refuse("dimension " + p.dimension.name + " has no selection " + std::to_string(number));
  return *s;
}

void CheckName(const Place& p, const std::string& name, int self) {
  if (name.empty()) Refuse("a selection needs a name");
  const std::optional<int> other = p.db->store().SelectionNumber(p.dimension.id, name);
  if (other && *other != self) Refuse("dimension " + p.dimension.name + " has a selection " + name + " already");
}

// Every line of a list of values names a value of the dimension.
void CheckValues(const Place& p, const std::string& text) {
  for (const std::string& line : SplitLines(text)) {
    const std::string value(loader::TrimBlanks(line));
    if (!value.empty() && !p.db->store().ValueIdOf(p.dimension.id, value))
      Refuse(value + " is not a value of dimension " + p.dimension.name);
  }
}

std::optional<store::HierarchyId> HierarchyOf(const Place& p, const std::string& name) {
  if (name.empty() || SameName(name, "None")) return std::nullopt;
  for (const store::HierarchyInfo& h : p.db->store().Hierarchies(p.dimension.id))
    if (SameName(h.name, name)) return h.id;
  Refuse(name + " is not a hierarchy of dimension " + p.dimension.name);
}

wire::Value Selections(Exec& x, Args& a) {
  a.Expect(3, 3);
  const Place p = PlaceOf(x, a);
  wire::DataBlock list;
  list.edges.push_back(wire::Edge{"SELECTION", {}});
  list.fields = {wire::Field{"NAME", wire::FieldType::String}, wire::Field{"NUMBER", wire::FieldType::Long}};
  for (const store::SelectionInfo& s : p.db->store().Selections(p.dimension.id)) {
    list.edges[0].values.push_back(s.name);
    list.rows.push_back(wire::Row{{wire::Value::String(s.name), wire::Value::Long(s.number)}, {}});
  }
  x.AddBlock(std::move(list));
  std::vector<std::string> hierarchies;
  for (const store::HierarchyInfo& h : p.db->store().Hierarchies(p.dimension.id)) hierarchies.push_back(h.name);
  if (!hierarchies.empty()) x.AddBlock(wire::DataBlock::List("HIERARCHY", hierarchies));
  return NA();
}

wire::Value SelectionInfo(Exec& x, Args& a) {
  a.Expect(4, 4);
  const Place p = PlaceOf(x, a);
  const store::SelectionInfo s = SelectionOf(p, NumberArgument(a, 3));
  wire::DataBlock info;
  info.fields = {{"TYPE", wire::FieldType::String},        {"TEXT", wire::FieldType::String},
                 {"DESCRIPTION", wire::FieldType::String}, {"HIERARCHY", wire::FieldType::String},
                 {"SORT", wire::FieldType::Boolean},       {"LIMIT", wire::FieldType::Boolean}};
  info.rows.push_back(wire::Row{{Text(s.script ? "SCRIPT" : "VALUE"), Text(s.text), Text(s.description),
                                 s.hierarchy ? Text(s.hierarchyName) : NA(), wire::Value::Bool(s.sortByHierarchy),
                                 wire::Value::Bool(s.limitToHierarchy)},
                                {}});
  x.AddBlock(std::move(info));
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::Long(s.isDefault ? 1 : 0), "DEFAULT"));
  return NA();
}

wire::Value SaveSelection(Exec& x, Args& a) {
  a.Expect(10, 10);
  const int number = NumberArgument(a, 3);
  // The scratch texts are used up by this save, whatever becomes of it.
  SelectionScratch& scratch = x.session().Local<SelectionScratch>();
  const auto text = scratch.texts.find(number);
  const auto description = scratch.descriptions.find(number);
  std::optional<std::string> given = text == scratch.texts.end() ? std::nullopt : std::optional(text->second);
  std::optional<std::string> described =
      description == scratch.descriptions.end() ? std::nullopt : std::optional(description->second);
  scratch.texts.erase(number);
  scratch.descriptions.erase(number);

  const Place p = PlaceOf(x, a);
  store::SelectionInfo s = SelectionOf(p, number);
  if (!given) Refuse("no text was assigned to TV_SELVALUE(TV_SEL " + std::to_string(number) + ")");
  if (!described) Refuse("no text was assigned to TV_SELLANGSCRIPT(TV_SEL " + std::to_string(number) + ")");
  const std::optional<std::int32_t> kind = AsLong(a.Value(5));
  if (!kind) CannotRun("argument 6 of vdl.SelMnt must be -1 (a script) or 0 (values)");
  s.script = *kind != 0;
  s.text = *given;
  s.description = *described;
  s.hierarchy = HierarchyOf(p, a.Text(6));
  s.sortByHierarchy = FlagArgument(a, 7);
  s.limitToHierarchy = FlagArgument(a, 8);
  s.isDefault = FlagArgument(a, 9);
  if (!s.script) CheckValues(p, s.text);
  p.db->store().SaveSelection(s);
  return NA();
}

wire::Value SelMnt(Exec& x, Args& a) {
  a.Expect(1, 10);
  const std::string op = a.Text(0);
  if (AnswerSharedSetupOperation(x, a, op, 1)) return NA();
  if (SameName(op, "GET_SEL")) return Selections(x, a);
  if (SameName(op, "GET_SELINFO")) return SelectionInfo(x, a);
  if (SameName(op, "VALID_SEL") || SameName(op, "NEW_SEL")) {
    a.Expect(5, 5);
    const Place p = PlaceOf(x, a);
    const std::string name = a.Text(4);
    CheckName(p, name, 0);
    if (SameName(op, "NEW_SEL"))
      x.AddBlock(wire::DataBlock::Scalar(wire::Value::Long(p.db->store().NewSelection(p.dimension.name, name))));
    return NA();
  }
  if (SameName(op, "SAVE_SEL")) return SaveSelection(x, a);
  if (SameName(op, "DEL_SEL")) {
    a.Expect(4, 4);
    const Place p = PlaceOf(x, a);
    p.db->store().DeleteSelection(SelectionOf(p, NumberArgument(a, 3)).number);
    return NA();
  }
  if (SameName(op, "RENAME_SEL")) {
    a.Expect(5, 5);
    const Place p = PlaceOf(x, a);
    const store::SelectionInfo s = SelectionOf(p, NumberArgument(a, 3));
    const std::string name = a.Text(4);
    CheckName(p, name, s.number);
    p.db->store().RenameSelection(s.number, name);
    return NA();
  }
  Refuse("vdl.SelMnt knows no operation " + op);
}

}  // namespace

void RegisterSelectionsRoom(Library& lib) {
  lib.AddProgram("vdl.SelMnt", SelMnt);
  lib.AddProgram("TV_SELVALUE", ReadScratch<&SelectionScratch::texts>, WriteScratch<&SelectionScratch::texts>);
  lib.AddProgram("TV_SELLANGSCRIPT", ReadScratch<&SelectionScratch::descriptions>,
                 WriteScratch<&SelectionScratch::descriptions>);
}

}  // namespace divoze
