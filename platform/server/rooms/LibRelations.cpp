// The default relations of the system, kept in TVADMIN under ids REL<n> and written there
// at once (AdminDatabase.h):
//   vdl.RelMnt('INIT')                          the log: the number of dimensions (other
//                                               than the library's TV_...) in the installed
//                                               user databases the session has attached
//   vdl.RelMnt('GET_REL')                       list: the ids
//   vdl.RelMnt('GET_DB')                        list: the installed user databases
//   vdl.RelMnt('GET_DIM', NA, DB)               list: their dimensions
//   vdl.RelMnt('GET_RELOBJ', NA, DB, DIM1, DIM2)
//                                               list: the relations of DB that relate the
//                                               two dimensions, in either order (a
//                                               relation of one dimension along the other)
//   vdl.RelMnt('GET_RELINFO', ID)               one row of four Strings: database, first
//                                               and second dimension, relation (NA where
//                                               nothing is set)
//   vdl.RelMnt('ADD_REL')                       a new id, as the first value of a list
//   vdl.RelMnt('SET_REL', ID, DB, DIM1, DIM2, RELATION)
//                                               what the id stands for; refused for a
//                                               relation that does not relate the two
//   vdl.RelMnt('DEL_REL', ID)                   removes the id; ids are never given again
// Names are matched without regard to case and kept as the database spells them.
#include <algorithm>

#include "AdminDatabase.h"
#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "SetupState.h"
#include "Store.h"
#include "Values.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

store::Store& Admin(Exec& x) { return AdminDatabase(x.session()).store(); }

store::DefaultRelation RelationOf(Exec& x, const std::string& id) {
  const std::optional<store::DefaultRelation> r = Admin(x).FindDefaultRelation(id);
  if (!r) Refuse("there is no default relation " + id);
  return *r;
}

store::ObjectInfo DimensionOf(Database& db, const std::string& name) { return DimensionIn(db, name).info; }

bool Relates(const store::ObjectInfo& relation, const std::string& one, const std::string& other) {
  const auto has = [&](const std::string& d) {
    return std::any_of(relation.dimensionNames.begin(), relation.dimensionNames.end(),
                       [&](const std::string& n) { return SameName(n, d); });
  };
  const std::string& target = relation.definition.dataType;
  return (SameName(target, one) && has(other)) || (SameName(target, other) && has(one));
}

std::vector<std::string> RelationsBetween(Database& db, const std::string& one, const std::string& other) {
  std::vector<std::string> out;
  for (const std::string& name : db.store().ObjectNames("RELATION", false)) {
    const std::optional<store::ObjectInfo> r = db.store().Object(name);
    if (r && Relates(*r, one, other)) out.push_back(name);
  }
  return out;
}

wire::Value Field(const std::string& text) { return text.empty() ? NA() : Text(text); }

wire::Value SetRelation(Exec& x, Args& a) {
  a.Expect(6, 6);
  store::DefaultRelation r = RelationOf(x, a.Text(1));
  Database& db = InstalledDatabase(x, a.Text(2));
  const store::ObjectInfo one = DimensionOf(db, a.Text(3));
  const store::ObjectInfo other = DimensionOf(db, a.Text(4));
  const std::string name = a.Text(5);
  const std::optional<store::ObjectInfo> relation = db.store().Object(name);
  if (!relation || relation->definition.kind != "RELATION") Refuse(name + " is not a relation of database " + db.name());
  if (!Relates(*relation, one.name, other.name))
    Refuse("relation " + relation->name + " does not relate " + one.name + " and " + other.name);
  r.database = db.name();
  r.dimension1 = one.name;
  r.dimension2 = other.name;
  r.relation = relation->name;
  WriteAdminDatabase(x.session(), [&](store::Store& s) { s.SetDefaultRelation(r); });
  return NA();
}

wire::Value RelMnt(Exec& x, Args& a) {
  a.Expect(1, 6);
  const std::string op = a.Text(0);
  if (AnswerSharedSetupOperation(x, a, op, 2)) return NA();
  if (SameName(op, "GET_REL")) {
    a.Expect(1, 1);
    std::vector<std::string> ids;
    for (const store::DefaultRelation& r : Admin(x).DefaultRelations()) ids.push_back(r.id);
    x.AddBlock(wire::DataBlock::List("RELATIONID", ids));
    return NA();
  }
  if (SameName(op, "GET_RELOBJ")) {
    a.Expect(5, 5);
    Database& db = InstalledDatabase(x, a.Text(2));
    const store::ObjectInfo one = DimensionOf(db, a.Text(3));
    const store::ObjectInfo other = DimensionOf(db, a.Text(4));
    x.AddBlock(wire::DataBlock::List("RELATION", RelationsBetween(db, one.name, other.name)));
    return NA();
  }
  if (SameName(op, "GET_RELINFO")) {
    a.Expect(2, 2);
    const store::DefaultRelation r = RelationOf(x, a.Text(1));
    wire::DataBlock info;
    info.fields = {{"DATABASE", wire::FieldType::String},
                   {"DIMENSION1", wire::FieldType::String},
                   {"DIMENSION2", wire::FieldType::String},
                   {"RELATION", wire::FieldType::String}};
    info.rows.push_back(wire::Row{{Field(r.database), Field(r.dimension1), Field(r.dimension2), Field(r.relation)}, {}});
    x.AddBlock(std::move(info));
    return NA();
  }
  if (SameName(op, "ADD_REL")) {
    a.Expect(1, 1);
    store::DefaultRelation made;
    WriteAdminDatabase(x.session(), [&](store::Store& s) { made = s.AddDefaultRelation(); });
    x.AddBlock(wire::DataBlock::List("RELATIONID", {made.id}));
    return NA();
  }
  if (SameName(op, "SET_REL")) return SetRelation(x, a);
  if (SameName(op, "DEL_REL")) {
    a.Expect(2, 2);
    const store::DefaultRelation r = RelationOf(x, a.Text(1));
    WriteAdminDatabase(x.session(), [&](store::Store& s) { s.DeleteDefaultRelation(r.id); });
    return NA();
  }
  Refuse("vdl.RelMnt knows no operation " + op);
}

}  // namespace

void RegisterRelationsRoom(Library& lib) { lib.AddProgram("vdl.RelMnt", RelMnt); }

}  // namespace divoze
