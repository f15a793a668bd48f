#include "Lexer.h"

#include <cctype>

namespace divoze {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool EndsWord(char c) {
  return IsBlank(c) || IsLineEnd(c) || c == ';' || c == '\'' || c == '(' || c == ')' || c == ',' || c == '=' ||
         c == '\0';
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : s_(text) {}

  LexResult Run() {
    LexResult out;
    if (s_.size() > kMaxCommandText) {
      out.error = LexError{"the command text is longer than " + std::to_string(kMaxCommandText) + " characters", 1};
      out.tokens.push_back(Token{TokenKind::End, "", 1, false, false});
      return out;
    }
    while (!out.error) {
      bool space = SkipBlanks();
      if (pos_ >= s_.size()) break;
      char c = s_[pos_];
      Token t;
      t.line = line_;
      t.spaceBefore = space || continued_;
      t.continued = continued_;
      if (c == '\0') {
        // Outside a literal a NUL belongs to no token. Said by its place, since a message
        // that held it would end there for the client.
        out.error = LexError{"unexpected NUL character at column " + std::to_string(pos_ - lineStart_ + 1), line_};
        break;
      }
      if (IsLineEnd(c)) {
        SkipLineEnd();
        t.kind = TokenKind::Separator;
        t.text = "\n";
      } else if (c == ';') {
        ++pos_;
        t.kind = TokenKind::Separator;
        t.text = ";";
      } else if (c == '\'') {
        t.kind = TokenKind::Literal;
        if (!ReadLiteral(t.text)) {
          out.error = LexError{"unterminated quoted text", t.line};
          break;
        }
      } else if (c == '(' || c == ')' || c == ',' || c == '=') {
        ++pos_;
        t.kind = c == '(' ? TokenKind::LParen : c == ')' ? TokenKind::RParen : c == ',' ? TokenKind::Comma
                                                                                      : TokenKind::Equals;
        t.text = std::string(1, c);
      } else {
        t.kind = TokenKind::Word;
        t.text = ReadWord();
        if (t.text.empty()) {  // nothing but a continuation mark
          continued_ = continued_ || markAfter_;
          markAfter_ = false;
          continue;
        }
      }
      continued_ = markAfter_;
      markAfter_ = false;
      out.tokens.push_back(std::move(t));
    }
    out.tokens.push_back(Token{TokenKind::End, "", line_, false, continued_});
    return out;
  }

 private:
  bool SkipBlanks() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    return pos_ > start;
  }

  // At a line end: steps over it (CR LF counts as one) and counts the line.
  void SkipLineEnd() {
    if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
    lineStart_ = pos_;
  }

  bool AtLineEnd(std::size_t p) const { return p < s_.size() && IsLineEnd(s_[p]); }

  // A word; one or two trailing hyphens before the line end (blanks may follow them) are a
  // continuation mark and are not part of it.
  std::string ReadWord() {
    std::size_t start = pos_;
    while (pos_ < s_.size() && !EndsWord(s_[pos_])) ++pos_;
    std::string_view word = s_.substr(start, pos_ - start);
    if (!word.empty() && word.back() == '-') {
      std::size_t p = pos_;
      while (p < s_.size() && IsBlank(s_[p])) ++p;
      if (p >= s_.size() || IsLineEnd(s_[p])) {
        std::size_t cut = (word.size() >= 2 && word[word.size() - 2] == '-') ? 2 : 1;
        word.remove_suffix(cut);
        pos_ = p;
        if (pos_ < s_.size()) SkipLineEnd();
        markAfter_ = true;
      }
    }
    return std::string(word);
  }

  // After the opening quote has been seen: reads up to the closing quote.
  bool ReadLiteral(std::string& value) {
    ++pos_;
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\'') {
        ++pos_;
        return true;
      }
      if (c == '\\') {
        if (pos_ + 1 >= s_.size()) return false;
        char n = s_[pos_ + 1];
        if (IsLineEnd(n)) {
          ++pos_;
          SkipLineEnd();
          value.push_back('\n');
          continue;
        }
        value.push_back(n == 'n' || n == 'N' ? '\n' : n);
        pos_ += 2;
        continue;
      }
      if (c == '-' && AtLineEnd(pos_ + 1)) {
        ++pos_;
        SkipLineEnd();
        value.push_back('\n');
        continue;
      }
      if (c == '-' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '-' && AtLineEnd(pos_ + 2)) {
        pos_ += 2;
        SkipLineEnd();
        value.push_back('\n');
        continue;
      }
      if (IsLineEnd(c)) {
        SkipLineEnd();
        value.push_back('\n');
        continue;
      }
      value.push_back(c);
      ++pos_;
    }
    return false;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;  // where the current line begins
  bool continued_ = false;   // a continuation stands before the next token
  bool markAfter_ = false;   // the word just read ended in a continuation mark
};

}  // namespace

LexResult Lex(std::string_view text) { return Lexer(text).Run(); }

bool IsName(std::string_view w) {
  if (w.empty()) return false;
  unsigned char first = static_cast<unsigned char>(w[0]);
  if (!std::isalpha(first) && first != '_') return false;
  for (char ch : w) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '_' && c != '.') return false;
  }
  return true;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace divoze
