/*
 * Turns each request of a connection into a Result: an optional response and flags that end the
 * connection or the server. Open and StartServer both go through Login, which delays, checks,
 * wipes and counts. An accepted Open creates the Session that Execute needs, and Close destroys
 * it.
 */
#include "ClientSession.h"

#include <charconv>
#include <functional>

#include "Interpreter.h"
#include "ServerState.h"

namespace divoze {

namespace {

// The volatile pointer keeps the compiler from dropping the zeroing as dead writes, which it could
// do with a plain loop before clear().
void Wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
}

}  // namespace

wire::Response RefusedResponse(std::int32_t code, const std::string& message) {
  wire::Response r;
  r.code = code;
  r.reply.outcome = code;
  r.reply.log = "ERROR: " + message + "\n";
  return r;
}

// The default refuses, so a policy must override this to start servers.
std::int32_t OpenPolicy::Start(const OpenRequest&, std::string&, std::string&) { return kCodeFailed; }

ClientSession::ClientSession(const Library& library, ServerState& server, OpenPolicy& policy, std::string peer,
                             int failedLoginsBeforeClose)
    : library_(library),
      server_(server),
      policy_(policy),
      peer_(std::move(peer)),
      failedLoginsBeforeClose_(failedLoginsBeforeClose) {}

std::int32_t ClientSession::Login(OpenRequest& login, const std::function<std::int32_t(OpenRequest&)>& check,
                                  Result& result) {
  login.peer = peer_;
  std::int32_t code = kCodeFailed;
  const std::chrono::milliseconds wait = policy_.LoginDelay(login);
  // When the sleep is cut short the check is skipped and code stays kCodeFailed, which is not
  // counted as a failed login below.
  if (wait.count() > 0 && !server_.Sleep(wait)) {
    result.endConnection = true;  // the server is stopping
  } else {
    code = check(login);
  }
  Wipe(login.password);
  // Only kCodeLoginRequired counts. With a limit of 3 the third such refusal ends the connection;
  // a limit of 0 stops the condition before the increment, so nothing is counted. A successful
  // login does not reset the count.
  if (code == kCodeLoginRequired && failedLoginsBeforeClose_ > 0 &&
      ++failedLogins_ >= failedLoginsBeforeClose_)
    result.endConnection = true;
  return code;
}

ClientSession::Result ClientSession::Handle(wire::Request& request) {
  Result result;
  switch (request.kind) {
    case wire::RequestKind::Ping:
      result.response = wire::Response{};
      break;
    case wire::RequestKind::Open: {
      OpenRequest open;
      auto& a = request.args;
      // Text that is not a number leaves loginMode at 0.
      if (!a.empty()) std::from_chars(a[0].data(), a[0].data() + a[0].size(), open.loginMode);
      if (a.size() > 1) open.user = a[1];
      if (a.size() > 2) open.domain = a[2];
      // Swapped rather than copied, so the request's own string is left empty and Login wipes the
      // one that holds the password.
      if (a.size() > 3) open.password.swap(a[3]);
      if (a.size() > 4) open.ticket = a[4];
      wire::Response r;
      r.code = Login(open, [&](OpenRequest& o) { return policy_.Check(o); }, result);
      // A refused Open leaves an earlier session in place; an accepted one replaces it.
      if (r.code == 0) session_ = std::make_unique<Session>(server_);
      result.response = r;
      break;
    }
    case wire::RequestKind::Execute: {
      if (!session_) {
        result.response = RefusedResponse(kCodeNoSession, "no session is open");
        break;
      }
      if (request.args.size() != 1) {
        result.response = RefusedResponse(kCodeFailed, "an execute request carries one command text");
        break;
      }
      wire::Response r;
      r.reply = Execute(library_, server_, *session_, request.args[0]);
      result.response = std::move(r);
      result.endServer = session_->exitRequested;
      break;
    }
    case wire::RequestKind::Close:
      session_.reset();
      result.endConnection = true;
      break;
    case wire::RequestKind::StartServer: {
      // Args: server string, user, password.
      OpenRequest start;
      auto& a = request.args;
      if (a.size() > 1) start.user = a[1];
      if (a.size() > 2) start.password.swap(a[2]);
      std::string id, ticket;
      // The policy fills id and ticket through the lambda's references; they are sent only when
      // the code is 0.
      std::int32_t code = Login(start, [&](OpenRequest& o) { return policy_.Start(o, id, ticket); }, result);
      if (code != 0) {
        result.response = RefusedResponse(code, "the server was not started");
      } else {
        wire::Response r;
        r.args = {id, ticket};
        result.response = std::move(r);
      }
      break;
    }
  }
  return result;
}

}  // namespace divoze
