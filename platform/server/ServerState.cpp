/*
 * Keeps the stop flag that sessions read, set and sleep on.
 */
#include "ServerState.h"

namespace divoze {

ServerState::ServerState(ServerConfig config) : config_(std::move(config)) {}

void ServerState::RequestStop() {
  // The hook is copied under the lock but run after it, because a hook that calls Stopping would
  // otherwise deadlock on mutex_.
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    hook = stopHook_;
  }
  stopped_.notify_all();
  if (hook) hook();
}

bool ServerState::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void ServerState::SetStopHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  stopHook_ = std::move(hook);
}

bool ServerState::Sleep(std::chrono::milliseconds ms) {
  std::unique_lock lock(mutex_);
  // The predicate keeps a spurious wakeup from ending the sleep early.
  return !stopped_.wait_for(lock, ms, [this] { return stopping_; });
}

}  // namespace divoze
