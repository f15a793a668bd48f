// The properties of objects, as the inspector and the definition window read and write them:
//   vdl.GetProperty(NAME, KEYS[, GROUP[, SHAPE]])
//       one list block of ">>>"-separated row texts for the object NAME, found in the
//       attached databases by the search order (user databases first); its shape is chosen
//       by the arguments (see kShapes): three arguments ('ALL', 'STANDARD'|'ADVANCED') are
//       the inspector's (PropertyInspector.h); 'ALL','STANDARD','EDIT' and
//       'ALL','STANDARD','NUMFORMAT', 'ALL',NA,'NUMFMT' and a list of keys (two arguments,
//       the keys separated by line breaks) the definition window's (PropertyEdit.h), the
//       number formats also for TV_MSDEFNUMFMT, the server's default number format
//       (DefaultNumberFormat.h), which is no object of a database
//   vdl.SetProperty(DB, NAME, 'KEY,value')
//   vdl.SetProperty(DB, NAME, 'KEY,value>>>KEY,value>>>...')
//       sets the properties of the object of DB (NA: the database that holds NAME). Refused,
//       with nothing set: a database attached read-only, an object it does not hold, an
//       entry without its comma, a key the server does not know (PropertyKeys.h), a locked
//       key, and a Boolean key given anything but YES, NO, TRUE or FALSE; FORMATFOR and
//       FORMATFORMULA link formatting formulas as FormatLinks.h says. When USERDATA is
//       among the keys, the reply's one value is its resulting value, YES or NO. NAME
//       TV_MSDEFNUMFMT sets the server's default number format and takes its keys only.
//       HIERDEFAULT of a dimension makes one of its hierarchies the default (an empty value:
//       none), in the store's hierarchies (HierarchySettings.h).
#include <string>
#include <vector>

#include "DatabaseContent.h"
#include "DefaultNumberFormat.h"
#include "FormatLinks.h"
#include "HierarchySettings.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "LibVb.h"
#include "PropertyEdit.h"
#include "PropertyInspector.h"
#include "PropertyKeys.h"
#include "Rooms.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

// --- vdl.GetProperty

Database& HolderOf(Exec& x, const std::string& name) {
  Database* db = ObjectHolder(x, name);
  if (!db) Refuse(name + " is not an object of any attached database");
  return *db;
}

std::vector<std::string> InspectorShape(Exec& x, const std::string& name, Args& a) {
  const std::string keys = a.Text(1);
  if (!SameName(keys, "ALL")) Refuse("vdl.GetProperty knows no key set " + keys);
  return InspectorRows(HolderOf(x, name), name, a.Text(2));
}

std::vector<std::string> EditShape(Exec& x, const std::string& name, Args&) {
  return EditShapeRows(x, HolderOf(x, name), name);
}

std::vector<std::string> NumFormatShape(Exec& x, const std::string& name, Args&) {
  return NumFormatShapeRows(x, SameName(name, kDefaultNumberFormatObject) ? nullptr : &HolderOf(x, name), name);
}

std::vector<std::string> NumFmtShape(Exec& x, const std::string& name, Args&) {
  return NumFormatShapeRows(x, SameName(name, kDefaultNumberFormatObject) ? nullptr : &HolderOf(x, name), name,
                            "NUMFMT");
}

// The keys one a line (the window joins them with -\N, which arrives as line breaks).
std::vector<std::string> KeyListShape(Exec& x, const std::string& name, Args& a) {
  std::vector<std::string> keys;
  for (const std::string& key : SplitLines(a.Text(1))) {
    const std::size_t from = key.find_first_not_of(' ');
    if (from != std::string::npos) keys.push_back(key.substr(from, key.find_last_not_of(' ') - from + 1));
  }
  if (keys.empty()) Refuse("vdl.GetProperty needs a key");
  return KeyListRows(x, HolderOf(x, name), name, keys);
}

using ShapeFn = std::vector<std::string> (*)(Exec&, const std::string& name, Args&);
struct Shape {
  const char* name;  // the fourth argument; "(3)" for the three-argument form
  ShapeFn rows;
};

