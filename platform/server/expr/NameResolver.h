#pragma once
// What the compiler asks of the databases a session has attached: what a name is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divoze::expr {

enum class ObjectKind { Dimension, Variable, Formula, Relation, Valueset, Program, Model };
// The kind a type word names (DIMENSION, VARIABLE, ... in any case).
std::optional<ObjectKind> ObjectKindNamed(std::string_view type);

struct NameInfo {
  ObjectKind kind = ObjectKind::Variable;
  std::string name;                     // as the database holds it
  std::string dataType;                 // BOOLEAN, DECIMAL, ..., TEXT; a relation: its dimension;
                                        // a dimension: TEXT, ID, INTEGER, DAY, ..., CONJOINT
  std::vector<std::string> dimensions;  // in the object's order
  std::string equation;                 // a formula's equation
};

class NameResolver {
 public:
  virtual ~NameResolver() = default;
  // The object a name (any case) stands for in the attached databases, searched in their
  // order; nothing when none holds it.
  virtual std::optional<NameInfo> Resolve(std::string_view name) const = 0;
  // A value of one of the object's dimensions (found without regard to case) as the
  // dimension holds it; nothing when it has no such value. The dimension is the one of the
  // database the object was found in (by Resolve), not the first database that holds a
  // dimension of that name: two databases may each hold a dimension of one name.
  virtual std::optional<std::string> ValueOf(std::string_view object, std::string_view dimension,
                                             std::string_view value) const = 0;
};

}  // namespace divoze::expr
