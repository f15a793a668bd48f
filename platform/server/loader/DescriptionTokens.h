#pragma once
// The words of a loader description, as dl.genload receives it and as a loader program
// keeps it. Blanks and line ends separate words; a run of hyphens that ends a line (the
// " - -" that continues a line) is a continuation mark and no word. Quoted texts are
// written '...' with a backslash escaping the next character (\n is a line feed). The
// marks ( ) , = : + - * / < > <= >= <> are words of their own.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace divoze::loader {

struct Token {
  enum class Kind { Word, Text, Mark, End };
  Kind kind = Kind::End;
  std::string text;  // a Text without its quotes and escapes

  bool Is(std::string_view word) const;  // a Word or Mark equal to it (any case)
};

// The words of text; an error text when a quoted text has no closing quote.
std::vector<Token> Tokenize(std::string_view text, std::string* error);

// A text as a quoted text of a description: \ as \\, ' as \', a line feed as \n.
std::string QuoteText(std::string_view text);
// The words written back as text, one blank between them (none inside a call's
// parentheses against them, none before a comma).
std::string JoinTokens(const std::vector<Token>& tokens, std::size_t from, std::size_t to);

}  // namespace divoze::loader
