#pragma once
// One connection to a server: a connected socket over which requests go out as frames and
// responses come back, one at a time.
#include <memory>
#include <string>

#include "ResponseView.h"
#include "ServerAddress.h"
#include "Wire.h"

namespace mdlink {

// The open and start requests are answered at once by a live server: they wait at most
// 30 seconds (less when TOLVAR_MDLINK_TIMEOUT_MS says so).
int HandshakeWaitMs();

class Connection {
 public:
  static std::unique_ptr<Connection> Connect(const Endpoint& endpoint, std::string* error = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends the request and reads its response, kept as it arrived. Nothing when the
  // connection failed (the peer went away, the wait ran out, or the answer was not a
  // response): after a failed write or read the connection is unusable (Broken() is then
  // true).
  std::shared_ptr<const wire::ResponseView> Exchange(const wire::Request& request, int waitMs,
                                                     std::string* error = nullptr);
  // Sends the request without waiting for an answer (best effort).
  void Post(const wire::Request& request);
  bool Broken() const { return fd_ < 0; }
  // How long a response may take, in milliseconds (-1 = no limit: wait until the server
  // answers or its end of the socket closes, which happens when the server process dies).
  // TOLVAR_MDLINK_TIMEOUT_MS, when set to a positive number, limits every wait; otherwise a
  // command may run as long as the server works on it. It is read when the connection is
  // made.
  int CommandWaitMs() const { return commandWaitMs_; }

 private:
  Connection(int fd, int commandWaitMs) : fd_(fd), commandWaitMs_(commandWaitMs) {}
  bool Write(const wire::Request& request, std::string* error);
  void Drop();
  int fd_ = -1;
  int commandWaitMs_ = -1;
};

// Overwrites a text that held a secret before it is released.
void Wipe(std::string& s);

}  // namespace mdlink
