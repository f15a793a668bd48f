// The EDIT shape, what the definition window shows of an existing object, a row per key:
//   DATABASE, DATA (the data type; a relation's or valueset's dimension; CONJOINT), DIMS,
//   CLASS (PERMANENT, TEMPORARY or INPLACE), WIDTH, LD, the four labels, DESCRIPTION (its
//   lines TAB-separated), USERDATA,
//   DMINSTALLED (a dimension) or MSINSTALLED (any other kind) as TRUE or FALSE;
//   a dimension: HIERDIM, LONGLABELVAR, SHORTLABELVAR, PARENTREL, ORDER (the names of its
//   supporting objects, "" for none), DRILLDIR once it is set; a formula: FORMULA (its
//   lines TAB-separated); a formula or variable: the twelve number-format keys that apply
//   to it; SPARSEDIMS only when sparsity is set; a formula, variable or relation:
//   VDLFMTAVAIL and VDLFMTSEL (TAB lists, FormatLinks.h) and FORMATFORMULA when set;
//   SQL_TABLE only when set.
// Booleans read TRUE or FALSE here, where the property inspector's shape reads YES or NO.
// The NUMFORMAT and NUMFMT shapes hold the twelve number-format keys alone; the key list
// the keys asked for.
#include "PropertyEdit.h"

#include <algorithm>

#include "Database.h"
#include "DefaultNumberFormat.h"
#include "FormatLinks.h"
#include "HierarchySettings.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "PropertyKeys.h"
#include "PropertyRow.h"
#include "Store.h"

