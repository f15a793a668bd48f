/*
 * Maintains the links between objects and the formulas that format them. A formula names its
 * object in FORMATFOR; the object keeps an ordered list of selected formulas, one name per line,
 * and may name one of them as default in FORMATFORMULA. SelectFormatFormula edits that list
 * directly, while LinkFormatProperty adjusts it when one of the two properties is about to change.
 * Both go through Select and Deselect, which keep the default within the selection.
 */
#include "FormatLinks.h"

#include <algorithm>

#include "CommandError.h"
#include "Database.h"
#include "Lexer.h"
#include "LibVb.h"
#include "PropertyRow.h"
#include "Store.h"

namespace divoze {

namespace {

constexpr const char* kSelected = "VDLFMTSEL";

bool Holds(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
}

store::ObjectInfo NeedObject(Database& db, std::string_view name) {
  std::optional<store::ObjectInfo> o = db.store().Object(name);
  if (!o) Refuse(std::string(name) + " is not an object of database " + db.name());
  return *o;
}

store::ObjectInfo NeedFormula(Database& db, std::string_view name) {
  store::ObjectInfo f = NeedObject(db, name);
  if (f.definition.kind != "FORMULA") Refuse(f.name + " is not a formula: only a formula formats another object");
  return f;
}

// A missing property and an empty one read the same: the formula formats no object.
std::string FormatForOf(Database& db, const store::ObjectInfo& formula) {
  return db.store().Property(formula.name, "FORMATFOR").value_or(std::string());
}

// Takes the formula out of the object's selection and default; nothing when it is in neither.
void Deselect(Database& db, const store::ObjectInfo& object, const store::ObjectInfo& formula) {
  store::Store& s = db.store();
  std::vector<std::string> selected = SelectedFormatFormulas(db, object.name);
  const auto gone = std::remove_if(selected.begin(), selected.end(),
                                   [&](const std::string& n) { return SameName(n, formula.name); });
  // The list is written back only when the formula was in it.
  if (gone != selected.end()) {
    selected.erase(gone, selected.end());
    s.SetProperty(object.name, kSelected, JoinedNames(selected, '\n'));
  }
  // The default has to be a selected formula, so it is cleared when that formula leaves the
  // selection.
  if (SameName(s.Property(object.name, "FORMATFORMULA").value_or(std::string()), formula.name))
    s.SetProperty(object.name, "FORMATFORMULA", "");
}

void Select(Database& db, const store::ObjectInfo& object, const store::ObjectInfo& formula) {
  std::vector<std::string> selected = SelectedFormatFormulas(db, object.name);
  // A formula already selected keeps its place; a new one goes to the end.
  if (Holds(selected, formula.name)) return;
  selected.push_back(formula.name);
  db.store().SetProperty(object.name, kSelected, JoinedNames(selected, '\n'));
}

}  // namespace

std::vector<std::string> SelectedFormatFormulas(Database& db, std::string_view object) {
  store::Store& s = db.store();
  std::vector<std::string> out;
  for (const std::string& name : SplitLines(s.Property(object, kSelected).value_or(std::string()))) {
    // Names that no longer exist, are not formulas or occur twice are left out on reading. Select
    // and Deselect start from this list, so their next write drops such names from the property
    // too.
    const std::optional<store::ObjectInfo> f = s.Object(name);
    if (f && f->definition.kind == "FORMULA" && !Holds(out, f->name)) out.push_back(f->name);
  }
  return out;
}

// Gives the formulas whose FORMATFOR names the object, less those already selected.
std::vector<std::string> AvailableFormatFormulas(Database& db, std::string_view object) {
  const std::vector<std::string> selected = SelectedFormatFormulas(db, object);
  std::vector<std::string> out;
  for (const std::string& name : db.store().ObjectsHolding("FORMULA", "FORMATFOR", object))
    if (!Holds(selected, name)) out.push_back(name);
  return out;
}

void SelectFormatFormula(Database& db, std::string_view objectName, std::string_view formulaName, bool add) {
  const store::ObjectInfo object = NeedObject(db, objectName);
  const store::ObjectInfo formula = NeedFormula(db, formulaName);
  // Deselect can write two properties, so the batch spans both. Keep is reached only after every
  // check and write has gone through; a refusal leaves before it.
  store::Store::Batch batch(db.store());
  if (add) {
    if (!SameName(FormatForOf(db, formula), object.name))
      Refuse(formula.name + " is not a formatting formula of " + object.name + ": its FORMATFOR names " +
             (FormatForOf(db, formula).empty() ? std::string("no object") : FormatForOf(db, formula)));
    Select(db, object, formula);
  } else {
    // Removal asks only that the formula is selected. Its FORMATFOR stays, so a formula that still
    // names this object becomes available again.
    if (!Holds(SelectedFormatFormulas(db, object.name), formula.name))
      Refuse(formula.name + " is not a selected formatting formula of " + object.name);
    Deselect(db, object, formula);
  }
  batch.Keep();
}

// Returns the value to store for the property and leaves that write to the caller. Properties
// other than the two links come back unchanged.
std::string LinkFormatProperty(Database& db, std::string_view objectName, std::string_view key, std::string_view value) {
  if (SameName(key, "FORMATFORMULA")) {
    // An empty value is accepted without further checks, as it just means no default.
    if (value.empty()) return std::string();
    const store::ObjectInfo object = NeedObject(db, objectName);
    for (const std::string& f : SelectedFormatFormulas(db, object.name))
      if (SameName(f, value)) return f;
    Refuse("the default formatting formula of " + object.name + " must be one of its selected formatting formulas, not " +
           std::string(value));
  }
  if (!SameName(key, "FORMATFOR")) return std::string(value);
  const store::ObjectInfo formula = NeedFormula(db, objectName);
  std::optional<store::ObjectInfo> target;
  if (!value.empty()) {
    target = db.store().Object(value);
    if (!target) Refuse("FORMATFOR of " + formula.name + " names " + std::string(value) + ", which is not an object of database " + db.name());
    if (target->id == formula.id) Refuse("a formatting formula cannot format itself");
  }
  // The old target is read from the stored property, so this must run before the new value is
  // saved. Moving a formula from SALES to COST takes it out of the selection and default of SALES,
  // then adds it at the end of COST's selection.
  const std::string before = FormatForOf(db, formula);
  // Naming the same object again skips the removal, so the formula keeps its place and stays the
  // default if it was. An old target that no longer exists is passed over.
  if (!before.empty() && !(target && SameName(before, target->name)))
    if (std::optional<store::ObjectInfo> old = db.store().Object(before)) Deselect(db, *old, formula);
  if (target) Select(db, *target, formula);
  return std::string(value);
}

}  // namespace divoze
