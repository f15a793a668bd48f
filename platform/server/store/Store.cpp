/*
 * Checks each request against one database and passes it on to the classes that keep the single
 * tables. Most changes follow one order: resolve names to ids and refuse what is wrong, open a
 * Write, make the table calls, then call Done. A refusal in the checks therefore comes before any
 * write has started. Batch puts an outer savepoint around several such writes, while RecordWrite
 * holds one Write open over many direct table calls. Reads go to the tables without a Write.
 */
#include "Store.h"

#include <algorithm>
#include <iterator>

#include "DefinitionText.h"
#include "ImageStatements.h"
#include "Lexer.h"
#include "Schema.h"
#include "StoreWrite.h"
#include "ValuesTabStatements.h"
#include "Values.h"

namespace divoze::store {

// Accepts a kind in any case. Both Define methods store it upper-cased, because later tests such
// as kind != "DIMENSION" compare exactly.
bool IsObjectKind(std::string_view kind) {
  static const char* const kKinds[] = {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"};
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return SameName(kind, k); });
}

// The statements are prepared during construction, so the tables they name must be in the file
// already. The system table is the exception: system_ stays null when the file lacks it. The call
// is written store::HasSystemTables because the member of the same name would otherwise hide the
// free function.
Store::Store(sqlite3* db, std::string databaseName, std::function<void()> beginWrite)
    : db_(db),
      name_(std::move(databaseName)),
      beginWrite_(std::move(beginWrite)),
      objects_(db),
      properties_(db),
      values_(db),
      cells_(db),
      hierarchies_(db),
      programs_(db),
      copier_(db),
      selections_(db),
      system_(store::HasSystemTables(db) ? std::make_unique<SystemTable>(db) : nullptr),
      savepoint_(db, "SAVEPOINT store_write"),
      release_(db, "RELEASE store_write"),
      rollbackTo_(db, "ROLLBACK TO store_write"),
      batch_(db, "SAVEPOINT store_batch"),
      batchRelease_(db, "RELEASE store_batch"),
      batchRollback_(db, "ROLLBACK TO store_batch"),
      meta_(db, "SELECT value FROM meta WHERE key = ?1"),
      setMeta_(db, "INSERT INTO meta(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2"),
      removeMeta_(db, "DELETE FROM meta WHERE key = ?1"),
      images_(std::make_unique<ImageStatements>(db)),
      valuesTab_(std::make_unique<ValuesTabStatements>(db)) {}

// Defined here because the header only declares ImageStatements and ValuesTabStatements, and
// unique_ptr needs the complete types to delete them.
Store::~Store() = default;

Store::Batch::Batch(Store& s) : s_(s) {
  // The write transaction has to be open before the savepoint. Outside a transaction SQLite would
  // let SAVEPOINT start one of its own, and the matching RELEASE would commit it. If either step
  // throws, no Batch exists and its destructor does not run.
  s_.beginWrite_();
  auto q = s_.batch_.Start();
  q.Run();
}

Store::Batch::~Batch() {
  if (kept_) return;
  try {
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so a RELEASE must follow to
    // remove it. Batches may nest although they share a name, since SQLite picks the most recent
    // savepoint of that name; they must therefore end in reverse order. The catch keeps a
    // DatabaseError from leaving the destructor, which would end the program.
    auto back = s_.batchRollback_.Start();
    back.Run();
    auto release = s_.batchRelease_.Start();
    release.Run();
  } catch (const DatabaseError&) {
    // The transaction itself is gone (the file failed); nothing is left to roll back.
  }
}

void Store::Batch::Keep() {
  // Releasing folds the changes into the enclosing transaction and does not commit them to the
  // file. The flag is set last, so when the release throws, the destructor still tries to roll
  // back.
  auto q = s_.batchRelease_.Start();
  q.Run();
  kept_ = true;
}

// --- objects

std::optional<ObjectInfo> Store::Object(std::string_view name) { return objects_.Find(name); }
std::optional<ObjectInfo> Store::Object(ObjectId id) { return objects_.Find(id); }

