/*
 * Picks the objects, checks them and then writes them, all within one batch. The chosen list grows
 * by the dimensions its objects need and is then split into dimensions and others. Dimensions are
 * written first, so that definitions and cells written later find their values. One cache of value
 * ids serves all the store calls.
 */
#include "JxfImport.h"

#include <unordered_map>
#include <unordered_set>

#include "Database.h"
#include "Lexer.h"

namespace divoze {

namespace {

using store::ObjectImage;

// Position counts as well as name: TIME, GEO is not the same as GEO, TIME.
bool SameNames(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameName(a[i], b[i])) return false;
  return true;
}

bool HasCells(const std::string& kind) { return kind == "VARIABLE" || kind == "RELATION"; }

// What the import does with one object of the file.
struct Step {
  const ObjectImage* image = nullptr;
  // Empty when the database lacks the object, which is then made rather than merged.
  std::optional<store::ObjectInfo> existing;
};

}  // namespace

ImportResult ImportObjects(Database& db, const jxf::Contents& file, const std::vector<std::string>& names,
                           const ImportMode& mode, const std::string& shownPath) {
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  store::Store& s = db.store();
  // One write from the first look at the database on: what the checks read, the writes
  // find, and a refusal leaves nothing behind.
  store::Store::Batch batch(s);
  store::Store::ValueIdCache cache;
  // Keyed by upper-case name, the first object of a name winning. The pointers lead into
  // file.objects, so file must stay unchanged throughout.
  std::unordered_map<std::string, const ObjectImage*> inFile;
  for (const ObjectImage& o : file.objects) inFile.emplace(UpperCase(o.name), &o);

  // The objects asked for, then the dimensions they need that the database lacks.
  std::vector<const ObjectImage*> chosen;
  std::unordered_set<std::string> chosenKeys;
  auto choose = [&](const ObjectImage* o) {
    if (chosenKeys.insert(UpperCase(o->name)).second) chosen.push_back(o);
  };
  if (names.empty()) {
    for (const ObjectImage& o : file.objects) choose(&o);
  } else {
    for (const std::string& n : names) {
      auto it = inFile.find(UpperCase(n));
      if (it == inFile.end()) Refuse(n + " is not in JXF file " + shownPath);
      choose(it->second);
    }
  }
  ImportResult result;
  // Goes by index because choose appends to chosen during the loop, which would invalidate
  // iterators. The appended dimensions get their turn too, so what they need is also looked up.
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const ObjectImage& o = *chosen[i];
    for (const std::string& d : store::NeededDimensions(o)) {
      if (std::optional<std::string> kind = s.KindOf(d)) {
        if (*kind != "DIMENSION") Refuse(o.name + " needs the dimension " + d + ", but " + d + " is a " + *kind +
                                         " in database " + db.name());
        // The database's own dimension serves, even when the file has one of that name.
        continue;
      }
      auto it = inFile.find(UpperCase(d));
      if (it == inFile.end() || it->second->kind != "DIMENSION")
        Refuse(o.name + " needs the dimension " + d + ", which neither JXF file " + shownPath + " nor database " +
               db.name() + " holds");
      // One asked for by name, or brought along earlier, is not counted again.
      if (!chosenKeys.count(UpperCase(d))) {
        choose(it->second);
        ++result.brought;
      }
    }
  }

  // Everything is checked against the database before anything is written.
  std::vector<Step> dims, others;
  for (const ObjectImage* o : chosen) {
    Step step{o, s.Object(o->name)};
    if (const auto& e = step.existing) {
      if (e->definition.kind != o->kind)
        Refuse(o->name + " is a " + o->kind + " in JXF file " + shownPath + " but a " + e->definition.kind +
               " in database " + db.name());
      // A relation must also agree in its data type, as that can name the dimension its values
      // come from.
      const bool sameShape = SameNames(e->dimensionNames, o->dimensions) &&
                             (o->kind != "RELATION" || SameName(e->definition.dataType, o->dataType));
      // A plain merge of values passes without this check, as it touches neither definition nor
      // cells.
      if ((mode.definitions || (mode.data && HasCells(o->kind))) && !sameShape)
        Refuse(o->name + " has other dimensions in JXF file " + shownPath + " than in database " + db.name());
    }
    (o->kind == "DIMENSION" ? dims : others).push_back(std::move(step));
  }

  {
    for (const std::vector<Step>* group : {&dims, &others}) {
      for (const Step& step : *group) {
        const ObjectImage& o = *step.image;
        if (!step.existing) {
          result.cellsLeftOut += s.MakeObject(o, mode.data, cache);
          ++result.made;
          continue;
        }
        ++result.merged;
        const store::ObjectId id = step.existing->id;
        if (mode.definitions) s.ReplaceDefinition(id, o, cache);
        // Runs even with definitions and data both off; mode.merge alone decides what becomes of
        // the values.
        if (o.kind == "DIMENSION") result.valuesAdded += s.MergeValues(id, o, mode.merge, cache);
        // The dimensions were merged in the group before, so cells at values just added find a
        // place and are not counted as left out.
        if (mode.data && HasCells(o.kind)) result.cellsLeftOut += s.WriteCells(id, o, cache);
      }
    }
  }
  // The batch has to be kept before the commit.
  batch.Keep();
  if (mode.update) db.Commit();
  return result;
}

}  // namespace divoze
