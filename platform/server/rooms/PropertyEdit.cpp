// The EDIT shape, what the definition window shows of an existing object, a row per key:
//   DATABASE, DATA (the data type; a relation's or valueset's dimension; CONJOINT), DIMS,
//   CLASS (PERMANENT, TEMPORARY or INPLACE), WIDTH, LD, the four labels, DESCRIPTION (its
//   lines TAB-separated), USERDATA,
//   DMINSTALLED (a dimension) or MSINSTALLED (any other kind) as TRUE or FALSE;
//   a dimension: HIERDIM, LONGLABELVAR, SHORTLABELVAR, PARENTREL, ORDER (the names of its
//   supporting objects, "" for none); a formula: FORMULA (its lines TAB-separated);
//   a formula or variable: the twelve number-format keys that apply to it;
//   SPARSEDIMS only when sparsity is set; a formula, variable or relation: VDLFMTAVAIL and
//   VDLFMTSEL (TAB lists, FormatLinks.h) and FORMATFORMULA when set; SQL_TABLE only when set.
// Booleans read TRUE or FALSE here, where the property inspector's shape reads YES or NO.
// The NUMFORMAT shape holds the twelve number-format keys alone.
#include "PropertyEdit.h"

#include <map>

#include "Database.h"
#include "DefaultNumberFormat.h"
#include "FormatLinks.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "PropertyKeys.h"
#include "PropertyRow.h"
#include "Store.h"

namespace divoze {

namespace {

std::string TrueOrFalse(std::string_view stored) { return SameName(stored, "YES") ? "TRUE" : "FALSE"; }

void Add(std::vector<std::string>& rows, std::string_view key, std::string_view label, std::string_view value) {
  const PropertyKey* k = FindPropertyKey(key);
  rows.push_back(PropertyRow(kEditCell, !k || k->locked, key, label, value));
}

void AddFormat(std::vector<std::string>& rows, const std::map<std::string, std::string>& format) {
  for (const char* key : NumberFormatKeys()) {
    const auto it = format.find(key);
    const std::string value = it == format.end() ? std::string() : it->second;
    const PropertyKey* k = FindPropertyKey(key);
    Add(rows, key, key, k && k->kind == PropertyValueKind::Boolean ? TrueOrFalse(value) : value);
  }
}

// The object's own number-format keys over the server's default.
std::map<std::string, std::string> EffectiveFormat(Exec& x, store::Store& s, store::ObjectId object) {
  std::map<std::string, std::string> format = DefaultNumberFormat(x.server());
  for (const auto& [key, value] : s.Properties(object))
    if (IsNumberFormatKey(key)) format[UpperCase(key)] = value;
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

}  // namespace

std::vector<std::string> EditShapeRows(Exec& x, Database& db, std::string_view object) {
  const store::ObjectInfo o = Need(db, object);
  const store::ObjectDefinition& d = o.definition;
  store::Store& s = db.store();
  std::map<std::string, std::string> props;
  for (auto& [key, value] : s.Properties(o.id)) props[UpperCase(key)] = value;
  const auto prop = [&](const char* key) {
    const auto it = props.find(key);
    return it == props.end() ? std::string() : it->second;
  };

  std::vector<std::string> rows{"EDIT>>>" + d.kind + ">>>" + o.name + ">>>"};
  Add(rows, "DATABASE", "Database", db.name());
  Add(rows, "DATA", "Data Type", d.dataType);
  Add(rows, "DIMS", "Dimensions", JoinedNames(o.dimensionNames, '\t'));
  Add(rows, "CLASS", "Storage", StorageClass(d.storageClass));
  Add(rows, "WIDTH", "Width", d.width ? std::to_string(*d.width) : std::string());
  Add(rows, "LD", "LD", d.ld);
  Add(rows, "SHORTNAME", "Short Description", prop("SHORTNAME"));
  Add(rows, "SHORTPLURNAME", "Short Description (Plural)", prop("SHORTPLURNAME"));
  Add(rows, "LONGNAME", "Description", prop("LONGNAME"));
  Add(rows, "LONGPLURNAME", "Description (Plural)", prop("LONGPLURNAME"));
  Add(rows, "DESCRIPTION", "Explanation", prop("DESCRIPTION"));
  Add(rows, "USERDATA", "User Visible", props.count("USERDATA") ? TrueOrFalse(prop("USERDATA")) : std::string("TRUE"));
  const bool dimension = d.kind == "DIMENSION";
  Add(rows, dimension ? "DMINSTALLED" : "MSINSTALLED", "Installed", d.installed ? "TRUE" : "FALSE");
  if (dimension) {
    std::map<std::string, std::string> support;
    for (auto& [role, name] : s.Support(o.id)) support[role] = name;
    for (const char* role : {"HIERDIM", "LONGLABELVAR", "SHORTLABELVAR", "PARENTREL", "ORDER"})
      Add(rows, role, "Supporting Object", support[role]);
  }
  if (d.kind == "FORMULA") Add(rows, "FORMULA", "Equation", d.equation);
  if (d.kind == "FORMULA" || d.kind == "VARIABLE") AddFormat(rows, EffectiveFormat(x, s, o.id));
  if (!d.sparsity.empty()) Add(rows, "SPARSEDIMS", "Sparse Dimensions", d.sparsity);
  if (d.kind == "FORMULA" || d.kind == "VARIABLE" || d.kind == "RELATION") {
    Add(rows, "VDLFMTAVAIL", "Available Formatting Formulas", JoinedNames(AvailableFormatFormulas(db, o.name), '\t'));
    Add(rows, "VDLFMTSEL", "Selected Formatting Formulas", JoinedNames(SelectedFormatFormulas(db, o.name), '\t'));
    // The window keeps "NONE" chosen while no row names a default.
    if (!prop("FORMATFORMULA").empty()) Add(rows, "FORMATFORMULA", "Default Formatting Formula", prop("FORMATFORMULA"));
  }
  if (!prop("SQL_TABLE").empty()) Add(rows, "SQL_TABLE", "Relational Table", prop("SQL_TABLE"));
  return rows;
}

std::vector<std::string> NumFormatShapeRows(Exec& x, Database* db, std::string_view object) {
  std::vector<std::string> rows{"NUMFORMAT>>>" + UpperCase(object) + ">>>"};
  if (SameName(object, kDefaultNumberFormatObject)) {
    AddFormat(rows, DefaultNumberFormat(x.server()));
  } else {
    if (!db) Refuse(std::string(object) + " is not an object of any attached database");
    AddFormat(rows, EffectiveFormat(x, db->store(), Need(*db, object).id));
  }
  return rows;
}

}  // namespace divoze
