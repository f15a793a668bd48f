/*
 * Splits the text of a loader description into words, quoted texts and marks, and writes such
 * tokens back as text. Tokenize goes through the text once by index; each turn of its loop moves
 * the index past what it used, and the list it returns ends with an End token even on failure, so
 * a reader may stop there without testing the size. JoinTokens calls QuoteText to restore the
 * quotes and escapes that Tokenize took off.
 */
#include "DescriptionTokens.h"

#include <cctype>

#include "Lexer.h"

namespace divoze::loader {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsWordChar(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Bytes from 0x80 up count as word characters, so a name with multi-byte UTF-8 letters stays one
  // word. The unsigned copy matters because isalnum is undefined for negative values.
  return std::isalnum(u) || c == '_' || c == '.' || c == '$' || c == '#' || c == '%' || c == '&' || u >= 0x80;
}

// At a hyphen: whether it starts a run of hyphens and blanks that ends the line.
bool ContinuationAt(std::string_view s, std::size_t i, std::size_t& after) {
  // The end of the text counts as a line end too. In "a - -" followed by a line feed, the scan
  // from the first hyphen reaches the line feed and after points behind it; in "a - b" it stops at
  // b and after is left untouched.
  std::size_t p = i;
  while (p < s.size() && (s[p] == '-' || s[p] == ' ' || s[p] == '\t')) ++p;
  if (p < s.size() && s[p] == '\r') ++p;
  if (p < s.size() && s[p] != '\n') return false;
  after = p < s.size() ? p + 1 : p;
  return true;
}

// A word that spells a number may carry an exponent with its sign (1e-3).
bool NumberWithExponent(const std::string& word) {
  // With "1e" read so far, a sign followed by a digit joins the word, so 1e-3 is one word while
  // 1-3 is three.
  if (word.size() < 2 || (word.back() != 'e' && word.back() != 'E')) return false;
  for (std::size_t i = 0; i + 1 < word.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(word[i])) && word[i] != '.') return false;
  return true;
}

}  // namespace

bool Token::Is(std::string_view word) const {
  return (kind == Kind::Word || kind == Kind::Mark) && SameName(text, word);
}

std::vector<Token> Tokenize(std::string_view s, std::string* error) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    std::size_t after = 0;
    // Tested before marks, since a continuation's hyphens would otherwise become minus marks.
    if (c == '-' && ContinuationAt(s, i, after)) {
      i = after;
      continue;
    }
    Token t;
    if (c == '\'') {
      t.kind = Token::Kind::Text;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        const char q = s[i++];
        if (q == '\'') {
          closed = true;
          break;
        }
        if (q == '\\' && i < s.size()) {
          const char n = s[i++];
          t.text.push_back(n == 'n' || n == 'N' ? '\n' : n);
          continue;
        }
        t.text.push_back(q);
      }
      if (!closed) {
        if (error) *error = "a quoted text has no closing quote";
        // The unfinished text is dropped, but the words before it are kept.
        out.push_back(Token{});
        return out;
      }
    } else if (IsWordChar(c)) {
      t.kind = Token::Kind::Word;
      while (i < s.size()) {
        if (IsWordChar(s[i])) {
          t.text.push_back(s[i++]);
        } else if ((s[i] == '-' || s[i] == '+') && NumberWithExponent(t.text) && i + 1 < s.size() &&
                   std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
          t.text.push_back(s[i++]);
        } else {
          break;
        }
      }
    } else {
      t.kind = Token::Kind::Mark;
      t.text.push_back(c);
      ++i;
      if (i < s.size() && ((c == '<' && (s[i] == '=' || s[i] == '>')) || (c == '>' && s[i] == '=')))
        t.text.push_back(s[i++]);
    }
    out.push_back(std::move(t));
  }
  out.push_back(Token{});
  return out;
}

std::string QuoteText(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

std::string JoinTokens(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Kind::End) break;
    // A non-empty out means an earlier token was written, so i - 1 is valid. The words upcase (
    // value ) become upcase(value), while a parenthesis after an operator keeps its blank, as in a
    // * (b).
    const bool tight = !out.empty() && (t.Is(")") || t.Is(",") || (t.Is("(") && tokens[i - 1].kind == Token::Kind::Word) ||
                                        tokens[i - 1].Is("("));
    if (!out.empty() && !tight) out.push_back(' ');
    out += t.kind == Token::Kind::Text ? QuoteText(t.text) : t.text;
  }
  return out;
}

}  // namespace divoze::loader
