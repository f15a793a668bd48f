/*
 * Splits a definition text into type, dimension list and remainder, and joins an object's parts
 * back into such a text. The reader consumes its view from the front, so each step sees only what
 * the former one left, trimmed. What remains at the end is a formula's equation or, for other
 * kinds but MODEL, goes to rest.
 */
#include "DefinitionText.h"

#include "Lexer.h"

namespace divoze::store {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

DefinitionText ReadDefinitionText(std::string_view kind, std::string_view text) {
  DefinitionText d;
  std::string_view s = Trim(text);
  if (SameName(kind, "MODEL")) {
    d.equation = std::string(s);
    return d;
  }
  if (!s.empty() && s.front() != '<') {
    // The type ends at a blank or at the list itself, so DECIMAL<month> splits like DECIMAL
    // <month>.
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end]) && s[end] != '<') ++end;
    d.dataType = UpperCase(s.substr(0, end));
    s = Trim(s.substr(end));
  }
  if (!s.empty() && s.front() == '<') {
    const std::size_t close = s.find('>');
    if (close == std::string_view::npos) {
      // The type read so far stays set, while dimensions, equation and rest stay empty.
      d.unclosedList = true;
      return d;
    }
    std::string name;
    for (char c : s.substr(1, close - 1)) {
      // Names are added only when not empty, so a comma followed by a blank yields no name of its
      // own.
      if (IsBlank(c) || c == ',') {
        if (!name.empty()) d.dimensions.push_back(std::move(name));
        name.clear();
      } else {
        name += c;
      }
    }
    if (!name.empty()) d.dimensions.push_back(std::move(name));
    s = Trim(s.substr(close + 1));
  }
  if (SameName(kind, "FORMULA")) d.equation = std::string(s);
  else d.rest = std::string(s);
  return d;
}

std::string DefinitionTextOf(const ObjectInfo& object) {
  const ObjectDefinition& d = object.definition;
  if (d.kind == "MODEL") return d.equation;
  std::string text = d.dataType;
  if (!object.dimensionNames.empty()) {
    if (!text.empty()) text += ' ';
    text += '<';
    for (std::size_t i = 0; i < object.dimensionNames.size(); ++i) {
      if (i > 0) text += ' ';
      text += object.dimensionNames[i];
    }
    text += '>';
  }
  if (d.kind == "FORMULA" && !d.equation.empty()) {
    if (!text.empty()) text += ' ';
    text += d.equation;
  }
  return text;
}

}  // namespace divoze::store