namespace divoze {

namespace {

struct Entry {
  std::string key, label, value;
};

std::string TrueOrFalse(std::string_view stored) { return SameName(stored, "YES") ? "TRUE" : "FALSE"; }

std::string Row(const Entry& e) {
  const PropertyKey* k = FindPropertyKey(e.key);
  return PropertyRow(kEditCell, !k || k->locked, e.key, e.label, e.value);
}

void AddFormat(std::vector<Entry>& entries, const std::map<std::string, std::string>& format) {
  for (const char* key : NumberFormatKeys()) {
    const auto it = format.find(key);
    const std::string value = it == format.end() ? std::string() : it->second;
    const PropertyKey* k = FindPropertyKey(key);
    entries.push_back({key, key, k && k->kind == PropertyValueKind::Boolean ? TrueOrFalse(value) : value});
  }
}

// The object's own number-format keys over the server's default.
std::map<std::string, std::string> EffectiveFormat(Exec& x, store::Store& s, store::ObjectId object) {
  std::map<std::string, std::string> format = DefaultNumberFormat(x.server());
  for (auto& [key, value] : OwnNumberFormat(s, object)) format[key] = value;
  return format;
}

std::string StorageClass(const std::string& stored) {
  return stored == "TEMPORARY" || stored == "INPLACE" ? stored : std::string("PERMANENT");
}

store::ObjectInfo Need(Database& db, std::string_view object) {
  std::optional<store::ObjectInfo> o = db.store().Object(object);
  if (!o) Refuse(std::string(object) + " is not an object of database " + db.name());
  return *o;
}

std::vector<Entry> EditEntries(Exec& x, Database& db, const store::ObjectInfo& o) {
  const store::ObjectDefinition& d = o.definition;
  store::Store& s = db.store();
  std::map<std::string, std::string> props;
  for (auto& [key, value] : s.Properties(o.id)) props[UpperCase(key)] = value;
  const auto prop = [&](const char* key) {
    const auto it = props.find(key);
    return it == props.end() ? std::string() : it->second;
  };

  std::vector<Entry> e{
      {"DATABASE", "Database", db.name()},
      {"DATA", "Data Type", d.dataType},
      {"DIMS", "Dimensions", JoinedNames(o.dimensionNames, '\t')},
      {"CLASS", "Storage", StorageClass(d.storageClass)},
      {"WIDTH", "Width", d.width ? std::to_string(*d.width) : std::string()},
      {"LD", "LD", d.ld},
      {"SHORTNAME", "Short Description", prop("SHORTNAME")},
      {"SHORTPLURNAME", "Short Description (Plural)", prop("SHORTPLURNAME")},
      {"LONGNAME", "Description", prop("LONGNAME")},
      {"LONGPLURNAME", "Description (Plural)", prop("LONGPLURNAME")},
      {"DESCRIPTION", "Explanation", prop("DESCRIPTION")},
      {"USERDATA", "User Visible", props.count("USERDATA") ? TrueOrFalse(prop("USERDATA")) : std::string("TRUE")},
  };
  const bool dimension = d.kind == "DIMENSION";
  e.push_back({dimension ? "DMINSTALLED" : "MSINSTALLED", "Installed", d.installed ? "TRUE" : "FALSE"});
  if (dimension) {
    std::map<std::string, std::string> support;
    for (auto& [role, name] : s.Support(o.id)) support[role] = name;
    for (const char* role : {"HIERDIM", "LONGLABELVAR", "SHORTLABELVAR", "PARENTREL", "ORDER"})
      e.push_back({role, "Supporting Object", support[role]});
    if (props.count("DRILLDIR")) e.push_back({"DRILLDIR", "Drill Direction", prop("DRILLDIR")});
  }
  if (d.kind == "FORMULA") e.push_back({"FORMULA", "Equation", d.equation});
  if (d.kind == "FORMULA" || d.kind == "VARIABLE") AddFormat(e, EffectiveFormat(x, s, o.id));
  if (!d.sparsity.empty()) e.push_back({"SPARSEDIMS", "Sparse Dimensions", d.sparsity});
  if (d.kind == "FORMULA" || d.kind == "VARIABLE" || d.kind == "RELATION") {
    e.push_back({"VDLFMTAVAIL", "Available Formatting Formulas", JoinedNames(AvailableFormatFormulas(db, o.name), '\t')});
    e.push_back({"VDLFMTSEL", "Selected Formatting Formulas", JoinedNames(SelectedFormatFormulas(db, o.name), '\t')});
    // The window keeps "NONE" chosen while no row names a default.
    if (!prop("FORMATFORMULA").empty())
      e.push_back({"FORMATFORMULA", "Default Formatting Formula", prop("FORMATFORMULA")});
  }
  if (!prop("SQL_TABLE").empty()) e.push_back({"SQL_TABLE", "Relational Table", prop("SQL_TABLE")});
  return e;
}

}  // namespace

std::map<std::string, std::string> OwnNumberFormat(store::Store& s, store::ObjectId object) {
  std::map<std::string, std::string> own;
  for (const auto& [key, value] : s.Properties(object))
    if (IsNumberFormatKey(key)) own[UpperCase(key)] = value;
  return own;
}

std::vector<std::string> EditShapeRows(Exec& x, Database& db, std::string_view object) {
  const store::ObjectInfo o = Need(db, object);
  std::vector<std::string> rows{"EDIT>>>" + o.definition.kind + ">>>" + o.name + ">>>"};
  for (const Entry& e : EditEntries(x, db, o)) rows.push_back(Row(e));
  return rows;
}

std::vector<std::string> NumFormatShapeRows(Exec& x, Database* db, std::string_view object, std::string_view shape) {
  std::vector<std::string> rows{std::string(shape) + ">>>" + UpperCase(object) + ">>>"};
  std::vector<Entry> entries;
  if (SameName(object, kDefaultNumberFormatObject)) {
    AddFormat(entries, DefaultNumberFormat(x.server()));
  } else {
    if (!db) Refuse(std::string(object) + " is not an object of any attached database");
    AddFormat(entries, EffectiveFormat(x, db->store(), Need(*db, object).id));
  }
  for (const Entry& e : entries) rows.push_back(Row(e));
  return rows;
}

std::vector<std::string> KeyListRows(Exec& x, Database& db, std::string_view object, const std::vector<std::string>& keys) {
  const store::ObjectInfo o = Need(db, object);
  const std::vector<Entry> shown = EditEntries(x, db, o);
  std::map<std::string, std::string> support;
  for (auto& [role, name] : db.store().Support(o.id)) support[role] = name;
  std::vector<std::string> rows{"KEYS>>>" + o.name + ">>>"};
  for (const std::string& asked : keys) {
    const PropertyKey* k = FindPropertyKey(asked);
    if (!k) Refuse(asked + " is not a property the server knows");
    Entry e{k->key, k->key, std::string()};
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const Entry& s) { return s.key == k->key; });
    if (it != shown.end()) e = *it;
    else if (support.count(k->key)) e.value = support[k->key];
    else if (SameName(k->key, "HIERDEFAULT") && o.definition.kind == "DIMENSION") e.value = DefaultHierarchy(db, o.name);
    else e.value = db.store().Property(o.name, k->key).value_or(std::string());
    rows.push_back(Row(e));
  }
  return rows;
}

}  // namespace divoze
