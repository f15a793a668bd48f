#pragma once
// Slows password guessing: after a failed login, the next attempt from the same peer (the
// client's address) for the same user waits, twice as long after each further failure, up
// to a cap. A good login clears the record; one left alone long enough is forgotten.
#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace divoze {

struct LoginDelays {
  std::chrono::milliseconds first{250};  // 0 = logins are never slowed
  std::chrono::milliseconds max{4000};
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  explicit LoginThrottle(LoginDelays delays = {}) : delays_(delays) {}

  // How long an attempt of user from peer must wait before it is checked.
  std::chrono::milliseconds DelayFor(const std::string& peer, const std::string& user, Clock::time_point now);
  // The attempt failed (the number of failures in a row is returned) or succeeded.
  int Failed(const std::string& peer, const std::string& user, Clock::time_point now);
  void Succeeded(const std::string& peer, const std::string& user);

 private:
  struct Record {
    int failures = 0;
    Clock::time_point notBefore;
    Clock::time_point last;
  };
  static std::string Key(const std::string& peer, const std::string& user) { return peer + '\n' + user; }
  void Forget(Clock::time_point now);

  LoginDelays delays_;
  std::mutex mutex_;
  std::map<std::string, Record> records_;
  Clock::time_point lastSweep_{};
};

}  // namespace divoze
