// The data table program VT: the definition window's table of a variable, formula or
// relation, kept per session under the client's table slot (TableView.h holds the rules).
//   vt.Validate(NAME)              whether the object can be tabled; log a status token
//   vt.initialize(SLOT, NAME)      the slot's table, its dimensions at positions 1..n
//   vt.FetchDimVals(SLOT, POS)     log the dimension's name, rows its shown values
//   vt.FetchPageData(SLOT, PAGES)  the page's cells, typed, row-major
//   VT.Rotate(SLOT, FROM, TO)      swaps the dimensions at two positions
//   vt.ChangeData(SLOT, OBJECT, VALUE, D1 ... D6)  writes one cell; DATA_CHANGED
// The object is found afresh by every command (user databases first), so a page shows
// what the databases hold now, and a formula is evaluated with its current equation (a
// reach-through formula reads its data column over the session's connection instead).
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>

#include "AttachedStores.h"
#include "Attachments.h"
#include "Compiler.h"
#include "Database.h"
#include "Evaluator.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "ReachThrough.h"
#include "Rooms.h"
#include "Session.h"
#include "TableView.h"
#include "Values.h"

namespace divoze {

namespace {

// Slots are the client's 16-bit numbers; a session keeps at most this many tables.
constexpr int kMaxSlot = 32767;
constexpr std::size_t kMaxTables = 64;

struct Table {
  std::string object;  // as the database names it
  table::View view;
};

struct Tables {
  std::map<int, Table> bySlot;
};

// The object to table, where it is held.
struct Found {
  Database* db = nullptr;
  store::ObjectInfo info;
};

Found FindObject(Exec& x, const std::string& name) {
  Database* db = ObjectHolder(x, name);
  std::optional<store::ObjectInfo> info = db ? db->store().Object(name) : std::nullopt;
  if (!info) Refuse("no attached database holds " + name);
  // Names as the table shows them: in upper case.
  info->name = UpperCase(info->name);
  for (std::string& d : info->dimensionNames) d = UpperCase(d);
  const std::string& kind = info->definition.kind;
  if (kind != "VARIABLE" && kind != "FORMULA" && kind != "RELATION")
    Refuse(info->name + " is a " + kind + ": only variables, formulas and relations are tabled");
  return Found{db, std::move(*info)};
}

std::vector<std::int64_t> ValueCounts(const Found& f) {
  std::vector<std::int64_t> counts;
  for (store::ObjectId d : f.info.definition.dimensions)
    counts.push_back(f.db->store().ValueCountUpTo(d, table::kMaxDimensionValues + 1));
  return counts;
}

int WholeArgument(Args& a, std::size_t i, const char* what) {
  const std::optional<std::int32_t> n = AsLong(a.Value(i));
  if (!n) CannotRun("the " + std::string(what) + " of " + a.program() + " must be a whole number");
  return *n;
}

int SlotArgument(Args& a) {
  const int slot = WholeArgument(a, 0, "table slot");
  if (slot < 0 || slot > kMaxSlot) Refuse("table slot " + std::to_string(slot) + " is not 0 to 32767");
  return slot;
}

Table& NeedTable(Exec& x, int slot) {
  auto& tables = x.session().Local<Tables>().bySlot;
  auto it = tables.find(slot);
  if (it == tables.end()) Refuse("table slot " + std::to_string(slot) + " holds no table (vt.initialize first)");
  return it->second;
}

int PositionArgument(Args& a, std::size_t i, const table::View& view) {
  const std::optional<std::int32_t> p = AsLong(a.Value(i));
  if (!p) {
    // The positions may come as quoted numbers.
    const std::string text = a.Text(i);
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || !view.ValidPosition(static_cast<int>(n)))
      Refuse("position " + text + " is not a position of this table (1 to " + std::to_string(view.Count()) + ")");
    return static_cast<int>(n);
  }
  if (!view.ValidPosition(*p))
    Refuse("position " + std::to_string(*p) + " is not a position of this table (1 to " +
           std::to_string(view.Count()) + ")");
  return *p;
}

// The value of a dimension as the dimension holds it; refused when it has no such value.
std::pair<store::ValueId, std::string> NeedValue(store::Store& s, store::ObjectId dimension,
                                                 const std::string& dimensionName, const std::string& value) {
  const std::optional<store::ValueId> id = s.ValueIdOf(dimension, value);
  if (!id) Refuse("'" + value + "' is not a value of dimension " + dimensionName);
  return {*id, s.ValueText(*id).value_or(value)};
}

store::ObjectId DimensionId(const Found& f, const std::string& name) {
  for (std::size_t i = 0; i < f.info.dimensionNames.size(); ++i)
    if (SameName(f.info.dimensionNames[i], name)) return f.info.definition.dimensions[i];
  Refuse(f.info.name + " no longer has the dimension " + name);
}

wire::FieldType FieldTypeOf(const store::ObjectInfo& o) {
  if (o.definition.kind == "RELATION") return wire::FieldType::String;
  const std::optional<expr::DataType> t = expr::DataTypeNamed(o.definition.dataType);
  return t ? expr::ToWire(expr::Scalar::NA(), *t).type : wire::FieldType::Double;
}

std::vector<store::Store*> StoresFrom(Exec& x, Database& first) {
  std::vector<store::Store*> stores{&first.store()};
  for (const auto& db : x.session().databases().all())
    if (db.get() != &first) stores.push_back(&db->store());
  return stores;
}

// The object's values at the points, each typed as the object's values are.
std::vector<wire::Value> PageValues(Exec& x, const Found& f, const std::vector<expr::Point>& points) {
  const std::optional<expr::DataType> type = expr::DataTypeNamed(f.info.definition.dataType);
  std::vector<wire::Value> values;
  if (f.info.definition.kind == "FORMULA" && ReachThroughOf(*f.db, f.info.name)) {
    values = ReachThroughPage(x, *f.db, f.info, points);  // its data column, over the session's connection
  } else if (f.info.definition.kind == "FORMULA") {
    expr::AttachedStores stores(StoresFrom(x, *f.db));
    expr::Scope scope;
    scope.dimensions = f.info.dimensionNames;
    scope.result = type;
    scope.formula = f.info.name;
    const expr::Compiled compiled = expr::Compile(f.info.definition.equation, scope, stores);
    if (compiled.error) Refuse("the equation of " + f.info.name + " does not compile: " + compiled.error->Text());
    values = expr::EvaluatePage(*compiled.equation, points, stores);
  } else {
    expr::AttachedStores stores({&f.db->store()});
    values = stores.Cells(f.info.name, points);
  }
  const wire::FieldType field = FieldTypeOf(f.info);
  for (wire::Value& v : values) {
    if (v.na) v = wire::Value::NA(field);
    else if (type && f.info.definition.kind != "RELATION") v = expr::ToWire(expr::FromWire(v), *type);
  }
  return values;
}

wire::Value Validate(Exec& x, Args& a) {
  a.Expect(1, 1);
  const Found f = FindObject(x, a.Text(0));
  switch (table::FitOf(ValueCounts(f))) {
    case table::Fit::NoValues: x.Log("**NO_STATUS**"); break;
    case table::Fit::TooManyDimensions: x.Log("**TOO_MANY_DIMS**"); break;
    case table::Fit::TooBig: x.Log("**TOO_BIG**"); break;
    case table::Fit::Whole: break;
  }
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::Long(static_cast<std::int32_t>(f.info.dimensionNames.size()))));
  return NA();
}

