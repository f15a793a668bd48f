#pragma once
// The words of an equation.
//
// An equation is one expression, which may run over several lines: a line end is a blank.
// A hyphen that ends a line (blanks may follow it) is the continuation mark of the
// command language and is dropped: "--" always; a single "-" too, unless it stands
// between two operands ("units -" with "price" on the next line is units - price).
// Quoted texts '...' take a backslash as an escape of the next character (\n and \N are a
// line feed) and end on the line they start on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExprError.h"

namespace divoze::expr {

// Longest equation the server reads.
inline constexpr std::size_t kMaxEquationText = 1024u * 1024u;

enum class TokenKind {
  Number,   // number holds its value
  Text,     // a quoted text; text holds its value
  Name,     // a name or a keyword (if, then, eq, NA, ...)
  Symbol,   // + - * / ( ) , = <> < <= > >=
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string word;  // as written (a text with its quotes)
  std::string text;
  double number = 0;
  int line = 1;
};

struct LexedEquation {
  std::vector<Token> tokens;  // ends with an End token
  std::optional<ExprError> error;
};

LexedEquation LexEquation(std::string_view text);

// The keywords that join operands (then, else and the comparison words): they neither
// start nor end an operand.
bool IsJoiningKeyword(std::string_view word);

}  // namespace divoze::expr
