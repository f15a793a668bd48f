// Objects qualified by values of their dimensions, read in an expression and assigned:
//   fetch convert(X, TYPE)             X in the data type TYPE (BOOLEAN, DATE, DECIMAL, ID,
//                                      INTEGER, SHORTDECIMAL, SHORTINTEGER, TEXT), NA where it
//                                      has none; as the equations' convert
//   DIM(DIM N)                         the value at position N of the dimension (NA past its end)
//   VAR(DIM 'V', ...), REL(DIM 'V', ...)   a variable's cell, a relation's value: each of its
//                                      dimensions once, in any order, with a value it holds
//   VAR(DIM 'V', ...) = X, REL(...) = 'VALUE'|NA   writes it; NA removes it
// The label variables, parent relation and order variable of an installed dimension D
// (rooms/DfnObjSupport.h) stand for what the store keeps of D's values: D.long(D 'V') and
// D.short(D 'V') are V's labels, D.parent(D 'V', D.hier 'H') its parent and D.order(D 'V',
// D.hier 'H') its order in hierarchy H (0 when it has none). A value written is taken in
// the object's data type: one that does not convert is refused.
#include "Database.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Scalar.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

wire::Value Convert(Exec&, Args& a) {
  a.Expect(2, 2);
  const wire::Value v = a.Value(0);
  const std::optional<std::string> keyword = a.Keyword(1);
  const std::string type = keyword ? *keyword : a.Text(1);
  const std::optional<expr::DataType> t = expr::DataTypeNamed(type);
  if (!t) CannotRun("convert takes a data type, not " + type);
  return expr::ToWire(expr::FromWire(v), *t);
}

// NAME(DIM 'V', DIM 'V', ...) of an object of an attached database.
struct Qualified {
  Database* db = nullptr;
  store::ObjectInfo object;
  std::vector<std::pair<std::string, wire::Value>> qualifiers;  // dimension name, its value
};

std::optional<Qualified> ReadQualified(Exec& x, const Expr& e) {
  if (e.kind != Expr::Kind::Call) return std::nullopt;
  Database* db = ObjectHolder(x, e.text);
  if (!db) return std::nullopt;
  std::optional<store::ObjectInfo> o = db->store().Object(e.text);
  if (!o) return std::nullopt;
  Qualified q{db, *o, {}};
  const std::string form = e.text + "(DIMENSION 'value', ...)";
  if (e.args.size() % 2 != 0) CannotRun(e.text + " is qualified by pairs of a dimension and a value: " + form);
  for (std::size_t i = 0; i < e.args.size(); i += 2) {
    if (e.args[i].kind != Expr::Kind::Name) CannotRun(e.text + " is qualified by pairs of a dimension and a value: " + form);
    q.qualifiers.emplace_back(e.args[i].text, x.Evaluate(e.args[i + 1]));
  }
  return q;
}

std::string ValueTextOf(const wire::Value& v) { return v.na ? std::string() : ValueText(v); }

// The value ids at which the qualifiers put the object, in the order of its dimensions.
store::Coordinates Place(const Qualified& q) {
  store::Store& st = q.db->store();
  const std::vector<std::string>& dims = q.object.dimensionNames;
  if (q.qualifiers.size() != dims.size())
    CannotRun(q.object.name + " is qualified by each of its " + std::to_string(dims.size()) + " dimensions once");
  store::Coordinates at(dims.size(), 0);
  std::vector<bool> seen(dims.size(), false);
  for (const auto& [dim, value] : q.qualifiers) {
    std::size_t i = 0;
    while (i < dims.size() && !SameName(dims[i], dim)) ++i;
    if (i == dims.size() || seen[i]) CannotRun(dim + " is no dimension of " + q.object.name + " left to qualify");
    seen[i] = true;
    const std::string text = ValueTextOf(value);
    const std::optional<store::ValueId> id = st.ValueIdOf(q.object.definition.dimensions[i], text);
    if (!id) Refuse("'" + text + "' is not a value of dimension " + dims[i]);
    at[i] = *id;
  }
  return at;
}

// What an installed dimension's supporting object stands for at a place: its first
// dimension is the one it supports.
struct SupportPlace {
  DimensionRef dimension;
  ValueColumn column = ValueColumn::None;
  store::ValueId value = 0;
  std::optional<store::HierarchyInfo> hierarchy;  // parent and order
};

std::optional<SupportPlace> SupportAt(const Qualified& q, const store::Coordinates& at) {
  if (q.object.definition.dimensions.empty()) return std::nullopt;
  store::Store& st = q.db->store();
  std::optional<store::ObjectInfo> d = st.Object(q.object.definition.dimensions[0]);
  if (!d) return std::nullopt;
  SupportPlace p{DimensionRef{q.db, *d}, ValueColumn::None, at[0], std::nullopt};
  p.column = ColumnOf(p.dimension, q.object.name);
  if (p.column == ValueColumn::None || p.column == ValueColumn::Value) return std::nullopt;
  if (p.column == ValueColumn::Parent || p.column == ValueColumn::Order) {
    if (at.size() != 2) return std::nullopt;
    const std::string name = st.ValueText(at[1]).value_or(std::string());
    p.hierarchy = NeedHierarchy(p.dimension, name);
  }
  return p;
}

wire::Value ReadSupport(store::Store& st, const SupportPlace& p) {
  switch (p.column) {
    case ValueColumn::LongLabel:
    case ValueColumn::ShortLabel: {
      const auto labels = st.Labels(p.value);
      const std::optional<std::string>& l = p.column == ValueColumn::LongLabel ? labels.second : labels.first;
      return l ? Text(*l) : NA();
    }
    case ValueColumn::Parent: {
      const auto place = st.HierarchyPlaceOf(p.hierarchy->id, p.value);
      const auto parent = place && place->parent ? st.ValueText(*place->parent) : std::nullopt;
      return parent ? Text(*parent) : NA();
    }
    default: {
      const auto place = st.HierarchyPlaceOf(p.hierarchy->id, p.value);
      return wire::Value::Double(place ? place->order : 0);
    }
  }
}

