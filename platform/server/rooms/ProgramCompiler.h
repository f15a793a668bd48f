#pragma once
// The compile of a program's or a model's text, for `compile NAME` and vdl.Compile. Each
// problem found is one message that names the text and the line (from 1):
//   "REPORT line 3: no program NOSUCH is built in or stored in an attached database"
//
// A program is the command language: it must parse, every program it calls (`call NAME`,
// NAME(args) in an expression) must be built in or, for `call`, a program stored in an
// attached database, and every plain statement must be one the server has. Parsing stops
// at the first syntax error; the name checks report every problem.
//
// A model is a list of lines. `DIMENSION d1 d2 ...` (names blank- or comma-separated)
// names dimensions the model runs over; `target = equation` computes a variable at each of
// its cells: the target must be a variable whose every dimension a DIMENSION line above
// names, and the equation is compiled by the equation engine over the target's dimensions
// and for its data type. A line ending in a hyphen goes on on the next line; blank lines
// are skipped. Every line is checked.
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

class Exec;

std::vector<std::string> CompileProgramText(Exec& x, std::string_view text, const std::string& shownName);
std::vector<std::string> CompileModelText(Exec& x, std::string_view text, const std::string& shownName);

}  // namespace divoze
