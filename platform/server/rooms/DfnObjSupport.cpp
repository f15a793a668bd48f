/*
 * Lists the companion objects that go with an installed dimension and checks a name against the
 * session's databases. SupportObjectsOf only describes them from the definition and creates
 * nothing; other objects get an empty list.
 */
#include "DfnObjSupport.h"

#include "CommandError.h"
#include "Session.h"
#include "Store.h"

namespace divoze {

std::vector<SupportObject> SupportObjectsOf(const NewObject& o) {
  std::vector<SupportObject> out;
  const store::ObjectDefinition& d = o.definition;
  if (d.kind != "DIMENSION" || !d.installed) return out;
  const std::string& n = o.name;
  // Time dimensions and INTEGER ones get no label variables: a hierarchical TEXT dimension yields
  // seven objects, a hierarchical DAY one five.
  if (d.dataType == "TEXT" || d.dataType == "ID" || d.dataType == "CONJOINT") {
    out.push_back({"LONGLABELVAR", n + ".long", "VARIABLE", "TEXT", {n}});
    out.push_back({"SHORTLABELVAR", n + ".short", "VARIABLE", "TEXT", {n}});
  }
  if (o.hierarchical) {
    const std::string hier = n + ".hier";
    const std::string levels = n + ".levels";
    out.push_back({"HIERDIM", hier, "DIMENSION", "TEXT", {}});
    out.push_back({"LEVELDIM", levels, "DIMENSION", "TEXT", {}});
    out.push_back({"PARENTREL", n + ".parent", "RELATION", n, {n, hier}});
    out.push_back({"LEVELREL", n + ".level", "RELATION", levels, {n, hier}});
    out.push_back({"ORDER", n + ".order", "VARIABLE", "DECIMAL", {n, hier}});
  }
  return out;
}

void NeedFreeName(Session& session, const std::string& name) {
  for (const auto& db : session.databases().all())
    if (db->store().KindOf(name)) Refuse(name + " already exists in database " + db->name());
}

}  // namespace divoze
