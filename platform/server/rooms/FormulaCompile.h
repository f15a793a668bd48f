#pragma once
// The compile of a formula's equation against the session's attached databases (in the
// order they were attached), over the formula's dimensions and for its data type, as
// VDL.DfnObj and cmp do it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Session;

// The compiler's message ("line 1 at 'bogus': no attached database holds this name"), or
// nothing when the equation compiles.
std::optional<std::string> FormulaEquationError(Session& session, const std::string& formula,
                                                const std::vector<std::string>& dimensions,
                                                const std::string& dataType, std::string_view equation);

}  // namespace divoze