// One line per shape.
constexpr Shape kShapes[] = {
    {"(3)", InspectorShape},
    {"EDIT", EditShape},
    {"NUMFORMAT", NumFormatShape},
    {"NUMFMT", NumFmtShape},
    {"(2)", KeyListShape},
};

std::string ShapeName(Args& a) {
  if (a.size() == 3) return "(3)";
  if (a.size() == 4) return UpperCase(a.Text(3));
  return "(" + std::to_string(a.size()) + ")";
}

wire::Value GetProperty(Exec& x, Args& a) {
  a.Expect(2, 4);
  const std::string name = a.Text(0);
  const std::string shape = ShapeName(a);
  for (const Shape& s : kShapes) {
    if (shape == s.name) {
      x.AddBlock(wire::DataBlock::List("PROPERTY", s.rows(x, name, a)));
      return NA();
    }
  }
  Refuse("vdl.GetProperty knows no shape " + shape);
}

// --- vdl.SetProperty

struct Entry {
  const PropertyKey* key;
  std::string value;
};

std::vector<std::string> SplitEntries(const std::string& text) {
  std::vector<std::string> entries;
  if (text.find(">>>") == std::string::npos) {
    entries.push_back(text);
    return entries;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(">>>", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 3;
  }
  return entries;
}

std::vector<Entry> ReadEntries(const std::string& text, const std::string& object) {
  std::vector<Entry> entries;
  for (const std::string& e : SplitEntries(text)) {
    const std::size_t comma = e.find(',');
    if (comma == std::string::npos) Refuse("the property entry \"" + e + "\" has no comma between key and value");
    const std::string key = e.substr(0, comma);
    const PropertyKey* k = FindPropertyKey(key);
    if (!k) Refuse(key + " is not a property the server knows");
    if (k->locked) Refuse("the property " + std::string(k->key) + " of " + object + " cannot be set");
    const std::optional<std::string> value = StoredPropertyValue(*k, e.substr(comma + 1));
    if (!value) Refuse("the property " + std::string(k->key) + " takes YES, NO, TRUE or FALSE");
    entries.push_back(Entry{k, *value});
  }
  if (entries.empty()) Refuse("vdl.SetProperty needs a KEY,value entry");
  return entries;
}

void SetDefaultFormat(Exec& x, const std::vector<Entry>& entries) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const Entry& e : entries) {
    if (!IsNumberFormatKey(e.key->key))
      Refuse(std::string(e.key->key) + " is not a number-format key: " + kDefaultNumberFormatObject +
             " holds the default number format only");
    values.emplace_back(e.key->key, e.value);
  }
  SetDefaultNumberFormat(x.server(), values);
}

wire::Value SetProperty(Exec& x, Args& a) {
  a.Expect(3, 3);
  const wire::Value database = a.Value(0);
  const std::string name = a.Text(1);
  if (SameName(name, kDefaultNumberFormatObject)) {
    SetDefaultFormat(x, ReadEntries(a.Text(2), name));
    return NA();
  }
  Database& db = database.na ? HolderOf(x, name) : AttachedDatabase(x, a.Text(0));
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only");
  if (!db.ObjectType(name)) Refuse(name + " is not an object of database " + db.name());
  const std::vector<Entry> entries = ReadEntries(a.Text(2), name);
  std::optional<std::string> visible;
  store::Store::Batch batch(db.store());
  for (const Entry& e : entries) {
    if (SameName(e.key->key, "HIERDEFAULT") && SameName(db.ObjectType(name).value_or(""), "DIMENSION"))
      SetDefaultHierarchy(db, name, e.value);
    else
      SetObjectProperty(db, name, e.key->key, LinkFormatProperty(db, name, e.key->key, e.value));
    if (SameName(e.key->key, "USERDATA")) visible = e.value;
  }
  batch.Keep();
  if (visible) x.AddBlock(wire::DataBlock::Scalar(Text(*visible)));
  return NA();
}

}  // namespace

void RegisterPropertiesRoom(Library& lib) {
  lib.AddProgram("vdl.GetProperty", GetProperty);
  lib.AddProgram("vdl.SetProperty", SetProperty);
}

}  // namespace divoze
