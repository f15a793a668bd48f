#pragma once
// A plain session with the personal server that runs command texts as they are, without
// the administrator: for preparing databases (the demo database) and for tests that play
// another client program of the server.
#include <optional>
#include <string>

#include "Wire.h"

namespace demo {

class ServerScript {
 public:
  ServerScript() = default;
  ~ServerScript();
  ServerScript(const ServerScript&) = delete;
  ServerScript& operator=(const ServerScript&) = delete;

  // Opens a session on the personal server; false (with the reason) when it does not answer.
  bool Open(std::string* error = nullptr);
  // Runs one command text; nothing when the server did not answer.
  std::optional<wire::Reply> Run(const std::string& text, int timeoutMs = 10000);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace demo
