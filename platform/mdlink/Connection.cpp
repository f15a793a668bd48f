/*
 * Connects to a server, sends requests as frames and reads the replies. Exchange and Post both
 * send through Write, and a failed send or read leads to Drop, after which further writes fail at
 * once. Nothing here takes a lock, so callers must keep exchanges on one connection from
 * overlapping.
 */
#include "Connection.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <utility>

namespace mdlink {

namespace {

constexpr int kHandshakeLimitMs = 30000;

// The whole text must be a positive int: "1500" gives 1500, while "1500ms", "0", an overflowing
// number or an unset variable gives -1.
int ConfiguredWaitMs() {
  const char* v = std::getenv("TOLVAR_MDLINK_TIMEOUT_MS");
  if (!v || !*v) return -1;
  int ms = 0;
  const char* end = v + std::strlen(v);
  auto [p, ec] = std::from_chars(v, end, ms);
  if (ec != std::errc() || p != end || ms <= 0) return -1;
  return ms;
}

}  // namespace

int HandshakeWaitMs() {
  int configured = ConfiguredWaitMs();
  return configured > 0 ? std::min(configured, kHandshakeLimitMs) : kHandshakeLimitMs;
}

void Wipe(std::string& s) {
  ::explicit_bzero(s.data(), s.size());
  // Cleared last, because the overwrite covers only size() bytes.
  s.clear();
}

std::unique_ptr<Connection> Connection::Connect(const Endpoint& endpoint, std::string* error) {
  int fd = endpoint.kind == Endpoint::Kind::Unix ? wire::ConnectUnix(endpoint.path, error)
                                                 : wire::ConnectTcp(endpoint.host, endpoint.port, error);
  if (fd < 0) return nullptr;
  // A configured limit also bounds a write to a server that stopped reading.
  const int ms = ConfiguredWaitMs();
  if (ms > 0) {
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 us.
    tv.tv_sec = ms / 1000;
    tv.tv_usec = (ms % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  }
  return std::unique_ptr<Connection>(new Connection(fd, ms));
}

Connection::~Connection() { Drop(); }

void Connection::Drop() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the connection broken and keeps a later Drop, such as the destructor's, from closing a
  // reused descriptor number.
  fd_ = -1;
}

bool Connection::Write(const wire::Request& request, std::string* error) {
  if (fd_ < 0) {
    if (error) *error = "the connection is closed";
    return false;
  }
  std::string payload = wire::EncodeRequest(request);
  bool ok = wire::WriteFrame(fd_, payload, error);
  Wipe(payload);  // the request may hold a password
  return ok;
}

std::shared_ptr<const wire::ResponseView> Connection::Exchange(const wire::Request& request, int waitMs,
                                                               std::string* error) {
  if (!Write(request, error)) {
    Drop();
    return nullptr;
  }
  std::string payload;
  if (!wire::ReadFrame(fd_, payload, waitMs, error, wire::kMaxFrame, wire::FrameClaim::Announced)) {
    // A late answer would be read as the next command's: the stream is no longer usable.
    Drop();
    return nullptr;
  }
  // The frame was read whole, so a reply that fails to parse leaves the connection open.
  return wire::ResponseView::Parse(std::move(payload), error);
}

void Connection::Post(const wire::Request& request) {
  if (!Write(request, nullptr)) Drop();
}

}  // namespace mdlink
