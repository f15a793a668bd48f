/*
 * Runs the compiler over an equation only to learn whether it holds up: the compiled form is
 * dropped and just the error's text goes back.
 */
#include "FormulaCompile.h"

#include "AttachedStores.h"
#include "Compiler.h"
#include "Database.h"
#include "LoaderRooms.h"
#include "Scalar.h"
#include "Session.h"

namespace divoze {

std::optional<std::string> FormulaEquationError(Session& session, const std::string& formula,
                                                const std::vector<std::string>& dimensions,
                                                const std::string& dataType, std::string_view equation) {
  expr::Scope scope;
  scope.dimensions = dimensions;
  scope.result = expr::DataTypeNamed(dataType);
  scope.formula = formula;
  const expr::AttachedStores names(AttachedStoreList(session));
  const expr::Compiled compiled = expr::Compile(equation, scope, names);
  // A value returned means failure, so callers test for an empty result to find success.
  if (compiled.error) return compiled.error->Text();
  return std::nullopt;
}

}  // namespace divoze
