#include "PropertyInspector.h"

#include "CommandError.h"
#include "Database.h"
#include "DefinitionText.h"
#include "Lexer.h"
#include "Store.h"

namespace divoze {

namespace {

constexpr int kEditCell = 1;
constexpr int kListCell = 8;

// Line breaks as TAB, the one separator a row keeps inside a value.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (c == '\n' || c == '\r') ? '\t' : c;
  }
  return out;
}

std::string Row(int cellType, bool locked, std::string_view key, std::string_view label, std::string_view value,
                std::string_view extra = {}) {
  std::string row = std::to_string(cellType);
  row += locked ? ">>>TRUE>>>" : ">>>FALSE>>>";
  row.append(key).append(">>>").append(label).append(">>>").append(OneLine(value)).append(">>>").append(extra);
  return row;
}

std::string Joined(const std::vector<std::string>& names, char separator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += separator;
    out += names[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> InspectorRows(Database& db, std::string_view object, std::string_view group) {
  store::Store& s = db.store();
  const std::optional<store::ObjectInfo> o = s.Object(object);
  if (!o) Refuse(std::string(object) + " is not an object of database " + db.name());
  std::vector<std::string> rows{"-1>>>1"};
  if (SameName(group, "STANDARD")) {
    const std::string visible = s.Property(o->name, "USERDATA").value_or("YES");
    rows.push_back(Row(kEditCell, true, "NAME", "Name", o->name));
    rows.push_back(Row(kEditCell, true, "TYPE", "Type", o->definition.kind));
    rows.push_back(Row(kEditCell, true, "DATABASE", "Database", db.name()));
    rows.push_back(Row(kEditCell, false, "DESCRIPTION", "Description", s.Property(o->name, "DESCRIPTION").value_or("")));
    rows.push_back(Row(kListCell, false, "USERDATA", "User Visible", SameName(visible, "NO") ? "NO" : "YES", "YES\tNO"));
  } else if (SameName(group, "ADVANCED")) {
    rows.push_back(Row(kEditCell, true, "DEFINITION", "Definition", store::DefinitionTextOf(*o)));
    rows.push_back(Row(kEditCell, true, "DIMENSIONS", "Dimensions", Joined(o->dimensionNames, '\t')));
    if (auto f = s.Property(o->name, "FORMATFOR")) rows.push_back(Row(kEditCell, false, "FORMATFOR", "Format For", *f));
    if (auto f = s.Property(o->name, "DLFILE")) rows.push_back(Row(kEditCell, false, "DLFILE", "Data File", *f));
  } else {
    Refuse("vdl.GetProperty knows no property group " + std::string(group));
  }
  return rows;
}

}  // namespace divoze
