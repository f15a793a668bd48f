#pragma once
// How a statement fails. A refusal is a program that ran and said no (inside the Director
// it becomes the log of a reply whose outcome is 0); a statement that cannot run at all
// (unknown name, wrong arguments, a syntax error) always answers a non-zero outcome.
#include <stdexcept>
#include <string>

namespace divoze {

enum class Failure { Refused, CannotRun };

class CommandError : public std::runtime_error {
 public:
  CommandError(Failure kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Failure kind() const { return kind_; }

 private:
  Failure kind_;
};

[[noreturn]] inline void Refuse(const std::string& message) { throw CommandError(Failure::Refused, message); }
[[noreturn]] inline void CannotRun(const std::string& message) { throw CommandError(Failure::CannotRun, message); }

}  // namespace divoze
