#pragma once
// The requests of one client connection: Ping is answered at any time; Open starts the
// session (or is refused with a code); Execute runs a command text; Close ends the
// session without an answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Library.h"
#include "Session.h"
#include "Wire.h"

namespace divoze {

class ServerState;

struct OpenRequest {
  int loginMode = 0;
  std::string user;
  std::string domain;
  std::string password;  // wiped once checked
  std::string ticket;    // a start ticket (see Start), when the client holds one
};

// Decides whether an Open request may start a session: 0 = yes, any other value is the
// code the client is refused with.
class OpenPolicy {
 public:
  virtual ~OpenPolicy() = default;
  virtual std::int32_t Check(const OpenRequest& request) = 0;
  // Decides a StartServer request (user and password of the request): 0 = started, with
  // the id under which the started server is opened and a ticket that lets one Open of
  // that id in; any other value is the code the client is refused with.
  virtual std::int32_t Start(const OpenRequest& request, std::string& serverId, std::string& ticket);
};

class AcceptEveryOpen : public OpenPolicy {
 public:
  std::int32_t Check(const OpenRequest&) override { return 0; }
};

// Response codes of refused requests.
inline constexpr std::int32_t kCodeFailed = 1;   // the request could not be served
inline constexpr std::int32_t kCodeNoSession = 3;  // Execute before a successful Open

// A refused request: the code, and a reply of that outcome whose log is "ERROR: message".
wire::Response RefusedResponse(std::int32_t code, const std::string& message);

class ClientSession {
 public:
  ClientSession(const Library& library, ServerState& server, OpenPolicy& policy);

  struct Result {
    std::optional<wire::Response> response;  // nothing: no answer is sent
    bool endConnection = false;
    bool endServer = false;  // `exit` ran: stop the server once the answer is out
  };
  Result Handle(wire::Request& request);
  bool HasSession() const { return session_ != nullptr; }

 private:
  const Library& library_;
  ServerState& server_;
  OpenPolicy& policy_;
  std::unique_ptr<Session> session_;
};

}  // namespace divoze