std::optional<std::string> Store::KindOf(std::string_view name) {
  // objects_.Kind gives the object's id and kind as a pair. Methods here that need no full
  // ObjectInfo use it instead of Find.
  auto k = objects_.Kind(name);
  if (!k) return std::nullopt;
  return k->second;
}

std::vector<std::string> Store::ObjectNames(std::string_view kind, bool visibleOnly) {
  return objects_.Names(kind, visibleOnly);
}

std::vector<std::string> Store::ObjectNameKeys() { return objects_.Keys(); }
std::vector<std::string> Store::HeldNameKeys(const std::vector<std::string>& keys) { return objects_.HeldKeys(keys); }
std::int64_t Store::ObjectCountBound() { return objects_.CountBound(); }

ObjectInfo Store::Need(std::string_view name) {
  std::optional<ObjectInfo> o = objects_.Find(name);
  // The dereference below relies on Refuse never returning; NeedDimension and NeedValue do the
  // same.
  if (!o) Refuse(std::string(name) + " is not an object of database " + name_);
  return *o;
}

ObjectInfo Store::NeedDimension(std::string_view name) {
  std::optional<ObjectInfo> o = objects_.Find(name);
  if (!o || o->definition.kind != "DIMENSION") Refuse(std::string(name) + " is not a dimension of database " + name_);
  return *o;
}

ValueId Store::NeedValue(const ObjectInfo& dimension, std::string_view value) {
  // The value is looked up within this one dimension, so the same text in another dimension does
  // not count.
  std::optional<ValueId> id = values_.Find(dimension.id, value);
  if (!id) Refuse(std::string(value) + " is not a value of dimension " + dimension.name);
  return *id;
}

ObjectId Store::Define(std::string_view name, const ObjectDefinition& definition) {
  if (name.empty()) Refuse("an object needs a name");
  if (!IsObjectKind(definition.kind)) Refuse(definition.kind + " is no object type");
  // Looks the name up without a kind, so names are shared by all kinds: a FORMULA cannot take the
  // name of a DIMENSION.
  if (objects_.Kind(name)) Refuse(std::string(name) + " already exists in database " + name_);
  for (ObjectId d : definition.dimensions) {
    // The ids come from the caller, so each must be found here and be a dimension before anything
    // is written.
    std::optional<ObjectInfo> dim = objects_.Find(d);
    if (!dim || dim->definition.kind != "DIMENSION") Refuse("a dimension of " + std::string(name) + " is not in database " + name_);
  }
  Write w(*this);
  ObjectDefinition d = definition;
  d.kind = UpperCase(d.kind);
  const ObjectId id = objects_.Insert(name, d);
  w.Done();
  return id;
}

ObjectId Store::Define(std::string_view name, std::string_view kind, std::string_view definitionText) {
  if (!IsObjectKind(kind)) Refuse(std::string(kind) + " is no object type");
  const DefinitionText text = ReadDefinitionText(kind, definitionText);
  // Tested before the leftover text, so that a missing bracket is reported as such rather than as
  // text that cannot be read.
  if (text.unclosedList) Refuse("the dimension list of " + std::string(name) + " has no closing >");
  if (!text.rest.empty())
    Refuse("the definition of " + std::string(name) + " cannot be read from \"" + text.rest + "\"");
  ObjectDefinition d;
  d.kind = UpperCase(kind);
  d.dataType = text.dataType;
  d.equation = text.equation;
  // The dimensions keep the order of the text. That order matters later: Locate returns its value
  // ids in the order of the object's dimensions.
  for (const std::string& dim : text.dimensions) d.dimensions.push_back(NeedDimension(dim).id);
  // The other Define checks the name and does the write; nothing has been stored up to here.
  return Define(name, d);
}

