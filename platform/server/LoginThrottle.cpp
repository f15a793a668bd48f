/*
 * Records failed logins by peer and user and works out how long the next attempt must wait. Failed
 * sets the record's deadline, DelayFor reads what is left of it and Succeeded erases the record,
 * each under the mutex. Nothing sleeps here: the wait is left to the caller.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace divoze {

namespace {
// A record with no failure for this long is forgotten; past this many records, those no
// longer delaying anything are dropped.
constexpr auto kForgetAfter = std::chrono::minutes(15);
constexpr std::size_t kMaxRecords = 10000;
constexpr auto kSweepEvery = std::chrono::minutes(1);
}  // namespace

std::chrono::milliseconds LoginThrottle::DelayFor(const std::string& peer, const std::string& user,
                                                  Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto it = records_.find(Key(peer, user));
  if (it == records_.end() || it->second.notBefore <= now) return std::chrono::milliseconds(0);
  return std::chrono::ceil<std::chrono::milliseconds>(it->second.notBefore - now);
}

int LoginThrottle::Failed(const std::string& peer, const std::string& user, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Sweeps before the record is looked up, since a sweep may erase it and would leave r dangling.
  Forget(now);
  Record& r = records_[Key(peer, user)];
  r.failures = std::min(r.failures + 1, 1 << 20);
  r.last = now;
  if (delays_.first.count() > 0) {
    auto delay = delays_.first;
    // With the default delays the waits are 250, 500, 1000, 2000 and 4000 ms, then stay at 4000.
    // Stopping at the cap also keeps the doubling from overflowing.
    for (int i = 1; i < r.failures && delay < delays_.max; ++i) delay *= 2;
    r.notBefore = now + std::min(delay, delays_.max);
  }
  return r.failures;
}

void LoginThrottle::Succeeded(const std::string& peer, const std::string& user) {
  std::lock_guard lock(mutex_);
  records_.erase(Key(peer, user));
}

// The caller must hold mutex_.
void LoginThrottle::Forget(Clock::time_point now) {
  const bool crowded = records_.size() >= kMaxRecords;
  if (!crowded && now - lastSweep_ < kSweepEvery) return;
  lastSweep_ = now;
  for (auto it = records_.begin(); it != records_.end();) {
    const bool stale = now - it->second.last > kForgetAfter || (crowded && it->second.notBefore <= now);
    it = stale ? records_.erase(it) : std::next(it);
  }
}

}  // namespace divoze
