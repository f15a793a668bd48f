/*
 * Finds the objects a given object refers to, and the reverse. NamesUsedBy gathers candidate names
 * from the definition, supporting objects, properties and, on request, program lines, then keeps
 * those the store holds as objects. ObjectsNaming has no index to ask: it runs NamesUsedBy on one
 * object after another and collects those whose result has the name.
 */
#include "ObjectReferences.h"

#include <cctype>
#include <set>

#include "Database.h"
#include "FormatLinks.h"
#include "Lexer.h"
#include "Store.h"

namespace divoze {

namespace {

bool StartsName(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool InName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The words of a text that could be names, quoted texts skipped.
void WordsOf(std::string_view text, std::vector<std::string>& words) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      // A backslash takes the next character with it, so 'it\'s' is one quoted text. An unclosed
      // quote swallows the rest of the text.
      for (++i; i < text.size() && text[i] != '\''; ++i)
        if (text[i] == '\\') ++i;
      ++i;
    } else if (StartsName(c)) {
      const std::size_t start = i;
      while (i < text.size() && InName(text[i])) ++i;
      // Inner dots belong to the name, trailing ones do not: D.long stays whole, GEO. gives GEO.
      std::string_view word = text.substr(start, i - start);
      while (!word.empty() && word.back() == '.') word.remove_suffix(1);
      words.emplace_back(word);
    } else {
      ++i;
    }
  }
}

}  // namespace

std::vector<std::string> NamesUsedBy(Database& db, const store::ObjectInfo& object, References what) {
  store::Store& s = db.store();
  std::vector<std::string> candidates = object.dimensionNames;
  const std::string& kind = object.definition.kind;
  // The data type of a relation names the dimension its values come from, so it counts as a
  // reference.
  if (kind == "RELATION" || kind == "VALUESET") candidates.push_back(object.definition.dataType);
  for (const auto& [role, name] : s.Support(object.id)) candidates.push_back(name);
  for (const char* key : {"FORMATFOR", "FORMATFORMULA"}) {
    if (auto v = s.Property(object.name, key)) candidates.push_back(*v);
  }
  for (const std::string& f : SelectedFormatFormulas(db, object.name)) candidates.push_back(f);
  WordsOf(object.definition.equation, candidates);
  if (what == References::DefinitionAndText) {
    if (auto lines = s.ProgramLines(object.name)) {
      for (const std::string& line : *lines) WordsOf(line, candidates);
    }
  }
  std::vector<std::string> names;
  // Starting with the object's own name keeps it out of its own result; upper case makes the
  // duplicate check ignore case.
  std::set<std::string> seen{UpperCase(object.name)};
  for (const std::string& c : candidates) {
    if (c.empty() || !seen.insert(UpperCase(c)).second) continue;
    // Keywords and other words that name no object drop out here.
    if (std::optional<store::ObjectInfo> o = s.Object(c)) names.push_back(o->name);
  }
  return names;
}

std::vector<std::string> ObjectsNaming(Database& db, std::string_view name) {
  store::Store& s = db.store();
  std::vector<std::string> users;
  for (const std::string& other : s.ObjectNames("", false)) {
    if (SameName(other, name)) continue;
    const std::optional<store::ObjectInfo> o = s.Object(other);
    if (!o) continue;
    // Program lines are not read here, so a program that has the name only in its lines is not
    // found.
    for (const std::string& used : NamesUsedBy(db, *o, References::Definition)) {
      if (SameName(used, name)) {
        users.push_back(o->name);
        break;
      }
    }
  }
  return users;
}

}  // namespace divoze
