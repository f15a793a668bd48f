// The hierarchies of a dimension, as the definition window's values tab keeps them:
//   vdl.HierMntMode('DIM', 'DB')        Long: the layout of the values grid: 1 a plain list,
//                                       2 a hierarchy, 3 a list with long and short names,
//                                       4 a hierarchy with names (DB '' : the search order)
//   vdl.HierSetup('DIM')                block 1 a list of its hierarchies; blocks 2, 3 and 4
//                                       the parent relation, the hierarchy dimension and
//                                       the order variable (String each)
//   vdl.HierGetInfo('DIM', 'H')         block 1 the description (String), block 2 whether H
//                                       is the default (Boolean), block 3 the levels: edge
//                                       values 1, 2, ..., field 1 each one's description;
//                                       for H '' an empty description, NO and no levels
//   vdl.HierMnt(0, 'DIM', 'H', 'V', 'P'|NA)   P the parent of V in H (NA: none)
//   vdl.HierMnt(1, 'DIM', 'H'|NA)       calculates the levels of H (NA: of every hierarchy)
//   vdl.HierMnt(3, 'DIM', 'H', 'TEXT')  the description of H
//   vdl.HierMnt(4, 'DIM', 'NAME')       a new hierarchy, also a value of the hierarchy
//                                       dimension
//   vdl.HierMnt(5, 'DIM', 'H')          deletes H with its parents, orders and levels
//   vdl.HierMnt(7, 'DIM', 'H', 'D1>>>D2>>>...')   the descriptions of levels 1, 2, ...
// The hierarchies, their places (parent, order, level) and level names are the store's
// (keyed by value ids); the hierarchy dimension's values are kept in step with them.
#include "Database.h"
#include "HierarchyLevels.h"
#include "HierarchySettings.h"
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

// The dimension's hierarchy dimension; refused when it has no hierarchy support.
std::string NeedHierarchyDimension(const DimensionRef& d) {
  const std::string hier = SupportOf(d, "HIERDIM");
  if (hier.empty()) Refuse("dimension " + d.info.name + " has no hierarchy support");
  return hier;
}

wire::Value MntMode(Exec& x, Args& a) {
  a.Expect(1, 2);
  const std::string name = a.Text(0);
  const std::string database = a.size() > 1 ? a.Text(1) : std::string();
  DimensionRef d;
  if (Database* db = database.empty() ? nullptr : x.session().databases().Find(database)) {
    d = DimensionIn(*db, name);
  } else {
    d = NeedDimension(x, name);
  }
  const bool hierarchy = !SupportOf(d, "HIERDIM").empty() && !SupportOf(d, "PARENTREL").empty();
  const bool names = !SupportOf(d, "LONGLABELVAR").empty();
  return wire::Value::Long(1 + (hierarchy ? 1 : 0) + (names ? 2 : 0));
}

wire::Value Setup(Exec& x, Args& a) {
  a.Expect(1, 1);
  const DimensionRef d = NeedDimension(x, a.Text(0));
  const std::string hier = NeedHierarchyDimension(d);
  std::vector<std::string> names;
  for (const store::HierarchyInfo& h : d.store().Hierarchies(d.info.id)) names.push_back(h.name);
  x.AddBlock(wire::DataBlock::List("HIERARCHY", names));
  x.AddBlock(wire::DataBlock::Scalar(Text(SupportOf(d, "PARENTREL"))));
  x.AddBlock(wire::DataBlock::Scalar(Text(hier)));
  x.AddBlock(wire::DataBlock::Scalar(Text(SupportOf(d, "ORDER"))));
  return NA();
}

wire::Value GetInfo(Exec& x, Args& a) {
  a.Expect(2, 2);
  const DimensionRef d = NeedDimension(x, a.Text(0));
  const std::string name = a.Text(1);
  std::string description;
  bool isDefault = false;
  wire::DataBlock levels;
  levels.edges.push_back(wire::Edge{"LEVEL", {}});
  levels.fields.push_back(wire::Field{"DESCRIPTION", wire::FieldType::String});
  if (!name.empty()) {
    const store::HierarchyInfo h = NeedHierarchy(d, name);
    description = h.description;
    isDefault = h.isDefault;
    const std::vector<std::pair<int, std::string>> named = d.store().HierarchyLevels(h.id);
    int count = d.store().HierarchyDepth(h.id);
    for (const auto& [level, text] : named) count = std::max(count, level);
    for (int level = 1; level <= count; ++level) {
      std::string text;
      for (const auto& [l, t] : named)
        if (l == level) text = t;
      levels.edges[0].values.push_back(std::to_string(level));
      levels.rows.push_back(wire::Row{{Text(text)}, {}});
    }
  }
  x.AddBlock(wire::DataBlock::Scalar(Text(description)));
  x.AddBlock(wire::DataBlock::Scalar(wire::Value::Bool(isDefault)));
  x.AddBlock(std::move(levels));
  return NA();
}

store::ValueId NeedValueId(const DimensionRef& d, const std::string& value) {
  std::optional<store::ValueId> id = d.store().ValueIdOf(d.info.id, value);
  if (!id) Refuse("'" + value + "' is not a value of dimension " + d.info.name);
  return *id;
}

