#pragma once
// The checks of a new object's name that vdl.ValidObj answers and dl.genload repeats.
#include <optional>
#include <string>

namespace divoze {

class Exec;

// Why name cannot be given to a new object: not a name, or the name of a built-in program,
// statement or value. Nothing when it can.
std::optional<std::string> InvalidObjectName(Exec& x, const std::string& name);

}  // namespace divoze
