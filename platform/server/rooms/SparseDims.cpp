/*
 * Checks a sparsity text by reading it once from left to right against the variable's dimensions.
 * CheckedSparsity trims the text and runs the reader, which takes one item after another, a single
 * dimension or a composite, and turns each name into its position in the dimension list. Those
 * positions reveal repeated names and composites that are out of order. The first error ends the
 * reading through Refuse.
 */
#include "SparseDims.h"

#include <cctype>
#include <set>

#include "CommandError.h"
#include "Lexer.h"

namespace divoze {

namespace {

class SparsityReader {
 public:
  SparsityReader(const std::string& text, const std::string& variable, const std::vector<std::string>& dimensions)
      : s_(text), variable_(variable), dims_(dimensions) {}

  void Read() {
    for (;;) {
      Item();
      Blanks();
      if (!More()) return;
      if (s_[pos_] != ',') Refuse("the sparsity of " + variable_ + " is not a list separated by commas: " + s_);
      // After a comma another item must follow: "time," comes back to Item with an empty word,
      // which Dimension refuses.
      ++pos_;
    }
  }

 private:
  bool More() { return pos_ < s_.size(); }
  void Blanks() {
    while (More() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Looks at the next word without taking it: leading blanks are consumed, but pos_ returns to the
  // word's start. TakeWord relies on this when it adds the word's length.
  std::string Word() {
    Blanks();
    const std::size_t start = pos_;
    while (More() && !std::isspace(static_cast<unsigned char>(s_[pos_])) && s_[pos_] != ',' && s_[pos_] != '<' &&
           s_[pos_] != '>')
      ++pos_;
    std::string w = s_.substr(start, pos_ - start);
    pos_ = start;
    return w;
  }
  std::string TakeWord() {
    std::string w = Word();
    pos_ += w.size();
    return w;
  }
  // The position of a dimension named once.
  std::size_t Dimension(const std::string& name) {
    if (name.empty()) Refuse("the sparsity of " + variable_ + " lacks a dimension's name: " + s_);
    for (std::size_t i = 0; i < dims_.size(); ++i) {
      if (!SameName(dims_[i], name)) continue;
      // seen_ spans the whole text, so a name repeated inside and outside a composite is caught as
      // well.
      if (!seen_.insert(i).second) Refuse("the sparsity of " + variable_ + " names " + dims_[i] + " twice");
      return i;
    }
    Refuse("the sparsity of " + variable_ + " names " + name + ", which is not one of its dimensions");
  }
  void Item() {
    const std::string word = TakeWord();
    Blanks();
    // Only "sparse" followed by < opens a composite.
    if (!SameName(word, "sparse") || !More() || s_[pos_] != '<') {
      Dimension(word);  // also a dimension that is called sparse
      return;
    }
    ++pos_;
    std::vector<std::size_t> members;
    for (;;) {
      members.push_back(Dimension(TakeWord()));
      Blanks();
      if (More() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (More() && s_[pos_] == '>') {
        ++pos_;
        break;
      }
      Refuse("a sparse composite of " + variable_ + " lacks its closing >: " + s_);
    }
    // Positions must rise by one. With time, product, region, "sparse <product, region>" gives 1,
    // 2 and passes, while "sparse <region, product>" gives 2, 1 and is refused. A single member
    // has nothing to compare.
    for (std::size_t i = 1; i < members.size(); ++i)
      if (members[i] != members[i - 1] + 1)
        Refuse("the sparse composite of " + dims_[members.front()] + " and " + dims_[members[i]] + " of " + variable_ +
               " is not made of neighbouring dimensions in their order");
  }

  // References, not copies: the texts and the list must outlive the reader.
  const std::string& s_;
  const std::string& variable_;
  const std::vector<std::string>& dims_;
  std::size_t pos_ = 0;
  std::set<std::size_t> seen_;
};

}  // namespace

std::string CheckedSparsity(const std::string& text, const std::string& variable,
                            const std::vector<std::string>& dimensions) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  // A blank text means no sparsity and is accepted without a reading.
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  const std::string trimmed = text.substr(first, last - first + 1);
  SparsityReader(trimmed, variable, dimensions).Read();
  return trimmed;
}

}  // namespace divoze