void Store::RenameObject(std::string_view name, std::string_view newName) {
  const ObjectInfo o = Need(name);
  if (newName.empty()) Refuse("an object needs a name");
  // An object may be found under its own new name, which allows a change of case alone: "sales"
  // can become "Sales". Another object's name is refused.
  if (auto other = objects_.Kind(newName); other && other->first != o.id)
    Refuse(std::string(newName) + " already exists in database " + name_);
  Write w(*this);
  objects_.Rename(o.id, newName);
  w.Done();
}

ObjectId Store::CopyObject(std::string_view name, std::string_view newName) {
  const ObjectInfo o = Need(name);
  if (newName.empty()) Refuse("an object needs a name");
  // Unlike in RenameObject, a name that differs from the source's only in case is refused too,
  // since both objects would exist side by side.
  if (objects_.Kind(newName)) Refuse(std::string(newName) + " already exists in database " + name_);
  Write w(*this);
  const ObjectId id = copier_.Copy(o.id, newName);
  w.Done();
  return id;
}

void Store::DeleteObject(std::string_view name) {
  const ObjectInfo o = Need(name);
  if (o.definition.kind == "DIMENSION") {
    // The first object other than the dimension itself that uses it stops the deletion and is
    // named in the refusal. The dimension may appear among its own users, and that does not count.
    for (ObjectId user : objects_.UsersOf(o.id)) {
      if (user == o.id) continue;
      const std::optional<ObjectInfo> u = objects_.Find(user);
      Refuse("dimension " + o.name + " cannot be deleted: " + (u ? u->name : std::string("an object")) + " has it");
    }
  }
  Write w(*this);
  if (o.definition.kind == "DIMENSION") {
    // Cells of other objects can refer to these values, as a coordinate or as a relation's target,
    // so they are removed value by value. This must come before values_.DeleteOf, because the ids
    // are read from the value table.
    for (const auto& [value, text] : values_.Entries(o.id)) cells_.DeleteWithValue(value);
    hierarchies_.DeleteOf(o.id);
    selections_.DeleteOf(o.id);
    values_.DeleteOf(o.id);
  }
  // These steps run for every kind. What is stored under the object's id goes first and the object
  // itself last, all within one Write, so a failure halfway leaves the object whole.
  cells_.DeleteOf(o.id);
  programs_.DeleteOf(o.id);
  properties_.DeleteOf(o.id);
  objects_.Delete(o.id);
  w.Done();
}

void Store::Redefine(std::string_view name, const ObjectDefinition& definition) {
  const ObjectInfo o = Need(name);
  Write w(*this);
  objects_.Update(o.id, definition);
  w.Done();
}

void Store::RemoveSupport(std::string_view object, std::string_view role) {
  const ObjectInfo o = Need(object);
  Write w(*this);
  objects_.RemoveSupport(o.id, role);
  w.Done();
}

void Store::SetSupport(std::string_view object, std::string_view role, std::string_view name) {
  const ObjectInfo o = Need(object);
  Write w(*this);
  objects_.SetSupport(o.id, role, name);
  w.Done();
}

std::vector<std::pair<std::string, std::string>> Store::Support(ObjectId object) { return objects_.Support(object); }

// --- properties

std::optional<std::string> Store::Property(std::string_view object, std::string_view key) {
  // An unknown object gives nothing here, just as a missing property does, whereas SetProperty and
  // RemoveProperty refuse it.
  auto k = objects_.Kind(object);
  if (!k) return std::nullopt;
  return properties_.Get(k->first, key);
}

void Store::SetProperty(std::string_view object, std::string_view key, std::string_view value) {
  const ObjectInfo o = Need(object);
  if (key.empty()) Refuse("a property needs a name");
  Write w(*this);
  properties_.Set(o.id, key, value);
  w.Done();
}

void Store::RemoveProperty(std::string_view object, std::string_view key) {
  const ObjectInfo o = Need(object);
  Write w(*this);
  properties_.Remove(o.id, key);
  w.Done();
}

std::vector<std::pair<std::string, std::string>> Store::Properties(ObjectId object) {
  return properties_.All(object);
}

std::vector<std::string> Store::ObjectsHolding(std::string_view kind, std::string_view key, std::string_view value) {
  return properties_.NamesHolding(kind, key, value);
}

