#pragma once
// The requests of one client connection: Ping is answered at any time; Open starts the
// session (or is refused with a code); Execute runs a command text; Close ends the
// session without an answer.
#include <chrono>
#include <cstdint>
#include <functional>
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
  std::string peer;      // the client's address; "" on the personal server's socket
};

// Decides whether an Open request may start a session: 0 = yes, any other value is the
// code the client is refused with.
class OpenPolicy {
 public:
  virtual ~OpenPolicy() = default;
  virtual std::int32_t Check(const OpenRequest& request) = 0;
  // How long the request waits before it is checked (logins after failed ones are slowed).
  virtual std::chrono::milliseconds LoginDelay(const OpenRequest&) { return std::chrono::milliseconds(0); }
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
inline constexpr std::int32_t kCodeLoginRequired = 7;  // no authorised user (Open, StartServer)

// A refused request: the code, and a reply of that outcome whose log is "ERROR: message".
wire::Response RefusedResponse(std::int32_t code, const std::string& message);

class ClientSession {
 public:
  // peer: the client's address ("" on a local socket). After failedLoginsBeforeClose
  // refused logins (0 = any number) the connection is ended.
  ClientSession(const Library& library, ServerState& server, OpenPolicy& policy, std::string peer = {},
                int failedLoginsBeforeClose = 0);

  struct Result {
    std::optional<wire::Response> response;  // nothing: no answer is sent
    bool endConnection = false;
    bool endServer = false;  // `exit` ran: stop the server once the answer is out
  };
  Result Handle(wire::Request& request);
  bool HasSession() const { return session_ != nullptr; }
  int FailedLogins() const { return failedLogins_; }

 private:
  // Waits as the policy asks, checks the login, wipes its password and counts a refusal.
  std::int32_t Login(OpenRequest& login, const std::function<std::int32_t(OpenRequest&)>& check, Result& result);

  const Library& library_;
  ServerState& server_;
  OpenPolicy& policy_;
  std::unique_ptr<Session> session_;
  std::string peer_;
  int failedLoginsBeforeClose_;
  int failedLogins_ = 0;
};

}  // namespace divoze
