/*
 * Looks the object up first, then lets the group choose which rows follow the header row. Rows
 * drawn from the object itself or its database are locked; those drawn from stored properties can
 * be edited. Each of them goes through PropertyRow, which keeps the row layout in one place, and
 * an unknown object or group ends in a refusal instead of a partial reply.
 */
#include "PropertyInspector.h"

#include "CommandError.h"
#include "Database.h"
#include "DefinitionText.h"
#include "Lexer.h"
#include "PropertyRow.h"
#include "Store.h"

namespace divoze {

std::vector<std::string> InspectorRows(Database& db, std::string_view object, std::string_view group) {
  store::Store& s = db.store();
  const std::optional<store::ObjectInfo> o = s.Object(object);
  if (!o) Refuse(std::string(object) + " is not an object of database " + db.name());
  std::vector<std::string> rows{"-1>>>1"};
  if (SameName(group, "STANDARD")) {
    const std::string visible = s.Property(o->name, "USERDATA").value_or("YES");
    rows.push_back(PropertyRow(kEditCell, true, "NAME", "Name", o->name));
    rows.push_back(PropertyRow(kEditCell, true, "TYPE", "Type", o->definition.kind));
    rows.push_back(PropertyRow(kEditCell, true, "DATABASE", "Database", db.name()));
    rows.push_back(PropertyRow(kEditCell, false, "DESCRIPTION", "Description", s.Property(o->name, "DESCRIPTION").value_or("")));
    // The list offers two items, so the value is forced to one of them: NO in any case gives NO,
    // while an unset property or any other stored text gives YES.
    rows.push_back(PropertyRow(kListCell, false, "USERDATA", "User Visible", SameName(visible, "NO") ? "NO" : "YES", "YES\tNO"));
  } else if (SameName(group, "ADVANCED")) {
    rows.push_back(PropertyRow(kEditCell, true, "DEFINITION", "Definition", store::DefinitionTextOf(*o)));
    rows.push_back(PropertyRow(kEditCell, true, "DIMENSIONS", "Dimensions", JoinedNames(o->dimensionNames, '\t')));
    if (auto f = s.Property(o->name, "FORMATFOR")) rows.push_back(PropertyRow(kEditCell, false, "FORMATFOR", "Format For", *f));
    if (auto f = s.Property(o->name, "DLFILE")) rows.push_back(PropertyRow(kEditCell, false, "DLFILE", "Data File", *f));
  } else {
    Refuse("vdl.GetProperty knows no property group " + std::string(group));
  }
  return rows;
}

}  // namespace divoze
