// The paged value lists of the definition window's values tab (rooms/ValueLists.h):
//   VDL.CreateVList('DIM', SLOT)   a new list of the dimension's values, in the sort the last
//                                  vdl.HierSort with empty list names set for it (else the
//                                  dimension's order); String "NAME,COUNT"
//   vdl.GetVList('KIND', 'OBJECTS', 'DIM', 'NAME', FIRST, SIZE)
//                                  one page: SIZE rows from position FIRST (fewer at the end),
//                                  the edge values the dimension's values, one field per
//                                  object of OBJECTS (blank-separated): the dimension (String),
//                                  its long and short label variables (String, NA for none),
//                                  its parent relation (String: the parent in the hierarchy the
//                                  last vdl.HierSort naming the list gave, NA for none) and its
//                                  order variable (Double); KIND (HIERARCHY, LIST, PULLDOWN) is
//                                  the window's
//   vdl.HierSort('DIM', 'H', FIELD, 'A'|'D', 'LIST1', 'LIST2')
//                                  the named lists (either '' for none) take the dimension's
//                                  current values afresh, sorted by FIELD in hierarchy H ('' for
//                                  none); with both names '' it sets the sort the next new list
//                                  of the dimension takes
//   VDL.KillVList('NAME')          forgets the list
#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "ValueLists.h"
#include "Values.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

constexpr int kMaxPageSize = 32767;

ValueList& NeedList(Exec& x, const std::string& name) {
  ValueList* list = FindValueList(x.session(), name);
  if (!list) Refuse("this session has no value list " + name);
  return *list;
}

std::int32_t NumberArgument(Args& a, std::size_t i) {
  const std::optional<std::int32_t> n = AsLong(a.Value(i));
  if (!n) CannotRun("argument " + std::to_string(i + 1) + " of " + a.program() + " must be a whole number");
  return *n;
}

bool OfDimension(const ValueList& list, const DimensionRef& d) {
  return list.dimension == d.info.id && SameName(list.database, d.db->name());
}

wire::Value Create(Exec& x, Args& a) {
  a.Expect(1, 2);
  const DimensionRef d = NeedDimension(x, a.Text(0));
  SessionValueLists& lists = ValueListsOf(x.session());
  ValueList list;
  list.name = "VL" + std::to_string(lists.next++);
  list.database = d.db->name();
  list.dimension = d.info.id;
  if (lists.currentDimension == d.info.id && SameName(lists.currentDatabase, d.db->name())) list.sort = lists.current;
  list.ids = SortedValueIds(d.store(), d.info.id, list.sort);
  const std::string reply = list.name + "," + std::to_string(list.ids.size());
  lists.lists.emplace(UpperCase(list.name), std::move(list));
  x.AddBlock(wire::DataBlock::Scalar(Text(reply)));
  return NA();
}

wire::Value Kill(Exec& x, Args& a) {
  a.Expect(1, 1);
  const std::string name = a.Text(0);
  NeedList(x, name);
  ValueListsOf(x.session()).lists.erase(UpperCase(name));
  return NA();
}

ValueListSort ReadSort(const DimensionRef& d, Args& a) {
  ValueListSort sort;
  const std::string hierarchy = a.Text(1);
  if (!hierarchy.empty()) sort.hierarchy = NeedHierarchy(d, hierarchy).id;
  sort.field = NumberArgument(a, 2);
  if (sort.field < 0 || sort.field > 4) Refuse("vdl.HierSort sorts by field 0 to 4, not " + std::to_string(sort.field));
  const std::string order = a.Text(3);
  if (!SameName(order, "A") && !SameName(order, "D")) Refuse("vdl.HierSort sorts in order 'A' or 'D', not '" + order + "'");
  sort.descending = SameName(order, "D");
  return sort;
}

wire::Value Sort(Exec& x, Args& a) {
  a.Expect(6, 6);
  const DimensionRef d = NeedDimension(x, a.Text(0));
  const ValueListSort sort = ReadSort(d, a);
  const std::string names[] = {a.Text(4), a.Text(5)};
  SessionValueLists& lists = ValueListsOf(x.session());
  if (names[0].empty() && names[1].empty()) {
    lists.currentDatabase = d.db->name();
    lists.currentDimension = d.info.id;
    lists.current = sort;
    return NA();
  }
  std::vector<ValueList*> named;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    ValueList& list = NeedList(x, name);
    if (!OfDimension(list, d)) Refuse("value list " + name + " is not a list of " + d.info.name);
    named.push_back(&list);
  }
  const std::vector<store::ValueId> ids = SortedValueIds(d.store(), d.info.id, sort);
  for (ValueList* list : named) {
    list->sort = sort;
    list->ids = ids;
  }
  return NA();
}

