#pragma once
// One client's session: its attached databases, its current directory and context, and
// the state each room keeps for it.
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "Attachments.h"

namespace divoze {

class ServerState;

class Session {
 public:
  explicit Session(ServerState& server);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  ServerState& server() { return server_; }
  Attachments& databases() { return *databases_; }

  // The room-owned state of type T for this session (made on first use).
  template <class T>
  T& Local() {
    auto& slot = local_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  std::filesystem::path currentDir;  // relative paths are taken from here (the home at first)
  std::string context = "LOCAL";     // the context the Director runs a command in
  bool exitRequested = false;        // `exit` ran: the server ends after this reply

 private:
  ServerState& server_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> local_;
  std::unique_ptr<Attachments> databases_;
};

}  // namespace divoze