wire::Value Initialize(Exec& x, Args& a) {
  a.Expect(2, 2);
  const int slot = SlotArgument(a);
  const Found f = FindObject(x, a.Text(1));
  const table::Fit fit = table::FitOf(ValueCounts(f));
  if (fit == table::Fit::TooManyDimensions) Refuse(f.info.name + " has more than 6 dimensions: it cannot be tabled");
  if (fit == table::Fit::NoValues) Refuse("a dimension of " + f.info.name + " has no values: it cannot be tabled");
  auto& tables = x.session().Local<Tables>().bySlot;
  if (!tables.count(slot) && tables.size() >= kMaxTables)
    Refuse("this session has " + std::to_string(kMaxTables) + " tables open already");
  const std::int64_t limit =
      fit == table::Fit::TooBig ? static_cast<std::int64_t>(table::kLimitedValues) : table::kMaxDimensionValues;
  std::vector<table::Dimension> dims;
  for (std::size_t i = 0; i < f.info.dimensionNames.size(); ++i)
    dims.push_back({f.info.dimensionNames[i], f.db->store().FirstValues(f.info.definition.dimensions[i], limit)});
  tables.insert_or_assign(slot, Table{f.info.name, table::View(std::move(dims))});
  return NA();
}

wire::Value FetchDimVals(Exec& x, Args& a) {
  a.Expect(2, 2);
  const Table& t = NeedTable(x, SlotArgument(a));
  const table::Dimension& d = t.view.At(PositionArgument(a, 1, t.view));
  x.Log(d.name);
  x.AddBlock(wire::DataBlock::List(d.name, d.values));
  return NA();
}

