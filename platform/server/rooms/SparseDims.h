#pragma once
// The sparse-dimensions text of a variable, as the definition window writes it: the
// variable's dimensions in order, separated by commas, a composite written
// "sparse <A, B>" (one dimension alone: "sparse <A>"), for example
//   time, sparse <product, region>, sparse <area>
// Checked against the variable's dimensions: each name one of them (any case) and named
// once, each composite made of neighbouring dimensions in their order. A text that is not
// of that form is refused with what is wrong.
#include <string>
#include <vector>

namespace divoze {

// Refuses a text that is not of the form; returns it trimmed.
std::string CheckedSparsity(const std::string& text, const std::string& variable,
                            const std::vector<std::string>& dimensions);

}  // namespace divoze