// One row's field for each object, looked up by id.
class RowReader {
 public:
  RowReader(const DimensionRef& d, const ValueList& list, const std::vector<ValueColumn>& columns)
      : d_(d), list_(list), columns_(columns) {}

  std::vector<wire::Value> Read(store::ValueId id, const std::string& text) {
    store::Store& st = d_.store();
    std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> labels;
    std::optional<std::optional<store::HierarchyPlace>> place;
    const auto Labels = [&] {
      if (!labels) labels = st.Labels(id);
      return *labels;
    };
    const auto Place = [&]() -> std::optional<store::HierarchyPlace> {
      if (!place) place = list_.sort.hierarchy ? st.HierarchyPlaceOf(*list_.sort.hierarchy, id) : std::nullopt;
      return *place;
    };
    std::vector<wire::Value> cells;
    for (ValueColumn c : columns_) {
      switch (c) {
        case ValueColumn::Value: cells.push_back(Text(text)); break;
        case ValueColumn::LongLabel: cells.push_back(Labels().second ? Text(*Labels().second) : NA()); break;
        case ValueColumn::ShortLabel: cells.push_back(Labels().first ? Text(*Labels().first) : NA()); break;
        case ValueColumn::Parent: {
          const std::optional<store::HierarchyPlace> p = Place();
          const std::optional<std::string> parent = p && p->parent ? st.ValueText(*p->parent) : std::nullopt;
          cells.push_back(parent ? Text(*parent) : NA());
          break;
        }
        case ValueColumn::Order: {
          const std::optional<store::HierarchyPlace> p = Place();
          cells.push_back(p && p->order != 0 ? wire::Value::Double(p->order) : wire::Value::NA(wire::FieldType::Double));
          break;
        }
        case ValueColumn::None: cells.push_back(NA()); break;
      }
    }
    return cells;
  }

 private:
  const DimensionRef& d_;
  const ValueList& list_;
  const std::vector<ValueColumn>& columns_;
};

wire::Value GetPage(Exec& x, Args& a) {
  a.Expect(6, 6);
  const std::string objects = a.Text(1);
  const DimensionRef d = NeedDimension(x, a.Text(2));
  ValueList& list = NeedList(x, a.Text(3));
  if (!OfDimension(list, d)) Refuse("value list " + list.name + " is not a list of " + d.info.name);
  const std::int32_t first = NumberArgument(a, 4);
  const std::int32_t size = NumberArgument(a, 5);
  if (first < 1) Refuse("vdl.GetVList counts positions from 1, not " + std::to_string(first));
  if (size < 1 || size > kMaxPageSize) Refuse("vdl.GetVList takes a page of 1 to 32767 values, not " + std::to_string(size));

  std::vector<ValueColumn> columns;
  wire::DataBlock page;
  page.edges.push_back(wire::Edge{d.info.name, {}});
  for (std::size_t i = 0, start = 0; i <= objects.size(); ++i) {
    if (i < objects.size() && objects[i] != ' ') continue;
    if (i > start) {
      const std::string object = objects.substr(start, i - start);
      const ValueColumn c = ColumnOf(d, object);
      if (c == ValueColumn::None) Refuse(object + " is not an object a value list of " + d.info.name + " shows");
      columns.push_back(c);
      page.fields.push_back(wire::Field{UpperCase(object), c == ValueColumn::Order ? wire::FieldType::Double : wire::FieldType::String});
    }
    start = i + 1;
  }
  if (columns.empty()) Refuse("vdl.GetVList needs the objects whose values it lists");

  store::Store& st = d.store();
  RowReader reader(d, list, columns);
  std::size_t at = static_cast<std::size_t>(first) - 1;
  while (at < list.ids.size() && page.rows.size() < static_cast<std::size_t>(size)) {
    const store::ValueId id = list.ids[at];
    const std::optional<std::string> text = st.ValueText(id);
    if (!text) {  // deleted meanwhile by another session
      list.ids.erase(list.ids.begin() + static_cast<std::ptrdiff_t>(at));
      continue;
    }
    page.edges[0].values.push_back(*text);
    page.rows.push_back(wire::Row{reader.Read(id, *text), {}});
    ++at;
  }
  x.AddBlock(std::move(page));
  return NA();
}

}  // namespace

void RegisterValueListsRoom(Library& lib) {
  lib.AddProgram("VDL.CreateVList", Create);
  lib.AddProgram("vdl.GetVList", GetPage);
  lib.AddProgram("vdl.HierSort", Sort);
  lib.AddProgram("VDL.KillVList", Kill);
}

}  // namespace divoze