wire::Value FetchPageData(Exec& x, Args& a) {
  a.Expect(1, 1 + table::kMaxDimensions);
  const Table& t = NeedTable(x, SlotArgument(a));
  const table::View& view = t.view;
  const std::size_t pages = view.Count() > 2 ? view.Count() - 2 : 0;
  if (a.size() - 1 != pages)
    Refuse("table " + t.object + " has " + std::to_string(pages) + " page dimensions, and " +
           std::to_string(a.size() - 1) + " page values came");
  const Found f = FindObject(x, t.object);
  std::vector<std::string> pageValues;
  for (std::size_t p = 0; p < pages; ++p) {
    const std::string& dim = view.At(static_cast<int>(p) + 3).name;
    pageValues.push_back(NeedValue(f.db->store(), DimensionId(f, dim), dim, a.Text(p + 1)).second);
  }
  const std::vector<expr::Point> points = view.PagePoints(pageValues);
  std::vector<wire::Value> values = PageValues(x, f, points);

  wire::DataBlock block;
  block.fields.push_back({f.info.name, FieldTypeOf(f.info)});
  const std::size_t edges = std::min<std::size_t>(view.Count(), 2);
  for (std::size_t e = 0; e < edges; ++e) {
    const table::Dimension& d = view.At(static_cast<int>(e) + 1);
    block.edges.push_back({d.name, d.values});
  }
  const std::size_t columns = edges > 0 ? view.At(1).values.size() : 1;
  for (std::size_t i = 0; i < values.size(); ++i) {
    wire::Row row;
    row.cells.push_back(std::move(values[i]));
    if (edges == 1) row.coords = {static_cast<std::uint32_t>(i)};
    if (edges == 2) row.coords = {static_cast<std::uint32_t>(i % columns), static_cast<std::uint32_t>(i / columns)};
    block.rows.push_back(std::move(row));
  }
  x.AddBlock(std::move(block));
  return NA();
}

wire::Value Rotate(Exec& x, Args& a) {
  a.Expect(3, 3);
  Table& t = NeedTable(x, SlotArgument(a));
  const int from = PositionArgument(a, 1, t.view);
  const int to = PositionArgument(a, 2, t.view);
  t.view.Swap(from, to);
  return NA();
}

// A number as typed, its thousands separators taken out ("1,234.5" is 1234.5).
std::string WithoutGroupSeparators(const std::string& text) {
  static const std::regex grouped(R"(\s*[+-]?\d{1,3}(,\d{3})+(\.\d*)?\s*)");
  if (!std::regex_match(text, grouped)) return text;
  std::string out;
  for (char c : text)
    if (c != ',') out += c;
  return out;
}

