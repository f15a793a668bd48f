/*
 * Opens Unix and TCP stream sockets and moves length-prefixed frames over them. ReadFrame takes
 * the 4-byte length through ReadExact and the payload through ReadSome, which waits in
 * WaitReadable when there is a time limit. One count of remaining milliseconds passes by reference
 * through these calls, so time spent on the length is taken from the payload's share. Failures
 * come back as false or -1, with a text if the caller gave a place for it. The framing functions
 * leave the descriptor open on failure; closing it is up to the caller.
 */
#include "Wire.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <strings.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace wire {

namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what;
}

// Reads errno, so it must run before another call can change it; that is why ConnectUnix builds
// its message ahead of close.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool FillUnixAddress(const std::string& path, sockaddr_un& addr, std::string* error) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, because the copy below includes the terminating
  // zero.
  if (path.empty() || path.size() >= sizeof addr.sun_path) {
    SetError(error, "socket path empty or too long: " + path);
    return false;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits until fd is readable; remaining is updated. Returns false on time-out or error.
bool WaitReadable(int fd, int& remainingMs, std::string* error) {
  using Clock = std::chrono::steady_clock;
  // Repeats only when a signal interrupts poll, with the time already spent deducted: 500 ms
  // interrupted after 120 leaves 380. A negative limit is left as it is and waits without end;
  // zero still accepts data that is already there.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    auto start = Clock::now();
    int rc = ::poll(&p, 1, remainingMs);
    if (remainingMs >= 0) {
      auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
      remainingMs = std::max(0, remainingMs - static_cast<int>(spent));
    }
    if (rc > 0) return true;
    if (rc == 0) {
      SetError(error, "timed out waiting for the peer");
      return false;
    }
    if (errno != EINTR) {
      SetError(error, Errno("poll"));
      return false;
    }
  }
}

// Reads at least one byte and at most n into buf (got: how many); false at the end of the
// stream, on time-out or on error.
bool ReadSome(int fd, char* buf, std::size_t n, std::size_t& got, int& remainingMs, std::string* error) {
  // n must be above zero: recv returns 0 for an empty request, which would be taken for the peer's
  // end. The callers loop only while bytes are missing, so they keep to this.
  got = 0;
  for (;;) {
    // Without a limit the blocking read does the waiting (and sees the peer's end); a poll
    // is needed only to bound the wait.
    if (remainingMs >= 0 && !WaitReadable(fd, remainingMs, error)) return false;
    ssize_t rc = ::recv(fd, buf, n, 0);
    if (rc == 0) {
      SetError(error, "connection closed by the peer");
      return false;
    }
    if (rc < 0) {
      // Neither case is a failure of the connection, so the loop starts over; with a limit set, it
      // waits again on what remains of the time.
      if (errno == EINTR || errno == EAGAIN) continue;
      SetError(error, Errno("recv"));
      return false;
    }
    got = static_cast<std::size_t>(rc);
    return true;
  }
}

bool ReadExact(int fd, char* buf, std::size_t n, int& remainingMs, std::string* error) {
  std::size_t done = 0;
  // A stream may deliver fewer bytes than asked for, so pieces are collected until n are there.
  while (done < n) {
    std::size_t got = 0;
    if (!ReadSome(fd, buf + done, n - done, got, remainingMs, error)) return false;
    done += got;
  }
  return true;
}

}  // namespace