// --- dimension values

int Store::AddValues(std::string_view dimension, const std::vector<std::string>& values) {
  const ObjectInfo d = NeedDimension(dimension);
  // The whole list is checked before the Write opens, so one empty value keeps all the others out.
  for (const std::string& v : values)
    if (v.empty()) Refuse("a dimension value cannot be empty");
  Write w(*this);
  const int added = values_.Append(d.id, values);
  w.Done();
  return added;
}

std::vector<std::string> Store::Values(std::string_view dimension) {
  auto k = objects_.Kind(dimension);
  // An unknown name and an object of another kind both give an empty list, which a caller cannot
  // tell from a dimension without values.
  if (!k || k->second != "DIMENSION") return {};
  return values_.Texts(k->first);
}

std::vector<std::pair<ValueId, std::string>> Store::ValueEntries(ObjectId dimension) {
  return values_.Entries(dimension);
}

std::vector<std::string> Store::FirstValues(ObjectId dimension, std::int64_t limit) {
  return values_.FirstTexts(dimension, limit);
}

std::int64_t Store::ValueCountUpTo(ObjectId dimension, std::int64_t limit) {
  return values_.CountUpTo(dimension, limit);
}

std::optional<ValueId> Store::ValueIdOf(ObjectId dimension, std::string_view value) {
  return values_.Find(dimension, value);
}

std::optional<std::string> Store::ValueText(ValueId id) { return values_.Text(id); }

void Store::RenameValue(std::string_view dimension, std::string_view value, std::string_view newValue) {
  const ObjectInfo d = NeedDimension(dimension);
  const ValueId id = NeedValue(d, value);
  if (newValue.empty()) Refuse("a dimension value cannot be empty");
  // Finding the same id means that only the case changes, which is allowed; a different id means
  // that the text is taken.
  if (auto other = values_.Find(d.id, newValue); other && *other != id)
    Refuse(std::string(newValue) + " is a value of dimension " + d.name + " already");
  Write w(*this);
  values_.Rename(id, newValue);
  w.Done();
}

void Store::DeleteValue(std::string_view dimension, std::string_view value) {
  const ObjectInfo d = NeedDimension(dimension);
  const ValueId id = NeedValue(d, value);
  Write w(*this);
  // Cells and hierarchy places refer to the value by its id, so they go before the value itself.
  cells_.DeleteWithValue(id);
  hierarchies_.DeleteValue(id);
  values_.Delete(id);
  w.Done();
}

void Store::SetLabels(std::string_view dimension, std::string_view value, std::optional<std::string> shortLabel,
                      std::optional<std::string> longLabel) {
  const ObjectInfo d = NeedDimension(dimension);
  const ValueId id = NeedValue(d, value);
  Write w(*this);
  values_.SetLabels(id, std::move(shortLabel), std::move(longLabel));
  w.Done();
}

std::pair<std::optional<std::string>, std::optional<std::string>> Store::Labels(ValueId id) {
  return values_.Labels(id);
}

// --- cells and relation values