// The typed text as a value of a variable of the data type; empty is NA (no value).
wire::Value TypedValue(const std::string& text, const std::string& dataType, const std::string& object) {
  const std::optional<expr::DataType> type = expr::DataTypeNamed(dataType);
  if (!type) Refuse(object + " has the data type " + dataType + ", which takes no typed value");
  if (text.find_first_not_of(" \t") == std::string::npos) return expr::ToWire(expr::Scalar::NA(), *type);
  const bool numeric = *type != expr::DataType::Text && *type != expr::DataType::Id;
  const expr::Scalar given = expr::Scalar::Text(numeric ? WithoutGroupSeparators(text) : text);
  expr::Scalar typed = expr::Convert(given, *type);
  // A Boolean is shown as a number (-1 true, 0 false) and taken back as one.
  if (typed.na() && *type == expr::DataType::Boolean)
    typed = expr::Convert(expr::Convert(given, expr::DataType::Decimal), *type);
  if (typed.na()) Refuse("'" + text + "' is not a " + expr::DataTypeName(*type) + " value, as " + object + " holds");
  return expr::ToWire(typed, *type);
}

wire::Value ChangeData(Exec& x, Args& a) {
  a.Expect(3 + table::kMaxDimensions, 3 + table::kMaxDimensions);
  const int slot = SlotArgument(a);
  const Table& t = NeedTable(x, slot);
  const std::string object = a.Text(1);
  if (!SameName(object, t.object))
    Refuse(object + " is not the object of table slot " + std::to_string(slot) + " (" + t.object + ")");
  const Found f = FindObject(x, t.object);
  if (f.info.definition.kind == "FORMULA")
    Refuse(f.info.name + " is a formula: its values come from its equation and cannot be changed");
  store::Store& s = f.db->store();

  // d1 is the position-1 value, d2 position 2, d3 to d6 the pages.
  store::Coordinates at(f.info.dimensionNames.size(), 0);
  std::vector<std::string> byPosition;
  for (std::size_t p = 1; p <= t.view.Count(); ++p) {
    const std::string& dim = t.view.At(static_cast<int>(p)).name;
    byPosition.push_back(NeedValue(s, DimensionId(f, dim), dim, a.Text(2 + p)).second);
  }
  const expr::Point point = t.view.PointAt(byPosition);
  for (std::size_t i = 0; i < point.size(); ++i)
    at[i] = NeedValue(s, f.info.definition.dimensions[i], f.info.dimensionNames[i], point[i]).first;

  const std::string text = a.Text(2);
  const bool relation = f.info.definition.kind == "RELATION";
  std::optional<store::ValueId> target;
  wire::Value value;
  if (relation && text.find_first_not_of(" \t") != std::string::npos) {
    const std::optional<store::ObjectInfo> related = s.Object(f.info.definition.dataType);
    if (!related) Refuse(f.info.name + " relates to " + f.info.definition.dataType + ", which is not a dimension here");
    target = NeedValue(s, related->id, UpperCase(related->name), text).first;
  } else if (!relation) {
    value = TypedValue(text, f.info.definition.dataType, f.info.name);
  }
  store::Store::RecordWrite w(s);
  if (relation) w.SetTarget(f.info.id, at, target);
  else w.SetCell(f.info.id, at, value);
  w.Done();
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::String("DATA_CHANGED")));
  return NA();
}

}  // namespace

void RegisterTableRoom(Library& lib) {
  lib.AddProgram("vt.Validate", Validate);
  lib.AddProgram("vt.initialize", Initialize);
  lib.AddProgram("vt.FetchDimVals", FetchDimVals);
  lib.AddProgram("vt.FetchPageData", FetchPageData);
  lib.AddProgram("VT.Rotate", Rotate);
  lib.AddProgram("vt.ChangeData", ChangeData);
}

}  // namespace divoze
