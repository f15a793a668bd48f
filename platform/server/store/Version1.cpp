/*
 * Converts a file of the first format by reading it into memory and replaying it through the
 * ordinary Store calls. UpgradeVersion1 collects objects, program lines, properties, values and
 * cells, drops the old tables, creates the current schema and passes what it collected to Copy.
 * The order matters: once the tables are dropped, the collected data is all that Copy has to work
 * from. One transaction encloses the whole run, and an exception on the way rolls it back and is
 * thrown on as a DatabaseError with the cause in its text.
 */
#include "Version1.h"

#include <charconv>
#include <map>
#include <vector>

#include "DefinitionText.h"
#include "Lexer.h"
#include "Schema.h"
#include "Statement.h"
#include "Store.h"

namespace divoze::store {

namespace {

// type and the property keys are upper-cased when read, and lines are in program order.
struct OldObject {
  std::string name, type;
  std::vector<std::pair<std::string, std::string>> props;
  std::vector<std::string> lines;
};

struct OldCell {
  std::string variable, coords, value;
};

// Asked before reading a table that an old file may lack, because SQLite cannot prepare a SELECT
// on a missing table and the upgrade would fail.
bool HasTable(sqlite3* db, const char* name) {
  Statement q(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
  auto u = q.Start();
  return u.Bind(1, std::string_view(name)).Step();
}

// A cell text of a variable of a numeric type reads as the number it spells.
wire::Value CellValue(const std::string& text, const std::string& dataType) {
  // The whole text must be a number, and the 32-bit integer is tried first: "12" becomes a Long,
  // "12.5" and "3000000000" become Doubles, and "12 kg" stays a String. TEXT and ID variables skip
  // this, so "007" keeps its zeros.
  if (dataType != "TEXT" && dataType != "ID" && !text.empty()) {
    const char* end = text.data() + text.size();
    std::int32_t n = 0;
    if (auto [p, ec] = std::from_chars(text.data(), end, n); ec == std::errc() && p == end) return wire::Value::Long(n);
    double d = 0;
    if (auto [p, ec] = std::from_chars(text.data(), end, d); ec == std::errc() && p == end) return wire::Value::Double(d);
  }
  return wire::Value::String(text);
}

void Copy(sqlite3* db, const std::string& name, std::vector<OldObject>& objects,
          std::map<std::string, std::vector<std::string>>& values, std::vector<OldCell>& cells) {
  // The callback does nothing because UpgradeVersion1 has already begun the transaction; the
  // store's writes join it as savepoints.
  Store store(db, name, [] {});
  // Dimensions first, so that the others find theirs.
  for (int pass = 0; pass < 2; ++pass) {
    for (OldObject& o : objects) {
      if ((o.type == "DIMENSION") != (pass == 0)) continue;
      std::string text;
      for (const auto& [k, v] : o.props)
        if (SameName(k, "DEFINITION")) text = v;
      const DefinitionText t = ReadDefinitionText(o.type, text);
      ObjectDefinition d;
      // An object of a type that is not known is kept, as a PROGRAM.
      d.kind = IsObjectKind(o.type) ? UpperCase(o.type) : std::string("PROGRAM");
      d.dataType = t.dataType;
      d.equation = t.equation;
      for (const std::string& dim : t.dimensions) {
        std::optional<ObjectInfo> found = store.Object(dim);
        if (found && found->definition.kind == "DIMENSION") d.dimensions.push_back(found->id);
      }
      // The object has to be defined before its properties, program and values, which are all
      // stored under its name.
      store.Define(o.name, d);
      for (const auto& [k, v] : o.props) store.SetProperty(o.name, k, v);
      if (!o.lines.empty()) store.SaveProgram(o.name, d.kind, o.lines);
      if (d.kind == "DIMENSION") store.AddValues(o.name, values[UpperCase(o.name)]);
    }
  }
  // The pointers stay valid because cells is not changed while they are in use.
  std::vector<const OldCell*> unmapped;
  for (const OldCell& c : cells) {
    // A CommandError sets just this cell aside and the loop goes on; a cell whose variable does
    // not exist takes the same way through Refuse.
    try {
      std::optional<ObjectInfo> o = store.Object(c.variable);
      if (!o) Refuse("no variable " + c.variable);
      store.SetData(c.variable, c.coords, CellValue(c.value, o->definition.dataType));
    } catch (const CommandError&) {
      unmapped.push_back(&c);
    }
  }
  if (unmapped.empty()) return;
  Exec(db, "CREATE TABLE v1_unmapped_cells(variable TEXT NOT NULL, coords TEXT NOT NULL, value TEXT NOT NULL)");
  Statement insert(db, "INSERT INTO v1_unmapped_cells(variable, coords, value) VALUES(?1, ?2, ?3)");
  for (const OldCell* c : unmapped) {
    auto q = insert.Start();
    q.Bind(1, c->variable).Bind(2, c->coords).Bind(3, c->value).Run();
  }
}

}  // namespace

void UpgradeVersion1(sqlite3* db, const std::string& name) {
  // IMMEDIATE takes the write lock before the first read, so no other connection can change the
  // file between reading and dropping.
  Exec(db, "BEGIN IMMEDIATE");
  try {
    std::vector<OldObject> objects;
    // Holds indexes rather than pointers, since objects may move its elements while it grows.
    // owner() hands out pointers only after the list is complete.
    std::map<std::string, std::size_t> byKey;
    {
      Statement q(db, "SELECT name, type FROM objects ORDER BY rowid");
      auto u = q.Start();
      while (u.Step()) {
        byKey[UpperCase(u.Text(0))] = objects.size();
        objects.push_back(OldObject{u.Text(0), UpperCase(u.Text(1)), {}, {}});
      }
    }
    auto owner = [&](const std::string& n) -> OldObject* {
      auto it = byKey.find(UpperCase(n));
      return it == byKey.end() ? nullptr : &objects[it->second];
    };
    {
      // Each read has a block of its own so that its statement is finished before the DROP below;
      // SQLite refuses to drop a table while a SELECT is still running.
      Statement q(db, "SELECT object, text FROM program_lines ORDER BY object, line");
      auto u = q.Start();
      while (u.Step())
        if (OldObject* o = owner(u.Text(0))) o->lines.push_back(u.Text(1));
    }
    if (HasTable(db, "object_props")) {
      Statement q(db, "SELECT object, key, value FROM object_props ORDER BY object, key");
      auto u = q.Start();
      while (u.Step())
        if (OldObject* o = owner(u.Text(0))) o->props.emplace_back(UpperCase(u.Text(1)), u.Text(2));
    }
    std::map<std::string, std::vector<std::string>> values;
    if (HasTable(db, "dimension_values")) {
      Statement q(db, "SELECT dimension, value FROM dimension_values ORDER BY dimension, position");
      auto u = q.Start();
      while (u.Step()) values[UpperCase(u.Text(0))].push_back(u.Text(1));
    }
    std::vector<OldCell> cells;
    if (HasTable(db, "cells")) {
      Statement q(db, "SELECT variable, coords, value FROM cells ORDER BY rowid");
      auto u = q.Start();
      while (u.Step()) cells.push_back(OldCell{u.Text(0), u.Text(1), u.Text(2)});
    }
    Exec(db, "DROP TABLE IF EXISTS objects; DROP TABLE IF EXISTS program_lines; DROP TABLE IF EXISTS object_props;"
             "DROP TABLE IF EXISTS dimension_values; DROP TABLE IF EXISTS cells");
    CreateSchema(db);
    Copy(db, name, objects, values, cells);
    Exec(db, "COMMIT");
  } catch (const std::exception& e) {
    // SQLite may have rolled back by itself after a serious error, and ROLLBACK then fails.
    // Ignoring that keeps the first error as the one reported.
    try {
      Exec(db, "ROLLBACK");
    } catch (const DatabaseError&) {
    }
    throw DatabaseError("database " + name + " of format version 1 could not be upgraded: " + e.what());
  }
}

}  // namespace divoze::store