Coordinates Store::Locate(const ObjectInfo& object, std::string_view coordinates) {
  // Splits the text at each ';' and every part at its '=', then files the value id under the
  // position of its dimension in the object. For an object with dimensions GEOG and TIME,
  // "TIME=JAN;GEOG=EAST" fills at[1] first and at[0] second, and the result is {id of EAST, id of
  // JAN}.
  const std::vector<ObjectId>& dims = object.definition.dimensions;
  Coordinates at(dims.size(), 0);
  // Records which dimensions have been named. This separate list finds both repeats and gaps, so
  // the 0 that fills at is never used as a sign of a missing value.
  std::vector<bool> given(dims.size(), false);
  std::size_t start = 0;
  // The loop ends because start moves one past each separator or the end. For "A=X", of length 3,
  // end is 3 and start becomes 4, which is beyond the size. An empty text makes one pass with an
  // empty part.
  while (start <= coordinates.size()) {
    std::size_t end = coordinates.find(';', start);
    if (end == std::string_view::npos) end = coordinates.size();
    const std::string_view part = coordinates.substr(start, end - start);
    start = end + 1;
    // Empty parts are skipped, so a trailing or doubled ';' does no harm: "A=X;" reads like "A=X".
    if (part.empty()) continue;
    // Only the first '=' separates, so a value may contain the sign: "A=B=C" gives dimension A the
    // value "B=C".
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) Refuse("the coordinate " + std::string(part) + " is not DIMENSION=VALUE");
    const std::string_view dim = part.substr(0, eq);
    const std::string_view value = part.substr(eq + 1);
    std::size_t i = 0;
    while (i < dims.size() && !SameName(object.dimensionNames[i], dim)) ++i;
    if (i == dims.size()) Refuse(object.name + " has no dimension " + std::string(dim));
    // A repeat is refused even when both parts give the same value.
    if (given[i]) Refuse("dimension " + std::string(dim) + " is given twice");
    std::optional<ValueId> id = values_.Find(dims[i], value);
    if (!id) Refuse(std::string(value) + " is not a value of dimension " + object.dimensionNames[i]);
    at[i] = *id;
    given[i] = true;
  }
  // Each dimension needs a value. An object without dimensions passes with an empty text and gets
  // empty coordinates.
  for (std::size_t i = 0; i < dims.size(); ++i)
    if (!given[i]) Refuse("no value is given for dimension " + object.dimensionNames[i] + " of " + object.name);
  return at;
}

void Store::SetData(std::string_view object, std::string_view coordinates, const wire::Value& value) {
  std::optional<ObjectInfo> o = objects_.Find(object);
  const bool relation = o && o->definition.kind == "RELATION";
  if (!o || (!relation && o->definition.kind != "VARIABLE"))
    Refuse(std::string(object) + " is not a variable of database " + name_);
  // Coordinates and target are both resolved before the Write opens, so a wrong name or value is
  // refused with nothing started.
  const Coordinates at = Locate(*o, coordinates);
  std::optional<ValueId> target;
  if (relation && !value.na) {
    // A relation's dataType holds the name of the dimension its values come from, and the given
    // text must be a value of it. The call is written divoze::ValueText because the member
    // ValueText, which takes an id, would hide the free function. With NA the target stays empty,
    // and that removes the relation's value.
    const ObjectInfo related = NeedDimension(o->definition.dataType);
    target = NeedValue(related, divoze::ValueText(value));
  }
  Write w(*this);
  if (relation) cells_.SetTarget(o->id, at, target);
  else cells_.Set(o->id, at, value);
  w.Done();
}

std::vector<wire::Value> Store::Cells(ObjectId variable, const std::vector<Coordinates>& page) {
  return cells_.Page(variable, page);
}

std::vector<std::optional<ValueId>> Store::RelationValues(ObjectId relation, const std::vector<Coordinates>& page) {
  return cells_.Targets(relation, page);
}

std::int64_t Store::CellCount(ObjectId object) { return cells_.Count(object); }

// --- hierarchies

HierarchyId Store::PutHierarchy(std::string_view dimension, std::string_view name, std::string_view description,
                                bool isDefault) {
  const ObjectInfo d = NeedDimension(dimension);
  if (name.empty()) Refuse("a hierarchy needs a name");
  Write w(*this);
  const HierarchyId id = hierarchies_.Put(d.id, name, description, isDefault);
  w.Done();
  return id;
}

std::vector<HierarchyInfo> Store::Hierarchies(ObjectId dimension) { return hierarchies_.OfDimension(dimension); }

void Store::SetHierarchyLevel(HierarchyId hierarchy, int level, std::string_view name) {
  Write w(*this);
  hierarchies_.SetLevel(hierarchy, level, name);
  w.Done();
}

std::vector<std::pair<int, std::string>> Store::HierarchyLevels(HierarchyId hierarchy) {
  return hierarchies_.Levels(hierarchy);
}