std::optional<wire::Value> ReadObject(Exec& x, const Expr& e) {
  std::optional<Qualified> q = ReadQualified(x, e);
  if (!q) return std::nullopt;
  store::Store& st = q->db->store();
  const std::string& kind = q->object.definition.kind;
  if (kind == "DIMENSION") {
    if (q->qualifiers.size() != 1 || !SameName(q->qualifiers[0].first, q->object.name))
      CannotRun("a dimension is qualified by itself and a position: " + q->object.name + "(" + q->object.name + " 1)");
    const std::optional<std::int32_t> n = AsLong(q->qualifiers[0].second);
    if (!n) CannotRun("a dimension is qualified by a position, a whole number");
    const std::vector<store::ValueId> ids = st.ValueIdsInOrder(q->object.id);
    if (*n < 1 || static_cast<std::size_t>(*n) > ids.size()) return NA();
    return Text(st.ValueText(ids[static_cast<std::size_t>(*n) - 1]).value_or(std::string()));
  }
  if (kind != "VARIABLE" && kind != "RELATION") CannotRun(q->object.name + " is a " + kind + ": it cannot be read by its values here");
  const store::Coordinates at = Place(*q);
  if (std::optional<SupportPlace> p = SupportAt(*q, at)) return ReadSupport(st, *p);
  if (kind == "VARIABLE") return st.Cells(q->object.id, {at}).at(0);
  const std::optional<store::ValueId> target = st.RelationValues(q->object.id, {at}).at(0);
  return target ? Text(st.ValueText(*target).value_or(std::string())) : NA();
}

void WriteSupport(store::Store& st, const SupportPlace& p, const wire::Value& v) {
  const std::string& dim = p.dimension.info.name;
  const std::string value = st.ValueText(p.value).value_or(std::string());
  switch (p.column) {
    case ValueColumn::LongLabel:
    case ValueColumn::ShortLabel: {
      auto [shortLabel, longLabel] = st.Labels(p.value);
      std::optional<std::string> text;
      if (!v.na) text = ValueText(v);
      (p.column == ValueColumn::LongLabel ? longLabel : shortLabel) = text;
      st.SetLabels(dim, value, shortLabel, longLabel);
      return;
    }
    case ValueColumn::Parent: {
      store::HierarchyPlace place = st.HierarchyPlaceOf(p.hierarchy->id, p.value).value_or(store::HierarchyPlace{});
      place.parent.reset();
      const std::string parent = ValueTextOf(v);
      if (!parent.empty()) {
        const std::optional<store::ValueId> id = st.ValueIdOf(p.dimension.info.id, parent);
        if (!id) Refuse("'" + parent + "' is not a value of dimension " + dim);
        place.parent = *id;
      }
      st.SetHierarchyPlace(p.hierarchy->id, p.value, place);
      return;
    }
    default: {
      const expr::Scalar n = expr::Convert(expr::FromWire(v), expr::DataType::Decimal);
      if (!v.na && n.na()) Refuse("'" + ValueText(v) + "' is no order: an order is a number");
      store::HierarchyPlace place = st.HierarchyPlaceOf(p.hierarchy->id, p.value).value_or(store::HierarchyPlace{});
      place.order = n.na() ? 0 : n.number;
      st.SetHierarchyPlace(p.hierarchy->id, p.value, place);
      return;
    }
  }
}

bool AssignObject(Exec& x, const Expr& target, const Expr& valueExpr) {
  std::optional<Qualified> q = ReadQualified(x, target);
  if (!q) return false;
  const std::string& kind = q->object.definition.kind;
  if (kind != "VARIABLE" && kind != "RELATION") CannotRun(q->object.name + " is a " + kind + ": it cannot be assigned");
  const store::Coordinates at = Place(*q);
  const wire::Value v = x.Evaluate(valueExpr);
  if (q->db->readOnly()) Refuse("database " + q->db->name() + " is attached read-only");
  store::Store& st = q->db->store();
  if (std::optional<SupportPlace> p = SupportAt(*q, at)) {
    WriteSupport(st, *p, v);
    return true;
  }
  if (kind == "VARIABLE") {
    const std::optional<expr::DataType> type = expr::DataTypeNamed(q->object.definition.dataType);
    wire::Value kept = v;
    if (type) {
      kept = expr::ToWire(expr::FromWire(v), *type);
      if (!v.na && kept.na) Refuse("'" + ValueText(v) + "' is no " + q->object.definition.dataType + " value");
    }
    store::Store::RecordWrite w(st);
    w.SetCell(q->object.id, at, kept);
    w.Done();
    return true;
  }
  std::optional<store::ValueId> value;
  if (const std::string text = ValueTextOf(v); !text.empty()) {
    const std::optional<store::ObjectInfo> dim = st.Object(q->object.definition.dataType);
    value = dim ? st.ValueIdOf(dim->id, text) : std::nullopt;
    if (!value) Refuse("'" + text + "' is not a value of dimension " + q->object.definition.dataType);
  }
  store::Store::RecordWrite w(st);
  w.SetTarget(q->object.id, at, value);
  w.Done();
  return true;
}

}  // namespace

void RegisterValueDataRoom(Library& lib) {
  lib.AddProgram("convert", Convert);
  lib.AddObjectValues(ReadObject);
  lib.AddObjectAssignments(AssignObject);
}

}  // namespace divoze
