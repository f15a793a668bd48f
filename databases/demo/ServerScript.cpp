/*
 * Talks to the personal server over a Unix socket, one framed request and one framed response at a
 * time. Open has to succeed before Run can send anything, and the descriptor fd_, which is -1
 * while no session is open, ties the methods together.
 */
#include "ServerScript.h"

#include <unistd.h>

#include "StandInRoot.h"

namespace demo {

ServerScript::~ServerScript() { Close(); }

bool ServerScript::Open(std::string* error) {
  // Ends an earlier session first, so its descriptor isn't lost when fd_ is overwritten.
  Close();
  fd_ = wire::ConnectUnix(platform::PersonalServerSocket().string(), error);
  if (fd_ < 0) return false;
  wire::Request open{wire::RequestKind::Open, {"0", "", "", ""}};
  std::string payload;
  if (!wire::WriteFrame(fd_, wire::EncodeRequest(open), error) || !wire::ReadFrame(fd_, payload, 10000, error)) {
    Close();
    return false;
  }
  const std::optional<wire::Response> response = wire::DecodeResponse(payload, error);
  if (!response || response->code != 0) {
    // Written only when a response was decoded but carries a nonzero code.
    if (error && response) *error = "the server refused the session (code " + std::to_string(response->code) + ")";
    Close();
    return false;
  }
  return true;
}

std::optional<wire::Reply> ServerScript::Run(const std::string& text, int timeoutMs) {
  if (fd_ < 0) return std::nullopt;
  std::string payload;
  if (!wire::WriteFrame(fd_, wire::EncodeRequest(wire::Request{wire::RequestKind::Execute, {text}})) ||
      !wire::ReadFrame(fd_, payload, timeoutMs)) {
    return std::nullopt;
  }
  const std::optional<wire::Response> response = wire::DecodeResponse(payload);
  if (!response) return std::nullopt;
  // A command the server rejected still comes back as a reply; the caller tells by its outcome and
  // log, as MakeDemoDatabase does.
  return response->reply;
}

void ServerScript::Close() {
  if (fd_ < 0) return;
  // The result is ignored, as the descriptor is closed either way; setting it to -1 makes a second
  // Close, or the destructor's, do nothing.
  wire::WriteFrame(fd_, wire::EncodeRequest(wire::Request{wire::RequestKind::Close, {}}));
  ::close(fd_);
  fd_ = -1;
}

}  // namespace demo
