/*
 * Keeps the tables that turn a name in a command into the code that runs it. Names are stored and
 * looked up in upper case, and a second registration of a name in the same table throws. Handlers
 * for other names sit in plain lists, asked in turn until one accepts.
 */
#include "Library.h"

#include <stdexcept>

#include "Lexer.h"

namespace divoze {

void Library::AddProgram(const std::string& name, ProgramFn run, AssignFn assign) {
  // emplace leaves an existing entry as it was, so the first registration stays in force when the
  // second throws. Program keeps the name as written; only the key is in upper case.
  auto [it, added] = programs_.emplace(UpperCase(name), Program{name, std::move(run), std::move(assign)});
  if (!added) throw std::logic_error("program registered twice: " + name);
}

void Library::AddStatement(const std::string& word, StatementFn run) {
  auto [it, added] = statements_.emplace(UpperCase(word), std::move(run));
  if (!added) throw std::logic_error("statement registered twice: " + word);
}

void Library::AddTextStatement(const std::string& word, TextStatementFn run) {
  auto [it, added] = textStatements_.emplace(UpperCase(word), std::move(run));
  if (!added) throw std::logic_error("text statement registered twice: " + word);
}

void Library::AddObjectStatements(ObjectStatementFn run) { objectStatements_.push_back(std::move(run)); }

bool Library::RunObjectStatement(Exec& x, const Statement& st) const {
  for (const ObjectStatementFn& run : objectStatements_)
    if (run(x, st)) return true;
  return false;
}

void Library::AddObjectValues(ObjectValueFn read) { objectValues_.push_back(std::move(read)); }
void Library::AddObjectAssignments(ObjectAssignFn assign) { objectAssignments_.push_back(std::move(assign)); }

std::optional<wire::Value> Library::ObjectValue(Exec& x, const Expr& e) const {
  // A filled optional ends the search even when the value in it is NA; only nullopt passes the
  // question to the next reader.
  for (const ObjectValueFn& read : objectValues_)
    if (std::optional<wire::Value> v = read(x, e)) return v;
  return std::nullopt;
}

bool Library::AssignObject(Exec& x, const Expr& target, const Expr& value) const {
  for (const ObjectAssignFn& assign : objectAssignments_)
    if (assign(x, target, value)) return true;
  return false;
}

const Program* Library::FindProgram(std::string_view name) const {
  auto it = programs_.find(UpperCase(name));
  // Map entries do not move when others are added, so the pointer outlasts later registrations.
  return it == programs_.end() ? nullptr : &it->second;
}

const StatementFn* Library::FindStatement(std::string_view word) const {
  auto it = statements_.find(UpperCase(word));
  return it == statements_.end() ? nullptr : &it->second;
}

const TextStatementFn* Library::FindTextStatement(std::string_view word) const {
  auto it = textStatements_.find(UpperCase(word));
  return it == textStatements_.end() ? nullptr : &it->second;
}

}  // namespace divoze
