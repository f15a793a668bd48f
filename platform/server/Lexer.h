#pragma once
// Tokens of the server's command language.
//
// Statements are separated by ';' and by line ends (CR LF, LF or a lone CR). A line whose
// last word ends in '-' or '--' (blanks may follow) goes on on the next line. A quoted
// literal '...' takes a backslash as an escape of the next character (\n and \N stand for
// a line feed); inside it, '-' or '--' right before a line end, and a bare line end, are
// a line break of the value, always kept as a single LF.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

// Longest command text the server runs.
inline constexpr std::size_t kMaxCommandText = 8u * 1024u * 1024u;

enum class TokenKind {
  Word,       // a run of characters up to a blank, quote, separator or one of ( ) , =
  Literal,    // a quoted text; text holds its value with the escapes taken off
  LParen,
  RParen,
  Comma,
  Equals,
  Separator,  // ';' or a line end
  End,
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  int line = 1;              // the line the token starts on
  bool spaceBefore = false;  // blanks or a continuation stand right before it
  bool continued = false;    // a continuation line break stands before it
};

struct LexError {
  std::string message;
  int line = 1;
};

struct LexResult {
  std::vector<Token> tokens;  // always ends with an End token
  std::optional<LexError> error;
};

LexResult Lex(std::string_view text);

// A name: a letter or '_' first, then letters, digits, '_' and '.' (vdl.MaxFetch).
bool IsName(std::string_view word);
// Compares two names or keywords without regard to case.
bool SameName(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);

}  // namespace divoze