void SetParent(const DimensionRef& d, const store::HierarchyInfo& h, const std::string& value,
               const wire::Value& parent) {
  const store::ValueId id = NeedValueId(d, value);
  store::HierarchyPlace place = d.store().HierarchyPlaceOf(h.id, id).value_or(store::HierarchyPlace{});
  place.parent.reset();
  if (!parent.na) {
    const std::string p = ValueText(parent);
    if (!p.empty()) place.parent = NeedValueId(d, p);
  }
  d.store().SetHierarchyPlace(h.id, id, place);
}

// Levels of one hierarchy; refused, with nothing written, for a cycle.
void Calculate(const DimensionRef& d, const store::HierarchyInfo& h, bool drillUp) {
  store::Store& st = d.store();
  std::vector<std::pair<store::ValueId, store::ValueId>> parents;
  for (const auto& [id, place] : st.HierarchyPlaces(h.id))
    if (place.parent) parents.emplace_back(id, *place.parent);
  const HierarchyLevelsResult r = HierarchyLevels(st.ValueIdsInOrder(d.info.id), parents, drillUp);
  if (r.cycle)
    Refuse("'" + st.ValueText(*r.cycle).value_or(std::string()) + "' is its own ancestor in " + h.name);
  st.SetValueLevels(h.id, r.levels);
}

// The drill direction: DRILLDIR 0 up, anything else (and none) down.
bool DrillsUp(const DimensionRef& d) {
  const std::optional<std::string> dir = d.store().Property(d.info.name, "DRILLDIR");
  return dir && *dir == "0";
}

// "D1>>>D2>>>": the texts between the marks (the last mark may be left out).
std::vector<std::string> LevelDescriptions(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(">>>", start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 3;
  }
  return out;
}

void DropHierarchyFromLists(Session& s, const DimensionRef& d, store::HierarchyId h) {
  SessionValueLists& lists = ValueListsOf(s);
  for (auto& [name, list] : lists.lists)
    if (list.dimension == d.info.id && SameName(list.database, d.db->name()) && list.sort.hierarchy == h)
      list.sort.hierarchy.reset();
  if (lists.current.hierarchy == h) lists.current.hierarchy.reset();
}

wire::Value Mnt(Exec& x, Args& a) {
  a.Expect(2, 5);
  const std::optional<std::int32_t> code = AsLong(a.Value(0));
  if (!code) CannotRun("argument 1 of vdl.HierMnt must be a code number");
  const std::string dimension = a.Text(1);
  switch (*code) {
    case 0: {
      a.Expect(5, 5);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      SetParent(d, NeedHierarchy(d, a.Text(2)), a.Text(3), a.Value(4));
      return NA();
    }
    case 1: {
      a.Expect(3, 3);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      const wire::Value which = a.Value(2);
      const bool up = DrillsUp(d);
      store::Store::Batch batch(d.store());
      if (which.na) {
        for (const store::HierarchyInfo& h : d.store().Hierarchies(d.info.id)) Calculate(d, h, up);
      } else {
        Calculate(d, NeedHierarchy(d, a.Text(2)), up);
      }
      batch.Keep();
      return NA();
    }
    case 3: {
      a.Expect(4, 4);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      SetHierarchyDescription(*d.db, d.info.name, a.Text(2), a.Text(3));
      return NA();
    }
    case 4: {
      a.Expect(3, 3);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      const std::string hier = NeedHierarchyDimension(d);
      const std::string name = a.Text(2);
      if (name.empty()) Refuse("a hierarchy needs a name");
      const std::optional<store::ObjectInfo> hierDim = d.store().Object(hier);
      if (FindHierarchy(d, name) || (hierDim && d.store().ValueIdOf(hierDim->id, name)))
        Refuse(d.info.name + " has a hierarchy " + name + " already");
      store::Store::Batch batch(d.store());
      d.store().AddValues(hier, {name});
      d.store().PutHierarchy(d.info.name, name, "", false);
      batch.Keep();
      return NA();
    }
    case 5: {
      a.Expect(3, 3);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      const store::HierarchyInfo h = NeedHierarchy(d, a.Text(2));
      const std::string hier = SupportOf(d, "HIERDIM");
      store::Store::Batch batch(d.store());
      d.store().DeleteHierarchy(h.id);
      if (!hier.empty())
        if (auto o = d.store().Object(hier); o && d.store().ValueIdOf(o->id, h.name)) d.store().DeleteValue(hier, h.name);
      batch.Keep();
      DropHierarchyFromLists(x.session(), d, h.id);
      return NA();
    }
    case 7: {
      a.Expect(4, 4);
      const DimensionRef d = NeedWritableDimension(x, dimension);
      d.store().SetHierarchyLevelNames(NeedHierarchy(d, a.Text(2)).id, LevelDescriptions(a.Text(3)));
      return NA();
    }
    default:
      Refuse("vdl.HierMnt knows no operation " + std::to_string(*code));
  }
}

}  // namespace

void RegisterHierarchiesRoom(Library& lib) {
  lib.AddProgram("vdl.HierMntMode", MntMode);
  lib.AddProgram("vdl.HierSetup", Setup);
  lib.AddProgram("vdl.HierGetInfo", GetInfo);
  lib.AddProgram("vdl.HierMnt", Mnt);
}

}  // namespace divoze