bool WriteFrame(int fd, std::string_view payload, std::string* error) {
  // Checked before the size is narrowed to 32 bits, so the length sent always matches the payload.
  if (payload.size() > kMaxFrame) {
    SetError(error, "frame too large");
    return false;
  }
  // The length and the payload go out together, without a copy of the payload (which may
  // hold a password, and may be a large reply).
  std::uint32_t n = static_cast<std::uint32_t>(payload.size());
  char head[4];
  for (int i = 0; i < 4; ++i) head[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  const std::size_t total = payload.size() + 4;
  std::size_t sent = 0;
  // sent counts the length and the payload together, since the kernel may accept only part. For a
  // 10-byte payload total is 14; if 6 bytes go out first, the next turn skips the length and sends
  // 8 bytes from payload offset 2. An empty payload sends just the length.
  while (sent < total) {
    iovec parts[2];
    int count = 0;
    if (sent < 4) parts[count++] = iovec{head + sent, 4 - sent};
    const std::size_t from = sent < 4 ? 0 : sent - 4;
    if (from < payload.size()) parts[count++] = iovec{const_cast<char*>(payload.data()) + from, payload.size() - from};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    // With MSG_NOSIGNAL a closed peer shows up as an error here instead of a SIGPIPE, which by
    // default ends the process.
    ssize_t rc = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (rc < 0) {
      if (errno == EINTR) continue;
      SetError(error, Errno("send"));
      return false;
    }
    sent += static_cast<std::size_t>(rc);
  }
  return true;
}

bool ReadFrame(int fd, std::string& payload, int timeoutMs, std::string* error, std::uint32_t limit,
               FrameClaim claim) {
  int remaining = timeoutMs;
  unsigned char head[4];
  if (!ReadExact(fd, reinterpret_cast<char*>(head), 4, remaining, error)) return false;
  std::uint32_t n = static_cast<std::uint32_t>(head[0]) | (static_cast<std::uint32_t>(head[1]) << 8) |
                    (static_cast<std::uint32_t>(head[2]) << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
  // A caller's limit can lower the cap but not raise it above kMaxFrame. On refusal the length has
  // been consumed and the payload has not, so a further ReadFrame on this stream would take
  // payload bytes for a length.
  if (n > std::min(limit, kMaxFrame)) {
    SetError(error, "frame length over the limit");
    return false;
  }
  if (claim == FrameClaim::Announced) {
    // When the old buffer is too small it is wiped and dropped first; otherwise resize would copy
    // its contents and release the old storage unwiped.
    if (n > payload.capacity()) {
      ::explicit_bzero(payload.data(), payload.size());
      std::string().swap(payload);
    }
    payload.resize(n);
    std::size_t filled = 0;
    while (filled < n) {
      std::size_t got = 0;
      if (!ReadSome(fd, payload.data() + filled, n - filled, got, remaining, error)) {
        // Cuts off the part that was claimed but not filled, so after a failure the string holds
        // just the bytes that arrived.
        payload.resize(filled);
        return false;
      }
      filled += got;
    }
    return true;
  }
  // The buffer grows with the bytes that arrive (doubling, from 64 KiB), so a length alone
  // claims no memory. A buffer left behind is wiped first: the frame may hold a password.
  constexpr std::size_t kFirstChunk = 64 * 1024;
  std::size_t filled = 0;
  payload.clear();
  while (filled < n) {
    if (filled == payload.size()) {
      // A frame of 200,000 bytes gets buffers of 65,536, then 131,072, then 200,000, since the
      // next doubling is capped at n.
      const std::size_t size = std::min<std::size_t>(n, std::max(kFirstChunk, 2 * filled));
      // Growth is done by hand because resize would release the old storage before it could be
      // wiped. A buffer with enough capacity from an earlier frame is used again without a copy.
      if (size > payload.capacity()) {
        std::string bigger;
        bigger.reserve(size);
        bigger.assign(payload, 0, filled);
        ::explicit_bzero(payload.data(), payload.size());
        payload.swap(bigger);
      }
      payload.resize(size);
    }
    std::size_t got = 0;
    if (!ReadSome(fd, payload.data() + filled, payload.size() - filled, got, remaining, error)) {
      payload.resize(filled);
      return false;
    }
    filled += got;
  }
  payload.resize(filled);
  return true;
}

int ConnectUnix(const std::string& path, std::string* error) {
  sockaddr_un addr;
  if (!FillUnixAddress(path, addr, error)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, Errno("socket"));
    return -1;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    SetError(error, Errno("connect"));
    ::close(fd);
    return -1;
  }
  return fd;
}

int ConnectTcp(const std::string& host, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  std::string service = std::to_string(port);
  // getaddrinfo reports failure through its return value, hence gai_strerror rather than Errno.
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &res); rc != 0) {
    SetError(error, std::string("cannot resolve ") + host + ": " + gai_strerror(rc));
    return -1;
  }
  int fd = -1;
  // Tries the resolved addresses, IPv4 or IPv6, in order until one connects. fd goes back to -1
  // after a failed attempt, so its value after the loop tells whether one succeeded.
  for (addrinfo* ai = res; ai; ai = ai->ai_next) {
    fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) break;
    ::close(fd);
    fd = -1;
  }
  ::freeaddrinfo(res);
  if (fd < 0) {
    SetError(error, Errno("connect"));
    return -1;
  }
  // TCP_NODELAY lets a small frame leave at once instead of waiting for earlier data to be
  // acknowledged.
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

int ListenUnix(const std::string& path, std::string* error) {
  sockaddr_un addr;
  if (!FillUnixAddress(path, addr, error)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, Errno("socket"));
    return -1;
  }
  ::unlink(path.c_str());
  // bind fails if the path already exists, so the unlink has to come before it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    SetError(error, Errno("bind/listen"));
    ::close(fd);
    return -1;
  }
  return fd;
}

int ListenTcp(const std::string& host, int port, std::string* error) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // inet_pton takes a numeric IPv4 address only; unlike in ConnectTcp, host names are not
  // resolved.
  if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
    SetError(error, "not an IPv4 address: " + host);
    return -1;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetError(error, Errno("socket"));
    return -1;
  }
  // Must be set before bind: it lets a restarted server take its port again while old connections
  // linger in TIME_WAIT.
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    SetError(error, Errno("bind/listen"));
    ::close(fd);
    return -1;
  }
  return fd;
}

// After ListenTcp with port 0 this gives the port the system picked, converted from network byte
// order, or -1 if the socket cannot be queried.
int BoundPort(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return -1;
  return ntohs(addr.sin_port);
}

}  // namespace wire
