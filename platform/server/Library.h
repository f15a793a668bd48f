#pragma once
// The table of built-in programs, values and plain statements. Each library of programs
// (a "room": rooms/Lib*.cpp) registers its names here; names are matched without regard
// to case.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "Wire.h"

namespace divoze {

class Exec;
class Args;

// Runs the program (call NAME(args), fetch NAME(args), or a bare NAME in an expression)
// and gives its value (NA when it has none).
using ProgramFn = std::function<wire::Value(Exec&, Args&)>;
// Assigns a value: NAME = value, or NAME(args) = value.
using AssignFn = std::function<void(Exec&, Args&, const wire::Value&)>;
// Runs a plain statement: its first word chose it; the words after it are handed over.
using StatementFn = std::function<void(Exec&, const std::vector<Word>&)>;
// Runs a statement whose words are the rest of a substituted text (&EXPR), as it stands:
// its line breaks are part of it, not statement separators.
using TextStatementFn = std::function<void(Exec&, std::string_view rest)>;
// Runs a statement that names no built-in program or plain statement (`call NAME` of a
// program stored in a database, a bare NAME): true when it ran, false when it knows the
// name no more than the library does.
using ObjectStatementFn = std::function<bool(Exec&, const Statement&)>;
// The value of NAME(args) for a NAME no built-in program has (an object of the databases
// qualified by values of its dimensions): nothing when it does not know the name either.
using ObjectValueFn = std::function<std::optional<wire::Value>(Exec&, const Expr&)>;
// Assigns the value of `value` to NAME(args) for a NAME no built-in program has: false when
// it does not know the name (it evaluates `value` only for a name it knows).
using ObjectAssignFn = std::function<bool(Exec&, const Expr& target, const Expr& value)>;

struct Program {
  std::string name;
  ProgramFn run;
  AssignFn assign;  // empty: the name cannot be assigned
};

class Library {
 public:
  void AddProgram(const std::string& name, ProgramFn run, AssignFn assign = {});
  void AddStatement(const std::string& word, StatementFn run);
  // A statement that only a substitution runs (&inschars('eq ' vb.Text)).
  void AddTextStatement(const std::string& word, TextStatementFn run);
  // A runner of the statements that name objects of the databases; runners are asked in
  // the order they were added, and the first that knows the statement runs it.
  void AddObjectStatements(ObjectStatementFn run);
  // Readers and writers of qualified objects, asked in the order they were added.
  void AddObjectValues(ObjectValueFn read);
  void AddObjectAssignments(ObjectAssignFn assign);

  const Program* FindProgram(std::string_view name) const;
  const StatementFn* FindStatement(std::string_view word) const;
  const TextStatementFn* FindTextStatement(std::string_view word) const;
  // False when no runner knows the name.
  bool RunObjectStatement(Exec& x, const Statement& st) const;
  std::optional<wire::Value> ObjectValue(Exec& x, const Expr& e) const;
  bool AssignObject(Exec& x, const Expr& target, const Expr& value) const;

 private:
  std::map<std::string, Program> programs_;        // by upper-case name
  std::map<std::string, StatementFn> statements_;  // by upper-case word
  std::map<std::string, TextStatementFn> textStatements_;  // by upper-case word
  std::vector<ObjectStatementFn> objectStatements_;
  std::vector<ObjectValueFn> objectValues_;
  std::vector<ObjectAssignFn> objectAssignments_;
};

}  // namespace divoze
