#pragma once
// How a loader turns a field's text into what it stores: the text expressions of
// dimension and text fields (value, upcase, lowcase, changechars, joinchars and the
// run-local text variables), spellings, and numbers and Booleans read from text. Nothing
// is wrapped or cut: a number outside its type's range is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DescriptionTokens.h"
#include "Wire.h"

namespace divoze::loader {

struct TextTerm {
  enum class Kind { Value, Upcase, Lowcase, Change, Join, Variable };
  Kind kind = Kind::Value;
  std::vector<TextTerm> args;
  std::string from, with;   // Change
  bool ignoreCase = false;  // Change: the pair matches without regard to case (UPCASE)
  std::size_t variable = 0; // Variable: its place in the declarations
};

// Reads a text expression from its words (End last); variables are the declared text
// variables. Nothing, with why, when it is not one.
std::optional<TextTerm> ReadTextTerm(const std::vector<Token>& words, const std::vector<std::string>& variables,
                                     std::string& why);
// The term's text for a field's value; variables holds the values of the declarations.
std::string ApplyTextTerm(const TextTerm& term, std::string_view value, const std::vector<std::string>& variables);
// The variables a term reads.
void TermVariables(const TextTerm& term, std::vector<std::size_t>& out);

std::string_view TrimBlanks(std::string_view text);
bool IsSpelling(const std::vector<std::string>& spellings, std::string_view text);

// The numeric data types a variable may have, and whether a number suits one; why not
// when it does not.
enum class NumberType { Integer, ShortInteger, Decimal, ShortDecimal };
std::optional<NumberType> NumberTypeNamed(std::string_view dataType);
// A number read from the whole text (blanks around it allowed).
std::optional<double> ReadNumber(std::string_view text);
// The number as the type stores it, or nothing with why ("99999999999 is outside the
// range of INTEGER").
std::optional<wire::Value> NumberAs(double number, NumberType type, std::string& why);
// A Boolean read from a text: YES, NO, TRUE, FALSE, 1 or 0 (any case), or a spelling.
std::optional<bool> ReadBoolean(std::string_view text, const std::vector<std::string>& yes,
                                const std::vector<std::string>& no);

}  // namespace divoze::loader
