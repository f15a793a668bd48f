/*
 * Sends short text datagrams between programs through socket files kept in one directory per
 * message name. A BroadcastReceiver binds its own socket file there, and
 * BroadcastRegisteredMessage walks the directory and sends to each socket it can address. Both
 * sides find each other only through the upper-cased name. The table of registered names belongs
 * to this process and is guarded by one mutex.
 */
#include "Broadcast.h"

#include "AsciiCase.h"
#include "StandInRoot.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::win {

namespace {

// The name becomes a directory name, so a slash, or a name such as "..", would lead out of the
// broadcast directory.
bool ValidName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos &&
         name.find_first_not_of('.') != std::string_view::npos;
}

unsigned NumberOf(const std::string& upper) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : upper) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // The remainder lies between 0 and 0x3FFF, so the number runs from 0xC000 to 0xFFFF.
  return 0xC000u + (h % 0x4000u);
}

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::map<unsigned, std::string>& Registered() {
  static std::map<unsigned, std::string> names;
  return names;
}

// The address of a socket file. A path too long for sun_path is reached through its
// directory's descriptor (/proc/self/fd/N/name).
class SocketAddress {
 public:
  explicit SocketAddress(const fs::path& file) {
    std::memset(&addr_, 0, sizeof addr_);
    addr_.sun_family = AF_UNIX;
    std::string p = file.string();
    // Equal length counts as too long, which leaves room for the terminating zero that the memset
    // provides.
    if (p.size() >= sizeof addr_.sun_path) {
      dirFd_ = ::open(file.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (dirFd_ < 0) return;
      // The descriptor must stay open while the address is in use, so the destructor closes it and
      // copying is forbidden.
      p = "/proc/self/fd/" + std::to_string(dirFd_) + "/" + file.filename().string();
      if (p.size() >= sizeof addr_.sun_path) return;
    }
    std::memcpy(addr_.sun_path, p.data(), p.size());
    ok_ = true;
  }
  ~SocketAddress() {
    if (dirFd_ >= 0) ::close(dirFd_);
  }
  SocketAddress(const SocketAddress&) = delete;
  SocketAddress& operator=(const SocketAddress&) = delete;

  bool Ok() const { return ok_; }
  const sockaddr* Addr() const { return reinterpret_cast<const sockaddr*>(&addr_); }
  socklen_t Length() const { return sizeof addr_; }

 private:
  sockaddr_un addr_{};
  int dirFd_ = -1;
  bool ok_ = false;
};

}  // namespace

unsigned RegisterWindowMessage(std::string_view name) {
  if (!ValidName(name)) return 0;
  std::string upper = ToUpperAscii(name);
  unsigned number = NumberOf(upper);
  std::lock_guard<std::mutex> lock(RegistryMutex());
  // Registering a name again changes nothing, since emplace keeps the entry that is there.
  Registered().emplace(number, upper);
  return number;
}

std::string RegisteredMessageName(unsigned message) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registered().find(message);
  return it == Registered().end() ? std::string() : it->second;
}

fs::path BroadcastDirectory(std::string_view name) {
  return platform::StandInRoot() / "run" / "broadcast" / ToUpperAscii(name);
}

int BroadcastRegisteredMessage(std::string_view name, WParam wParam, LParam lParam) {
  unsigned number = RegisterWindowMessage(name);
  if (number == 0) return -1;
  const std::string upper = ToUpperAscii(name);
  const std::string text = upper + " " + std::to_string(number) + " " + std::to_string(wParam) + " " +
                           std::to_string(lParam) + " " + std::to_string(::getpid()) + "\n";
  // Non-blocking, so a full receiver queue fails at once and the loop goes on to the next
  // receiver.
  int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return 0;
  int reached = 0;
  std::error_code ec;
  // When no receiver ever made the directory, ec is set and the loop does not run, so the result
  // is 0.
  for (fs::directory_iterator it(BroadcastDirectory(name), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path file = it->path();
    if (file.extension() != ".sock") continue;
    SocketAddress addr(file);
    if (!addr.Ok()) continue;
    if (::sendto(fd, text.data(), text.size(), MSG_NOSIGNAL, addr.Addr(), addr.Length()) >= 0) {
      ++reached;
    } else if (errno == ECONNREFUSED) {
      std::error_code rm;
      fs::remove(file, rm);  // its receiver has gone
    }
  }
  ::close(fd);
  return reached;
}

BroadcastReceiver::BroadcastReceiver(std::string_view name) {
  if (!ValidName(name)) return;
  static std::atomic<unsigned> counter{0};
  const fs::path dir = BroadcastDirectory(name);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return;
  path_ = dir / (std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".sock");
  // An earlier process with the same id may have left this file, and bind fails on an existing
  // path.
  fs::remove(path_, ec);
  SocketAddress addr(path_);
  if (!addr.Ok()) return;
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  if (::bind(fd_, addr.Addr(), addr.Length()) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

BroadcastReceiver::~BroadcastReceiver() {
  if (fd_ < 0) return;
  ::close(fd_);
  std::error_code ec;
  fs::remove(path_, ec);
}

std::optional<ReceivedMessage> BroadcastReceiver::Wait(std::chrono::milliseconds timeout) {
  if (fd_ < 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The remaining time is worked out anew each round, so interruptions and stray datagrams do
    // not extend the wait. It is held at 0 or more because poll takes a negative timeout as
    // endless.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return std::nullopt;
    char buf[512];
    ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return std::nullopt;
    }
    std::istringstream in(std::string(buf, static_cast<std::size_t>(n)));
    ReceivedMessage m;
    if (in >> m.name >> m.message >> m.wParam >> m.lParam >> m.senderPid) return m;
    // Anything else on the socket is not a broadcast: wait on.
  }
}

}  // namespace platform::win
