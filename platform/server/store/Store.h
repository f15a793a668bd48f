#pragma once
// The store of one database file: the only code that speaks SQL. It keeps one writer per
// table, each with its statements prepared once, and answers by name for the rooms and
// by id for the expression engine and the data pages.
//
// Every write first calls the database's write start (the transaction that `update`
// commits) and runs as one savepoint: a write that is refused or fails leaves nothing
// of itself behind. Names of objects and values are matched without regard to case.
// Refusals name the database: "units is not a variable of database SALES".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "CellTable.h"
#include "HierarchyTable.h"
#include "ObjectCopy.h"
#include "ObjectImage.h"
#include "ObjectTable.h"
#include "ProgramTable.h"
#include "PropertyTable.h"
#include "SelectionTable.h"
#include "StoreTypes.h"
#include "SystemTable.h"
#include "ValueTable.h"
#include "Wire.h"

namespace divoze::store {

struct ImageStatements;
struct ValuesTabStatements;

class Store {
  class Write;

 public:
  // beginWrite starts (or joins) the database's write transaction, or refuses.
  Store(sqlite3* db, std::string databaseName, std::function<void()> beginWrite);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Several writes kept or dropped together: each write inside still runs as its own
  // savepoint, and a batch that ends without Keep() takes all of them back.
  class Batch {
   public:
    explicit Batch(Store& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    void Keep();

   private:
    Store& s_;
    bool kept_ = false;
  };

  // --- objects
  std::optional<ObjectInfo> Object(std::string_view name);
  std::optional<ObjectInfo> Object(ObjectId id);
  std::optional<std::string> KindOf(std::string_view name);
  // Names of a kind (every kind when empty) in upper-case ordinal order; visibleOnly
  // leaves out those whose USERDATA is NO.
  std::vector<std::string> ObjectNames(std::string_view kind, bool visibleOnly);
  // The objects' names as they are matched (upper-cased), those of `keys` that objects
  // here have, and at least the number of objects: for comparing two databases' names by
  // one read of the smaller side and look-ups in the larger.
  std::vector<std::string> ObjectNameKeys();
  std::vector<std::string> HeldNameKeys(const std::vector<std::string>& keys);
  std::int64_t ObjectCountBound();
  // Makes an object; refused for an empty or taken name, an unknown kind, or dimensions
  // that are not dimensions of this database.
  ObjectId Define(std::string_view name, const ObjectDefinition& definition);
  // Makes an object from a definition text (see DefinitionText.h).
  ObjectId Define(std::string_view name, std::string_view kind, std::string_view definitionText);
  void RenameObject(std::string_view name, std::string_view newName);
  // Makes a copy of the object under a new name with everything that is its (see
  // ObjectCopy.h); refused for an empty or taken name.
  ObjectId CopyObject(std::string_view name, std::string_view newName);
  // Removes the object with what belongs to it: properties, supporting names, program
  // lines, cells; for a dimension its values and hierarchies. A dimension that other
  // objects have is refused.
  void DeleteObject(std::string_view name);
  // Gives the object the settings of the definition: data type, width, storage class,
  // sparsity, LD, equation and installed mark (its kind and dimensions stay).
  void Redefine(std::string_view name, const ObjectDefinition& definition);
  void SetSupport(std::string_view object, std::string_view role, std::string_view name);
  void RemoveSupport(std::string_view object, std::string_view role);
  std::vector<std::pair<std::string, std::string>> Support(ObjectId object);

  // --- properties
  std::optional<std::string> Property(std::string_view object, std::string_view key);
  void SetProperty(std::string_view object, std::string_view key, std::string_view value);
  void RemoveProperty(std::string_view object, std::string_view key);
  std::vector<std::pair<std::string, std::string>> Properties(ObjectId object);
  // The objects of a kind whose property key holds value (case aside), by name.
  std::vector<std::string> ObjectsHolding(std::string_view kind, std::string_view key, std::string_view value);

  // --- dimension values
  // Appends the values the dimension does not hold (empty values are refused, and then
  // none is added); returns how many were added.
  int AddValues(std::string_view dimension, const std::vector<std::string>& values);
  std::vector<std::string> Values(std::string_view dimension);
  std::vector<std::pair<ValueId, std::string>> ValueEntries(ObjectId dimension);
  // The dimension's first `limit` values, and its value count up to `limit`, each read no
  // further into the dimension.
  std::vector<std::string> FirstValues(ObjectId dimension, std::int64_t limit);
  std::int64_t ValueCountUpTo(ObjectId dimension, std::int64_t limit);
  std::optional<ValueId> ValueIdOf(ObjectId dimension, std::string_view value);
  std::optional<std::string> ValueText(ValueId id);
  void RenameValue(std::string_view dimension, std::string_view value, std::string_view newValue);
  // Removes the value with its cells, relation values, hierarchy places and labels.
  void DeleteValue(std::string_view dimension, std::string_view value);
  void SetLabels(std::string_view dimension, std::string_view value, std::optional<std::string> shortLabel,
                 std::optional<std::string> longLabel);
  std::pair<std::optional<std::string>, std::optional<std::string>> Labels(ValueId id);

