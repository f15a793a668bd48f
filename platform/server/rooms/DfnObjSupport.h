#pragma once
// The supporting objects that installing a dimension makes beside it, named after it
// (dimension D):
//   a TEXT, ID or CONJOINT dimension:  D.long, D.short   TEXT variables <D>, the long and
//                                      short labels (roles LONGLABELVAR, SHORTLABELVAR)
//   hierarchical:                      D.hier            TEXT dimension, the hierarchies (HIERDIM)
//                                      D.levels          TEXT dimension, the level names (LEVELDIM)
//                                      D.parent          relation to D over <D D.hier> (PARENTREL)
//                                      D.level           relation to D.levels over <D D.hier> (LEVELREL)
//                                      D.order           DECIMAL variable <D D.hier> (ORDER)
// They are made in this order, so a dimension comes before the objects that have it.
#include <string>
#include <vector>

#include "DfnObjArgs.h"

namespace divoze {

class Session;

struct SupportObject {
  std::string role;
  std::string name;
  std::string kind;
  std::string dataType;
  std::vector<std::string> dimensions;  // names
};

std::vector<SupportObject> SupportObjectsOf(const NewObject& object);

// Refuses a name that an attached database of the session holds ("NAME already exists in
// database DB").
void NeedFreeName(Session& session, const std::string& name);

}  // namespace divoze
