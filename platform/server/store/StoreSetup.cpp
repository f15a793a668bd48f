// The store's saved selections and the system's own state (declared in Store.h).
#include "Lexer.h"
#include "Schema.h"
#include "Store.h"
#include "StoreWrite.h"

namespace divoze::store {

namespace {
constexpr int kLastSelectionNumber = 32767;  // selection numbers are 16-bit
}  // namespace

// Removes all hierarchies of the dimension but leaves its values. The name is resolved before the
// Write opens.
void Store::DeleteHierarchies(std::string_view dimension) {
  const ObjectInfo d = NeedDimension(dimension);
  Write w(*this);
  hierarchies_.DeleteOf(d.id);
  w.Done();
}

// --- saved selections

SelectionInfo Store::NeedSelection(int number) {
  // Refuse must leave by an exception, since the return below dereferences s.
  std::optional<SelectionInfo> s = selections_.Find(number);
  if (!s) Refuse("database " + name_ + " has no selection " + std::to_string(number));
  return *s;
}

std::vector<SelectionInfo> Store::Selections(ObjectId dimension) { return selections_.OfDimension(dimension); }

std::optional<SelectionInfo> Store::Selection(int number) { return selections_.Find(number); }

std::optional<int> Store::SelectionNumber(ObjectId dimension, std::string_view name) {
  return selections_.Named(dimension, name);
}

int Store::NewSelection(std::string_view dimension, std::string_view name) {
  const ObjectInfo d = NeedDimension(dimension);
  if (name.empty()) Refuse("a selection needs a name");
  if (selections_.Named(d.id, name)) Refuse("dimension " + d.name + " has a selection " + std::string(name) + " already");
  Write w(*this);
  // The number is known only after the insert, so the limit is checked inside the Write, and a
  // refusal leaves before Done. 32767 is still accepted, 32768 is not.
  const int number = selections_.Insert(d.id, name);
  if (number > kLastSelectionNumber) Refuse("database " + name_ + " has used every selection number");
  w.Done();
  return number;
}

// The number picks the selection, and it must exist already.
void Store::SaveSelection(const SelectionInfo& selection) {
  const SelectionInfo old = NeedSelection(selection.number);
  SelectionInfo s = selection;
  // A selection cannot move to another dimension: whatever the caller put there is overwritten
  // with the stored one.
  s.dimension = old.dimension;
  if (s.hierarchy) {
    bool found = false;
    // A hierarchy id is valid across the database, so it has to be checked against this
    // dimension's own hierarchies.
    for (const HierarchyInfo& h : hierarchies_.OfDimension(old.dimension)) found = found || h.id == *s.hierarchy;
    if (!found) Refuse("the hierarchy of selection " + old.name + " is not one of its dimension's");
  }
  Write w(*this);
  selections_.Update(s);
  w.Done();
}

void Store::RenameSelection(int number, std::string_view name) {
  const SelectionInfo s = NeedSelection(number);
  if (name.empty()) Refuse("a selection needs a name");
  // Finding the selection itself under the new name is no conflict, so saving the same name again
  // passes.
  if (auto other = selections_.Named(s.dimension, name); other && *other != number)
    Refuse("the dimension of selection " + s.name + " has a selection " + std::string(name) + " already");
  Write w(*this);
  selections_.Rename(number, name);
  w.Done();
}

void Store::DeleteSelection(int number) {
  // Called only for its refusal when the number is unknown; the result is not needed.
  NeedSelection(number);
  Write w(*this);
  selections_.Delete(number);
  w.Done();
}

// --- the system's own state

SystemTable& Store::NeedSystem() {
  // system_ stays null until the database has the system tables. The reference returned is to the
  // object system_ owns.
  if (!system_) Refuse("database " + name_ + " holds no system state");
  return *system_;
}

// Does nothing when the system state is there already, so it can be called again.
void Store::AddSystemTables() {
  if (system_) return;
  Write w(*this);
  store::CreateSystemTables(db_);
  auto made = std::make_unique<SystemTable>(db_);
  w.Done();
  // Set only after Done, so that if a step before it throws, the store still counts as having no
  // system state.
  system_ = std::move(made);
}

std::optional<std::string> Store::SystemValue(std::string_view key) { return NeedSystem().Value(key); }

void Store::SetSystemValue(std::string_view key, const std::optional<std::string>& value) {
  SystemTable& t = NeedSystem();
  Write w(*this);
  // No value removes the key, while an empty text is stored as a value.
  if (value) t.SetValue(key, *value);
  else t.RemoveValue(key);
  w.Done();
}

std::vector<DefaultRelation> Store::DefaultRelations() { return NeedSystem().Relations(); }

std::optional<DefaultRelation> Store::FindDefaultRelation(std::string_view id) { return NeedSystem().Relation(id); }

// The table makes the new entry, id included, and the caller gets it back. SetDefaultRelation
// refuses an unknown id, so this has to come first.
DefaultRelation Store::AddDefaultRelation() {
  SystemTable& t = NeedSystem();
  Write w(*this);
  DefaultRelation r = t.AddRelation();
  w.Done();
  return r;
}

void Store::SetDefaultRelation(const DefaultRelation& relation) {
  SystemTable& t = NeedSystem();
  if (!t.Relation(relation.id)) Refuse("there is no default relation " + relation.id);
  Write w(*this);
  t.SetRelation(relation);
  w.Done();
}

void Store::DeleteDefaultRelation(std::string_view id) {
  SystemTable& t = NeedSystem();
  // Refused before the Write opens, so deleting the same id twice fails the second time.
  if (!t.Relation(id)) Refuse("there is no default relation " + std::string(id));
  Write w(*this);
  t.DeleteRelation(id);
  w.Done();
}

}  // namespace divoze::store
