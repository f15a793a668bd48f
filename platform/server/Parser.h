#pragma once
// Parses a command text into a script. A text with a syntax error runs no statement.
#include <optional>
#include <string>
#include <string_view>

#include "Ast.h"

namespace divoze {

// Deepest nesting of calls inside call arguments.
inline constexpr int kMaxExprDepth = 32;

struct SyntaxError {
  std::string message;
  int line = 1;
};

struct ParseResult {
  Script script;
  std::optional<SyntaxError> error;
};

ParseResult Parse(std::string_view text);

// The number a word spells (an optional sign, digits, an optional fraction and exponent):
// a Long when it is a whole number within 32 bits, else a Double.
std::optional<wire::Value> ParseNumber(std::string_view word);

}  // namespace divoze