void Store::SetHierarchyPlace(HierarchyId hierarchy, ValueId value, const HierarchyPlace& place) {
  // A place without a parent passes; the test for one comes first, so an empty optional is not
  // dereferenced.
  if (place.parent && *place.parent == value) Refuse("a value cannot be its own parent");
  Write w(*this);
  hierarchies_.SetPlace(hierarchy, value, place);
  w.Done();
}

std::optional<HierarchyPlace> Store::HierarchyPlaceOf(HierarchyId hierarchy, ValueId value) {
  return hierarchies_.Place(hierarchy, value);
}

std::vector<ValueId> Store::HierarchyChildren(HierarchyId hierarchy, ValueId parent) {
  return hierarchies_.Children(hierarchy, parent);
}

// --- programs

std::optional<std::vector<std::string>> Store::ProgramLines(std::string_view object) {
  auto k = objects_.Kind(object);
  // Nothing means that the object does not exist; for one that does, the answer is whatever lines
  // the program table returns.
  if (!k) return std::nullopt;
  return programs_.Lines(k->first);
}

void Store::SaveProgram(std::string_view object, std::string_view kind, const std::vector<std::string>& lines) {
  if (object.empty()) Refuse("a program needs a name");
  // The kind argument matters only when the name is free. An existing object keeps its own kind
  // and only has its lines replaced.
  auto k = objects_.Kind(object);
  Write w(*this);
  ObjectId id = 0;
  if (k) {
    id = k->first;
  } else {
    // Insert and the Replace below share one Write, so if storing the lines fails, no new object
    // is left without its text.
    ObjectDefinition d;
    d.kind = UpperCase(kind);
    id = objects_.Insert(object, d);
  }
  programs_.Replace(id, lines);
  w.Done();
}

// --- loading

Store::RecordWrite::RecordWrite(Store& store) : s_(store), w_(std::make_unique<Write>(store)) {}
// The header only declares Write, so w_ is destroyed here, where the type is complete. Destroying
// it without Done is what rolls the record back.
Store::RecordWrite::~RecordWrite() = default;
void Store::RecordWrite::Done() { w_->Done(); }

ValueId Store::RecordWrite::AppendValue(ObjectId dimension, std::string_view value) {
  if (value.empty()) Refuse("a dimension value cannot be empty");
  // AppendOne gives nothing when the dimension holds the value already. The refusal leaves the
  // record's earlier writes in place until the RecordWrite is destroyed without Done.
  std::optional<ValueId> id = s_.values_.AppendOne(dimension, value);
  if (!id) Refuse(std::string(value) + " is a value of the dimension already");
  return *id;
}

void Store::RecordWrite::SetCell(ObjectId variable, const Coordinates& at, const wire::Value& value) {
  // The ids are used as given. The coordinates must stand in the order of the variable's
  // dimensions, as Locate returns them; SetTarget passes its ids on in the same way.
  s_.cells_.Set(variable, at, value);
}

void Store::RecordWrite::SetTarget(ObjectId relation, const Coordinates& at, std::optional<ValueId> target) {
  s_.cells_.SetTarget(relation, at, target);
}

// --- meta

std::optional<std::string> Store::Meta(std::string_view key) {
  auto q = meta_.Start();
  q.Bind(1, key);
  // A missing key gives nothing, while a key stored with an empty text gives an empty string.
  if (!q.Step()) return std::nullopt;
  return q.Text(0);
}

void Store::SetMeta(std::string_view key, std::string_view value) {
  Write w(*this);
  {
    // The block ends the Use, so the statement is reset and its bindings are cleared before Done.
    // RemoveMeta does likewise.
    auto q = setMeta_.Start();
    q.Bind(1, key).Bind(2, value).Run();
  }
  w.Done();
}

void Store::RemoveMeta(std::string_view key) {
  Write w(*this);
  {
    auto q = removeMeta_.Start();
    // Removing a key that is not there deletes no row and is no error.
    q.Bind(1, key).Run();
  }
  w.Done();
}

}  // namespace divoze::store
