// Any text handed to the lexer and parser is parsed or refused with a message, never
// trusted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Lexer.h"
#include "Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  divoze::LexResult lexed = divoze::Lex(in);
  if (lexed.tokens.empty() || lexed.tokens.back().kind != divoze::TokenKind::End) __builtin_trap();
  divoze::ParseResult parsed = divoze::Parse(in);
  // A text the lexer refuses never parses.
  if (lexed.error && !parsed.error) __builtin_trap();
  if (parsed.error && !parsed.script.statements.empty()) __builtin_trap();
  return 0;
}
