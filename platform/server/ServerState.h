#pragma once
// What all sessions of one running server share: its configuration, state the rooms keep
// across sessions, the files open for writing, and the request to stop.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "WriteClaims.h"

namespace divoze {

struct ServerConfig {
  std::string system = "UNIX";           // the value of `system`, upper-case
  std::filesystem::path home;            // the server's home directory
  std::filesystem::path programDir;      // where the server's program lies
  bool personal = true;                  // the personal server (else a network server)
};

class ServerState {
 public:
  explicit ServerState(ServerConfig config);

  const ServerConfig& config() const { return config_; }
  // Anything but UNIX is a system with drive letters and backslashes.
  bool DriveSystem() const { return config_.system != "UNIX"; }

  // Runs f on the shared state of type T (made on first use) under the server's lock. f
  // must not call back into ServerState.
  template <class T, class F>
  auto WithShared(F&& f) {
    std::lock_guard lock(sharedMutex_);
    auto& slot = shared_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return f(*static_cast<T*>(slot.get()));
  }

  // Asks every session to end and the server to stop; the hook wakes the listener.
  void RequestStop();
  bool Stopping() const;
  void SetStopHook(std::function<void()> hook);
  // Waits for the time given; false when the server began to stop first.
  bool Sleep(std::chrono::milliseconds ms);

  // One session at a time may hold a database file for writing.
  WriteClaims& claims() { return claims_; }

 private:
  ServerConfig config_;
  std::mutex sharedMutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;

  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::function<void()> stopHook_;
  WriteClaims claims_;
};

}  // namespace divoze
