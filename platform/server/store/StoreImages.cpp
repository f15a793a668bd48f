// The store's whole-object reads and writes, for the interchange files: everything an
// object has, by names and texts, read in a few statements and written with the ids of
// this database.
#include <sqlite3.h>

#include <unordered_set>

#include "ImageStatements.h"
#include "Lexer.h"
#include "Store.h"
#include "StoreWrite.h"

namespace divoze::store {

// The readers and binders below go by these column orders and parameter numbers, so a changed
// SELECT list or ?n has to be matched there. The places query joins dim_values, so a place whose
// value row is gone is left out, and its rows come in the dimension's value order, not by ord.
ImageStatements::ImageStatements(sqlite3* db)
    : values(db, "SELECT id, value, short_label, long_label FROM dim_values WHERE dimension = ?1 ORDER BY position"),
      cells(db, "SELECT coords, value, target FROM cells WHERE object = ?1 ORDER BY id"),
      places(db, "SELECT h.value, h.parent, h.ord, h.level FROM hierarchy_values h JOIN dim_values v ON v.id = h.value"
                 " WHERE h.hierarchy = ?1 ORDER BY v.position"),
      updateDefinition(db, "UPDATE objects SET data_type = ?2, width = ?3, storage_class = ?4, sparsity = ?5, ld = ?6,"
                           " equation = ?7, installed = ?8 WHERE id = ?1"),
      deleteSupport(db, "DELETE FROM object_support WHERE object = ?1"),
      findCell(db, "SELECT id FROM cells WHERE object = ?1 AND coords = ?2"),
      insertCell(db, "INSERT INTO cells(object, coords, value, target) VALUES(?1, ?2, ?3, ?4)"),
      updateCell(db, "UPDATE cells SET value = ?2, target = ?3 WHERE id = ?1"),
      negatePositions(db, "UPDATE dim_values SET position = -position WHERE dimension = ?1"),
      setPosition(db, "UPDATE dim_values SET position = ?2 WHERE id = ?1"),
      readBegin(db, "SAVEPOINT store_read"),
      readEnd(db, "RELEASE store_read") {}

namespace {

// Keeps NULL apart from an empty text: a label that was never set comes back as nullopt, one set
// to "" as "".
std::optional<std::string> OptionalText(const Statement::Use& q, int column) {
  if (q.IsNull(column)) return std::nullopt;
  return q.Text(column);
}

}  // namespace

// --- reading

Store::Reading::Reading(Store& s) : s_(s) {
  // A savepoint also works inside a transaction that is already open, where BEGIN would fail. The
  // reads made until the destructor releases it see one state of the database.
  auto q = s_.images_->readBegin.Start();
  q.Run();
}

// The release may fail, and an exception leaving a destructor would end the process, so a
// DatabaseError stops here.
Store::Reading::~Reading() {
  try {
    auto q = s_.images_->readEnd.Start();
    q.Run();
  } catch (const DatabaseError&) {
    // The file failed; its transaction is gone with it.
  }
}

// Calls each once for every id that is found, in the order of objects. The image is a local that
// ends with its turn of the loop, so the callback must copy what it wants to keep. No Reading is
// opened here; a caller that needs all objects from one state has to hold one around the call.
void Store::ReadImages(const std::vector<ObjectId>& objects, const std::function<void(const ObjectImage&)>& each) {
  // Value texts by id, for the dimensions read so far.
  std::unordered_map<ValueId, std::string> texts;
  // Dimensions already read, so that one shared by many variables costs a single read, even when
  // it has no values.
  std::unordered_set<ObjectId> loaded;
  auto load = [&](ObjectId dimension) {
    if (!loaded.insert(dimension).second) return;
    for (auto& [id, text] : values_.Entries(dimension)) texts.emplace(id, std::move(text));
  };
  // Turns a value id into its text. An id without a text stops the whole read with an error, so no
  // cell goes out with a missing coordinate.
  auto text = [&](ValueId id) -> const std::string& {
    auto it = texts.find(id);
    if (it == texts.end()) throw DatabaseError("database " + name_ + " has a cell at a value that is gone");
    return it->second;
  };
  for (ObjectId id : objects) {
    const std::optional<ObjectInfo> info = objects_.Find(id);
    if (!info) continue;
    const ObjectDefinition& d = info->definition;
    ObjectImage o;
    o.name = info->name;
    o.kind = d.kind;
    o.dataType = d.dataType;
    o.dimensions = info->dimensionNames;
    o.width = d.width;
    o.storageClass = d.storageClass;
    o.sparsity = d.sparsity;
    o.ld = d.ld;
    o.equation = d.equation;
    o.installed = d.installed;
    o.support = objects_.Support(id);
    o.properties = properties_.All(id);
    o.lines = programs_.Lines(id);
    if (d.kind == "DIMENSION") {
      // Texts of this dimension's own values by id, needed below to turn the ids in its
      // hierarchies into texts.
      std::unordered_map<ValueId, std::string> own;
      {
        auto q = images_->values.Start();
        q.Bind(1, id);
        while (q.Step()) {
          own.emplace(q.Int(0), q.Text(1));
          o.values.push_back(ValueImage{q.Text(1), OptionalText(q, 2), OptionalText(q, 3)});
        }
      }
      for (const HierarchyInfo& h : hierarchies_.OfDimension(id)) {
        HierarchyImage hi{h.name, h.description, h.isDefault, hierarchies_.Levels(h.id), {}};
        auto q = images_->places.Start();
        q.Bind(1, h.id);
        while (q.Step()) {
          PlaceImage p;
          // Relies on each placed value belonging to this dimension; at() throws for an id that is
          // not in own.
          p.value = own.at(q.Int(0));
          if (!q.IsNull(1)) {
            // A parent that is not among the dimension's values is dropped, and the value then
            // appears as one at the top.
            auto parent = own.find(q.Int(1));
            if (parent != own.end()) p.parent = parent->second;
          }
          p.order = static_cast<int>(q.Int(2));
          p.level = static_cast<int>(q.Int(3));
          hi.places.push_back(std::move(p));
        }
        o.hierarchies.push_back(std::move(hi));
      }
    } else if (d.kind == "VARIABLE" || d.kind == "RELATION") {
      // The dimensions have to be loaded before the first cell is read, because text() only looks
      // ids up and loads nothing itself.
      for (ObjectId dim : d.dimensions) load(dim);
      const bool relation = d.kind == "RELATION";
      if (relation) {
        // A relation's cells hold value ids of the dimension that its data type names, so those
        // texts are needed as well as the ones for the coordinates.
        if (auto target = objects_.Kind(d.dataType); target && target->second == "DIMENSION") load(target->first);
      }
      auto q = images_->cells.Start();
      q.Bind(1, id);
      while (q.Step()) {
        CellImage c;
        for (ValueId at : ParseCoordinatesKey(q.Bytes(0))) c.coords.push_back(text(at));
        if (relation) {
          // A relation cell without a target says nothing, so it is left out of the image.
          if (q.IsNull(2)) continue;
          c.value.text = text(q.Int(2));
        } else {
          // The type SQLite stored for this very cell decides, not the variable's data type: 5
          // stays an integer and 5.0 a real. The default case fills in only the text and leaves
          // the kind as CellImage starts it.
          switch (q.Type(1)) {
            case SQLITE_INTEGER:
              c.value.kind = CellValue::Kind::Integer;
              c.value.integer = q.Int(1);
              break;
            case SQLITE_FLOAT:
              c.value.kind = CellValue::Kind::Real;
              c.value.real = q.Real(1);
              break;
            // This continue belongs to the while loop, not the switch, so an empty cell never
            // reaches the push_back below.
            case SQLITE_NULL: continue;
            default: c.value.text = q.Text(1);
          }
        }
        o.cells.push_back(std::move(c));
      }
    }
    each(o);
  }
}

// --- writing

const std::unordered_map<std::string, ValueId>& Store::ValueIds(ObjectId dimension, ValueIdCache& cache) {
  // The map is built on first use and then served from the cache, so whoever adds or removes
  // values must erase the dimension's entry, as MakeObject and MergeValues do. PutCells holds
  // pointers to several of these maps while asking for more, so the cache must be a container
  // whose elements stay put as it grows.
  auto it = cache.find(dimension);
  if (it != cache.end()) return it->second;
  std::unordered_map<std::string, ValueId>& ids = cache[dimension];
  // Keys are upper case, so every lookup must pass its text through UpperCase first. Of two texts
  // that differ only in case, the first one keeps the key.
  for (const auto& [id, text] : values_.Entries(dimension)) ids.emplace(UpperCase(text), id);
  return ids;
}

// Translates each cell's texts to ids of this database and returns how many cells it had to skip.
// It opens no Write, so the caller must hold one. Pass fresh only for an object that has no cells
// yet, since it leaves out the search for an existing cell.
std::int64_t Store::PutCells(const ObjectInfo& object, const ObjectImage& image, bool fresh, ValueIdCache& cache) {
  const bool relation = object.definition.kind == "RELATION";
  std::vector<const std::unordered_map<std::string, ValueId>*> dims;
  for (ObjectId d : object.definition.dimensions) dims.push_back(&ValueIds(d, cache));
  const std::unordered_map<std::string, ValueId>* targets = nullptr;
  if (relation) targets = &ValueIds(NeedDimension(object.definition.dataType).id, cache);
  std::int64_t skipped = 0;
  Coordinates at(dims.size());
  for (const CellImage& c : image.cells) {
    // A cell with the wrong number of coordinates is skipped, for example two for a variable with
    // three dimensions. The check also keeps c.coords[i] in range, as the loop does not start when
    // the counts differ. After a failed lookup, at may hold ids of an earlier cell, but it is then
    // not used.
    bool found = c.coords.size() == dims.size();
    for (std::size_t i = 0; found && i < dims.size(); ++i) {
      auto it = dims[i]->find(UpperCase(c.coords[i]));
      found = it != dims[i]->end();
      if (found) at[i] = it->second;
    }
    std::optional<ValueId> target;
    if (found && relation) {
      auto it = targets->find(UpperCase(c.value.text));
      found = it != targets->end();
      if (found) target = it->second;
    }
    if (!found) {
      ++skipped;
      continue;
    }
    const Blob key = CoordinatesKey(at);
    std::optional<std::int64_t> cell;
    // In an object with cells, one at the same coordinates is updated in place. Cells that the
    // image does not mention stay as they are.
    if (!fresh) {
      auto q = images_->findCell.Start();
      if (q.Bind(1, object.id).Bind(2, key).Step()) cell = q.Int(0);
    }
    // Fills exactly one of the two columns and sets the other to NULL: the target for a relation,
    // the value for a variable. The parameter numbers are passed in because updateCell has the
    // pair at 2 and 3, insertCell at 3 and 4.
    auto bind = [&](Statement::Use& q, int valueAt, int targetAt) {
      if (relation) {
        q.BindNull(valueAt).Bind(targetAt, *target);
        return;
      }
      q.BindNull(targetAt);
      switch (c.value.kind) {
        case CellValue::Kind::Integer: q.Bind(valueAt, c.value.integer); break;
        case CellValue::Kind::Real: q.Bind(valueAt, c.value.real); break;
        case CellValue::Kind::Text: q.Bind(valueAt, c.value.text); break;
      }
    };
    if (cell) {
      auto q = images_->updateCell.Start();
      q.Bind(1, *cell);
      bind(q, 2, 3);
      q.Run();
      continue;
    }
    auto q = images_->insertCell.Start();
    q.Bind(1, object.id).Bind(2, key);
    bind(q, 3, 4);
    q.Run();
  }
  return skipped;
}

// Looks up values but adds none, so they must be in the dimension, and the cache entry current,
// before the call. The caller holds the Write.
void Store::PutHierarchies(ObjectId dimension, const ObjectImage& image, ValueIdCache& cache) {
  const std::unordered_map<std::string, ValueId>& ids = ValueIds(dimension, cache);
  for (const HierarchyImage& h : image.hierarchies) {
    const HierarchyId hid = hierarchies_.Put(dimension, h.name, h.description, h.isDefault);
    for (const auto& [level, name] : h.levels) hierarchies_.SetLevel(hid, level, name);
    for (const PlaceImage& p : h.places) {
      auto value = ids.find(UpperCase(p.value));
      if (value == ids.end()) continue;
      HierarchyPlace place{std::nullopt, static_cast<double>(p.order), p.level};
      if (p.parent) {
        auto parent = ids.find(UpperCase(*p.parent));
        // With an unknown parent the whole place is left out rather than moved to the top. A value
        // that is its own parent is left out too; ids are compared, so a different case does not
        // hide it.
        if (parent == ids.end() || parent->second == value->second) continue;
        place.parent = parent->second;
      }
      hierarchies_.SetPlace(hid, value->second, place);
    }
  }
}

// Makes a new object and returns the number of cells skipped. The checks on name, kind and
// dimensions come before the Write opens, and Done is reached only when every part went in.
std::int64_t Store::MakeObject(const ObjectImage& image, bool withCells, ValueIdCache& cache) {
  if (image.name.empty()) Refuse("an object needs a name");
  if (!IsObjectKind(image.kind)) Refuse(image.kind + " is no object type");
  if (objects_.Kind(image.name)) Refuse(image.name + " already exists in database " + name_);
  ObjectInfo info;
  info.name = image.name;
  ObjectDefinition& d = info.definition;
  // The comparisons below are with upper case names, so the kind is brought to that form first.
  d.kind = UpperCase(image.kind);
  d.dataType = image.dataType;
  d.width = image.width;
  d.storageClass = image.storageClass;
  d.sparsity = image.sparsity;
  d.ld = image.ld;
  d.equation = image.equation;
  d.installed = image.installed;
  for (const std::string& dim : image.dimensions) {
    // The dimensions must exist here already, so an import has to make them before the objects
    // that use them. The name kept is the one this database has, not the image's spelling.
    const ObjectInfo found = NeedDimension(dim);
    d.dimensions.push_back(found.id);
    info.dimensionNames.push_back(found.name);
  }
  if ((d.kind == "RELATION" || d.kind == "VALUESET") && !d.dataType.empty()) NeedDimension(d.dataType);
  std::int64_t skipped = 0;
  {
    Write w(*this);
    info.id = objects_.Insert(image.name, d);
    for (const auto& [role, name] : image.support) objects_.SetSupport(info.id, role, name);
    for (const auto& [key, value] : image.properties) properties_.Set(info.id, key, value);
    if (!image.lines.empty()) programs_.Replace(info.id, image.lines);
    if (d.kind == "DIMENSION") {
      std::vector<std::string> texts;
      texts.reserve(image.values.size());
      for (const ValueImage& v : image.values) texts.push_back(v.value);
      values_.Append(info.id, texts);
      // A map cached under this id before the append would lack the new values, and ids.at below
      // would throw.
      cache.erase(info.id);
      const std::unordered_map<std::string, ValueId>& ids = ValueIds(info.id, cache);
      for (const ValueImage& v : image.values) {
        if (v.shortLabel || v.longLabel) values_.SetLabels(ids.at(UpperCase(v.value)), v.shortLabel, v.longLabel);
      }
      // Comes after the append and the fresh map, since places and parents are found by value id.
      PutHierarchies(info.id, image, cache);
    }
    if (withCells && (d.kind == "VARIABLE" || d.kind == "RELATION")) skipped = PutCells(info, image, true, cache);
    w.Done();
  }
  return skipped;
}

// Keeps the object's name, kind, dimensions, values and cells, and replaces the rest with what the
// image has. The stored kind, not the image's, decides whether hierarchies are replaced.
void Store::ReplaceDefinition(ObjectId object, const ObjectImage& image, ValueIdCache& cache) {
  const std::optional<ObjectInfo> o = objects_.Find(object);
  if (!o) Refuse("an object of database " + name_ + " is gone");
  Write w(*this);
  {
    {
      auto q = images_->updateDefinition.Start();
      q.Bind(1, object).Bind(2, image.dataType);
      if (image.width) q.Bind(3, *image.width);
      else q.BindNull(3);
      q.Bind(4, image.storageClass).Bind(5, image.sparsity).Bind(6, image.ld).Bind(7, image.equation);
      q.Bind(8, image.installed ? 1 : 0).Run();
    }
    {
      // Support entries, and properties below, are removed before the image's are set, so those
      // the image lacks do not survive.
      auto q = images_->deleteSupport.Start();
      q.Bind(1, object).Run();
    }
    for (const auto& [role, name] : image.support) objects_.SetSupport(object, role, name);
    properties_.DeleteOf(object);
    for (const auto& [key, value] : image.properties) properties_.Set(object, key, value);
    // Called even without lines, unlike in MakeObject, because this object may have old lines to
    // lose.
    programs_.Replace(object, image.lines);
    if (o->definition.kind == "DIMENSION") {
      hierarchies_.DeleteOf(object);
      PutHierarchies(object, image, cache);
    }
  }
  w.Done();
}

// Match changes nothing; the other modes append the values the dimension lacks, and Replace also
// removes, respells, relabels and reorders. With A, B stored and B, C in the image, Replace
// deletes A, appends C, numbers B as 1 and C as 2, and returns 1.
int Store::MergeValues(ObjectId dimension, const ObjectImage& image, ValueMerge merge, ValueIdCache& cache) {
  if (merge == ValueMerge::Match) return 0;
  int added = 0;
  Write w(*this);
  {
    std::vector<std::string> fresh;
    std::unordered_set<std::string> inImage;
    {
      // This reference lives in its own block because the cache.erase below destroys the map it
      // refers to; ids is fetched anew afterwards.
      const std::unordered_map<std::string, ValueId>& ids = ValueIds(dimension, cache);
      for (const ValueImage& v : image.values) {
        const std::string key = UpperCase(v.value);
        inImage.insert(key);
        if (!ids.count(key)) fresh.push_back(v.value);
      }
      if (merge == ValueMerge::Replace) {
        for (const auto& [key, id] : ids) {
          if (inImage.count(key)) continue;
          // Cells and places go before the value itself. A cell left behind would make ReadImages
          // throw.
          cells_.DeleteWithValue(id);
          hierarchies_.DeleteValue(id);
          values_.Delete(id);
        }
      }
    }
    added = values_.Append(dimension, fresh);
    cache.erase(dimension);
    const std::unordered_map<std::string, ValueId>& ids = ValueIds(dimension, cache);
    const std::unordered_set<std::string> freshKeys = [&] {
      std::unordered_set<std::string> keys;
      for (const std::string& v : fresh) keys.insert(UpperCase(v));
      return keys;
    }();
    for (const ValueImage& v : image.values) {
      const std::string key = UpperCase(v.value);
      const ValueId id = ids.at(key);
      if (merge == ValueMerge::Replace) {
        // The keys already match, so the texts can differ only in case, as "north" and "North" do.
        if (values_.Text(id) != v.value) values_.Rename(id, v.value);
        // Labels are passed on even when the image has none, so that old ones do not stay. In the
        // other mode only new values get labels, and existing values keep theirs.
        values_.SetLabels(id, v.shortLabel, v.longLabel);
      } else if (freshKeys.count(key) && (v.shortLabel || v.longLabel)) {
        values_.SetLabels(id, v.shortLabel, v.longLabel);
      }
    }
    if (merge == ValueMerge::Replace) {
      {
        // Old positions 1, 2, 3 become -1, -2, -3, so the loop below can hand out 1, 2, 3 without
        // meeting a position that a value not yet moved still holds.
        auto q = images_->negatePositions.Start();
        q.Bind(1, dimension).Run();
      }
      std::int64_t position = 0;
      for (const ValueImage& v : image.values) {
        auto q = images_->setPosition.Start();
        q.Bind(1, ids.at(UpperCase(v.value))).Bind(2, ++position).Run();
      }
    }
  }
  w.Done();
  return added;
}

// Adds and updates cells, removes none, and returns how many were skipped. The dimensions come
// from the stored object, so the image's coordinates must follow its order.
std::int64_t Store::WriteCells(ObjectId object, const ObjectImage& image, ValueIdCache& cache) {
  const std::optional<ObjectInfo> o = objects_.Find(object);
  if (!o || (o->definition.kind != "VARIABLE" && o->definition.kind != "RELATION"))
    Refuse(image.name + " is not a variable of database " + name_);
  Write w(*this);
  const std::int64_t skipped = PutCells(*o, image, false, cache);
  w.Done();
  return skipped;
}

}  // namespace divoze::store