  // --- cells and relation values
  // The coordinates "DIM=VALUE;DIM=VALUE" (any order, each of the object's dimensions
  // once) as value ids in the object's order.
  Coordinates Locate(const ObjectInfo& object, std::string_view coordinates);
  // A variable's cell, or a relation's value (the value given is the text of a value of
  // the relation's dimension); NA removes it.
  void SetData(std::string_view object, std::string_view coordinates, const wire::Value& value);
  // A variable's cells at a whole page of coordinates; NA where none is kept.
  std::vector<wire::Value> Cells(ObjectId variable, const std::vector<Coordinates>& page);
  // A relation's values (value ids of its dimension) at a page of coordinates.
  std::vector<std::optional<ValueId>> RelationValues(ObjectId relation, const std::vector<Coordinates>& page);
  std::int64_t CellCount(ObjectId object);

  // --- hierarchies of a dimension
  HierarchyId PutHierarchy(std::string_view dimension, std::string_view name, std::string_view description,
                           bool isDefault);
  std::vector<HierarchyInfo> Hierarchies(ObjectId dimension);
  void SetHierarchyLevel(HierarchyId hierarchy, int level, std::string_view name);
  std::vector<std::pair<int, std::string>> HierarchyLevels(HierarchyId hierarchy);
  void SetHierarchyPlace(HierarchyId hierarchy, ValueId value, const HierarchyPlace& place);
  std::optional<HierarchyPlace> HierarchyPlaceOf(HierarchyId hierarchy, ValueId value);
  std::vector<ValueId> HierarchyChildren(HierarchyId hierarchy, ValueId parent);

  // --- the values tab (StoreValuesTab.cpp)
  // The dimension's value ids in position order (no texts are read).
  std::vector<ValueId> ValueIdsInOrder(ObjectId dimension);
  // Each value's id, short and long label ("" for none), in position order.
  std::vector<std::tuple<ValueId, std::string, std::string>> ValueLabelsInOrder(ObjectId dimension);
  // Puts the values before the dimension's first one, in their order, as one write; refused
  // for an empty value or one the dimension holds in any case (then none is added).
  void InsertValuesFirst(std::string_view dimension, const std::vector<std::string>& values);
  // Every place the hierarchy keeps, by value id.
  std::vector<std::pair<ValueId, HierarchyPlace>> HierarchyPlaces(HierarchyId hierarchy);
  // The deepest level its places hold (0 for none).
  int HierarchyDepth(HierarchyId hierarchy);
  // The levels of values, as one write (a value without a place gets one at the top).
  void SetValueLevels(HierarchyId hierarchy, const std::vector<std::pair<ValueId, int>>& levels);
  // The names of levels 1, 2, ... in place of those it had.
  void SetHierarchyLevelNames(HierarchyId hierarchy, const std::vector<std::string>& names);
  // Removes the hierarchy with its levels and places; a saved selection sorted or limited
  // by it is no longer.
  void DeleteHierarchy(HierarchyId hierarchy);

  // --- programs
  // The lines of a program-like object; nothing when the database has no such object.
  std::optional<std::vector<std::string>> ProgramLines(std::string_view object);
  // Makes or replaces the object's text (a new object gets the kind given).
  void SaveProgram(std::string_view object, std::string_view kind, const std::vector<std::string>& lines);

  // Removes every hierarchy of the dimension, with its levels and places.
  void DeleteHierarchies(std::string_view dimension);

  // --- saved selections of a dimension (StoreSetup.cpp)
  std::vector<SelectionInfo> Selections(ObjectId dimension);
  std::optional<SelectionInfo> Selection(int number);
  std::optional<int> SelectionNumber(ObjectId dimension, std::string_view name);
  // A new selection (a list of no values): refused for an empty name, one the dimension's
  // selections hold in any case, and past number 32767.
  int NewSelection(std::string_view dimension, std::string_view name);
  // Writes everything but the number, the dimension and the name; a hierarchy given must
  // be one of the dimension's. One made the default takes the flag from the others.
  void SaveSelection(const SelectionInfo& selection);
  void RenameSelection(int number, std::string_view name);
  void DeleteSelection(int number);

