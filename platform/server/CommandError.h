#pragma once
// How a statement fails. A refusal is a program that ran and said no; a statement that
// cannot run at all has an unknown name, wrong arguments or a syntax error. Inside the
// Director both become the log of a reply whose outcome is 0. Only a request that cannot
// go on at any level (commands nested too deeply) fails through every Director.
#include <stdexcept>
#include <string>

namespace divoze {

enum class Failure { Refused, CannotRun, Abort };

class CommandError : public std::runtime_error {
 public:
  CommandError(Failure kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Failure kind() const { return kind_; }

 private:
  Failure kind_;
};

[[noreturn]] inline void Refuse(const std::string& message) { throw CommandError(Failure::Refused, message); }
[[noreturn]] inline void CannotRun(const std::string& message) { throw CommandError(Failure::CannotRun, message); }
[[noreturn]] inline void Abort(const std::string& message) { throw CommandError(Failure::Abort, message); }

}  // namespace divoze
