// Installing and uninstalling an existing object, as the definition window's Install and
// Hierarchical boxes do:
//   VDL.DmInst('NAME', HIERARCHICAL, VISIBLE, TRUE)
//       marks the object installed. A dimension gets the supporting objects it lacks
//       (DfnObjSupport.h; HIERARCHICAL adds those of its hierarchies), each user-visible as
//       VISIBLE says; one row "name,TYPE" per object made, no block when none was made. A
//       formula, relation or variable gets the mark alone and no rows. The fourth argument
//       is taken and not used.
//   vdl.dmUnInst('NAME', 'DB')
//       deletes every supporting object the object's install made (those still there under
//       their names), the hierarchies of a dimension, its saved selections and the default
//       relations (in TVADMIN) whose relation is one of the objects deleted; the object is
//       no longer installed. One row per object deleted.
//   vdl.dmUnInst('NAME', 'DB', TRUE)
//       deletes the hierarchy support alone: the hierarchy and level dimensions, the parent
//       and level relations, the order variable and the hierarchies; the labels stay, and
//       so does the installed mark.
// Both forms are one write: an object that cannot go (a user's object has the hierarchy
// dimension) refuses the whole uninstall, and nothing is deleted.
#include <algorithm>
#include <set>

#include "AdminDatabase.h"
#include "Database.h"
#include "DfnObjSupport.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "LibUserDatabases.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

const std::set<std::string> kHierarchyRoles{"HIERDIM", "LEVELDIM", "PARENTREL", "LEVELREL", "ORDER"};

bool BooleanArgument(Args& a, std::size_t i) {
  const std::optional<bool> b = AsBoolean(a.Value(i));
  if (!b) CannotRun("argument " + std::to_string(i + 1) + " of " + a.program() + " is TRUE or FALSE");
  return *b;
}

void NeedInstallable(const store::ObjectInfo& o) {
  const std::string& kind = o.definition.kind;
  if (kind != "DIMENSION" && kind != "FORMULA" && kind != "RELATION" && kind != "VARIABLE")
    Refuse(o.name + " is a " + kind + ": only dimensions, formulas, relations and variables are installed");
}

// The supporting objects of an installed object as it is defined.
std::vector<SupportObject> SupportOf(const store::ObjectInfo& o, bool hierarchical) {
  NewObject installed;
  installed.name = o.name;
  installed.definition = o.definition;
  installed.definition.installed = true;
  installed.hierarchical = hierarchical;
  return SupportObjectsOf(installed);
}

wire::Value DmInst(Exec& x, Args& a) {
  a.Expect(4, 4);
  const std::string name = a.Text(0);
  const bool hierarchical = BooleanArgument(a, 1);
  const bool visible = BooleanArgument(a, 2);
  Database& db = NeedObjectHolder(x, name);
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only: " + name + " cannot be installed");
  store::Store& s = db.store();
  store::ObjectInfo o = *s.Object(name);
  NeedInstallable(o);

  std::set<std::string> held;
  for (const auto& [role, supporting] : s.Support(o.id)) held.insert(role);
  std::vector<SupportObject> missing;
  for (SupportObject& so : SupportOf(o, hierarchical))
    if (!held.count(so.role)) missing.push_back(std::move(so));
  for (const SupportObject& so : missing) NeedFreeName(x.session(), so.name);

  std::vector<std::string> made;
  store::Store::Batch batch(s);
  for (const SupportObject& so : missing) {
    store::ObjectDefinition d;
    d.kind = so.kind;
    d.dataType = so.dataType;
    for (const std::string& dim : so.dimensions) d.dimensions.push_back(s.Object(dim)->id);
    s.Define(so.name, d);
    s.SetProperty(so.name, "USERDATA", visible ? "YES" : "NO");
    s.SetSupport(o.name, so.role, so.name);
    made.push_back(so.name + "," + so.kind);
  }
  o.definition.installed = true;
  s.Redefine(o.name, o.definition);
  batch.Keep();
  if (!made.empty()) x.AddBlock(wire::DataBlock::List("OBJECT", made));
  return NA();
}

// The default relations of TVADMIN whose relation is one of the objects of db deleted;
// none when the session has no TVADMIN attached.
std::vector<std::string> DefaultRelationsOf(Session& session, Database& db, const std::vector<std::string>& deleted) {
  std::vector<std::string> ids;
  Database* admin = session.databases().Find(kAdminDatabaseName);
  if (!admin || !admin->store().HasSystemTables()) return ids;
  for (const store::DefaultRelation& r : admin->store().DefaultRelations()) {
    if (!SameName(r.database, db.name())) continue;
    for (const std::string& name : deleted)
      if (SameName(r.relation, name)) ids.push_back(r.id);
  }
  return ids;
}

wire::Value DmUnInst(Exec& x, Args& a) {
  a.Expect(2, 3);
  const std::string name = a.Text(0);
  Database& db = AttachedDatabase(x, a.Text(1));
  const bool hierarchyOnly = a.size() == 3 && BooleanArgument(a, 2);
  if (db.readOnly()) Refuse("database " + db.name() + " is attached read-only: " + name + " cannot be uninstalled");
  store::Store& s = db.store();
  std::optional<store::ObjectInfo> found = s.Object(name);
  if (!found) Refuse(name + " is not an object of database " + db.name());
  store::ObjectInfo o = *found;
  NeedInstallable(o);
  const bool dimension = o.definition.kind == "DIMENSION";
  if (hierarchyOnly && !dimension) Refuse(o.name + " is a " + o.definition.kind + ": only a dimension has hierarchies");

  // Made in an order in which a dimension comes before what has it: deleted the other way.
  std::vector<std::pair<std::string, std::string>> support = s.Support(o.id);
  std::vector<std::string> order;
  for (const SupportObject& so : SupportOf(o, true)) order.push_back(so.role);
  std::stable_sort(support.begin(), support.end(), [&](const auto& l, const auto& r) {
    const auto at = [&](const std::string& role) { return std::find(order.begin(), order.end(), role) - order.begin(); };
    return at(l.first) > at(r.first);
  });

  std::vector<std::string> deleted;
  store::Store::Batch batch(s);
  for (const auto& [role, supporting] : support) {
    if (hierarchyOnly && !kHierarchyRoles.count(role)) continue;
    if (s.KindOf(supporting)) {
      s.DeleteObject(supporting);
      deleted.push_back(supporting);
    }
    s.RemoveSupport(o.name, role);
  }
  if (dimension) {
    s.DeleteHierarchies(o.name);
    if (!hierarchyOnly)
      for (const store::SelectionInfo& sel : s.Selections(o.id)) s.DeleteSelection(sel.number);
  }
  if (!hierarchyOnly) {
    o.definition.installed = false;
    s.Redefine(o.name, o.definition);
  }
  const std::vector<std::string> relations = DefaultRelationsOf(x.session(), db, deleted);
  if (!relations.empty())
    WriteAdminDatabase(x.session(), [&](store::Store& admin) {
      for (const std::string& id : relations) admin.DeleteDefaultRelation(id);
    });
  batch.Keep();
  if (!deleted.empty()) x.AddBlock(wire::DataBlock::List("OBJECT", deleted));
  return NA();
}

}  // namespace

void RegisterInstallRoom(Library& lib) {
  lib.AddProgram("VDL.DmInst", DmInst);
  lib.AddProgram("vdl.dmUnInst", DmUnInst);
}

}  // namespace divoze