  // --- the system's own state, in TVADMIN alone (StoreSetup.cpp)
  bool HasSystemTables() const { return system_ != nullptr; }
  // Adds the system's tables when the file lacks them.
  void AddSystemTables();
  // Each of these refuses when the file holds no system tables.
  std::optional<std::string> SystemValue(std::string_view key);
  // Nothing removes the value.
  void SetSystemValue(std::string_view key, const std::optional<std::string>& value);
  std::vector<DefaultRelation> DefaultRelations();
  std::optional<DefaultRelation> FindDefaultRelation(std::string_view id);
  DefaultRelation AddDefaultRelation();
  // Refused for an id no relation has.
  void SetDefaultRelation(const DefaultRelation& relation);
  void DeleteDefaultRelation(std::string_view id);
  // --- loading: the writes of one record of a loader stand or fall together. A
  // RecordWrite starts the write transaction and a savepoint; going without Done rolls its
  // writes back. Its writes go straight to the tables, without a savepoint each.
  class RecordWrite {
   public:
    explicit RecordWrite(Store& store);
    ~RecordWrite();
    RecordWrite(const RecordWrite&) = delete;
    RecordWrite& operator=(const RecordWrite&) = delete;
    void Done();
    // Appends a value the dimension does not hold at its end and gives its id; refused
    // for an empty value or one the dimension holds.
    ValueId AppendValue(ObjectId dimension, std::string_view value);
    // A variable's cell (NA removes it), a relation's value (none removes it).
    void SetCell(ObjectId variable, const Coordinates& at, const wire::Value& value);
    void SetTarget(ObjectId relation, const Coordinates& at, std::optional<ValueId> target);

   private:
    Store& s_;
    std::unique_ptr<Write> w_;
  };

  // --- whole objects, for the interchange files (StoreImages.cpp)
  // Reads kept together: the file is read under one lock for all of them rather than one
  // lock a statement. Nothing may start writing while it lasts (a write begun before it may
  // go on).
  class Reading {
   public:
    explicit Reading(Store& store);
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    Store& s_;
  };
  // What the database keeps of each object, read one at a time in the order given.
  void ReadImages(const std::vector<ObjectId>& objects, const std::function<void(const ObjectImage&)>& each);
  // The writes below look values up by text through a cache the caller keeps for one run
  // of them (a Batch whose failure drops the cache with it). Each is one write.
  using ValueIdCache = std::unordered_map<ObjectId, std::unordered_map<std::string, ValueId>>;
  // Makes the object of an image whose name is free here; its dimensions (and a relation's
  // or valueset's dimension) must be dimensions of this database. A dimension gets its
  // values and hierarchies; cells come only withCells. Returns the cells left out because
  // a value of theirs is not in this database.
  std::int64_t MakeObject(const ObjectImage& image, bool withCells, ValueIdCache& cache);
  // Gives an object of the same kind and dimensions the image's definition: data type,
  // width, storage class, sparsity, LD, equation, supporting names, properties, text and,
  // for a dimension, hierarchies (places at values it lacks are left out).
  void ReplaceDefinition(ObjectId object, const ObjectImage& image, ValueIdCache& cache);
  // How a dimension takes an image's values: Append adds those it lacks, at the end; Match
  // keeps its own; Replace makes them the image's (in its order, with its labels), values
  // the image lacks leaving with their cells.
  enum class ValueMerge { Append, Match, Replace };
  // Returns the number of values added.
  int MergeValues(ObjectId dimension, const ObjectImage& image, ValueMerge merge, ValueIdCache& cache);
  // Writes the image's cells over those of a variable or relation of the same dimensions;
  // returns the cells left out because a value of theirs is not in this database.
  std::int64_t WriteCells(ObjectId object, const ObjectImage& image, ValueIdCache& cache);

  // --- the file's own marks (password hash, server version)
  std::optional<std::string> Meta(std::string_view key);
  void SetMeta(std::string_view key, std::string_view value);
  void RemoveMeta(std::string_view key);

 private:
  ObjectInfo Need(std::string_view name);
  ObjectInfo NeedDimension(std::string_view name);
  ValueId NeedValue(const ObjectInfo& dimension, std::string_view value);
  SelectionInfo NeedSelection(int number);
  SystemTable& NeedSystem();

  const std::unordered_map<std::string, ValueId>& ValueIds(ObjectId dimension, ValueIdCache& cache);
  std::int64_t PutCells(const ObjectInfo& object, const ObjectImage& image, bool fresh, ValueIdCache& cache);
  void PutHierarchies(ObjectId dimension, const ObjectImage& image, ValueIdCache& cache);

  sqlite3* db_;
  std::string name_;
  std::function<void()> beginWrite_;
  ObjectTable objects_;
  PropertyTable properties_;
  ValueTable values_;
  CellTable cells_;
  HierarchyTable hierarchies_;
  ProgramTable programs_;
  ObjectCopy copier_;
  SelectionTable selections_;
  std::unique_ptr<SystemTable> system_;  // only while the file holds the system's tables
  Statement savepoint_, release_, rollbackTo_, batch_, batchRelease_, batchRollback_, meta_, setMeta_, removeMeta_;
  std::unique_ptr<ImageStatements> images_;
  std::unique_ptr<ValuesTabStatements> valuesTab_;
};

// The seven kinds of object.
bool IsObjectKind(std::string_view kind);

}  // namespace divoze::store
