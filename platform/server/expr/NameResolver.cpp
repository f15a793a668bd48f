/*
 * Finds the object kind for a type word by scanning a small fixed table without regard to case,
 * and gives nothing for a word that is not in it.
 */
#include "NameResolver.h"

#include "Lexer.h"

namespace divoze::expr {

std::optional<ObjectKind> ObjectKindNamed(std::string_view type) {
  static constexpr std::pair<const char*, ObjectKind> kKinds[] = {
      {"DIMENSION", ObjectKind::Dimension}, {"VARIABLE", ObjectKind::Variable}, {"FORMULA", ObjectKind::Formula},
      {"RELATION", ObjectKind::Relation},   {"VALUESET", ObjectKind::Valueset}, {"PROGRAM", ObjectKind::Program},
      {"MODEL", ObjectKind::Model}};
  for (const auto& [word, kind] : kKinds)
    if (SameName(type, word)) return kind;
  return std::nullopt;
}

}  // namespace divoze::expr
