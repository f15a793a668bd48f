#pragma once
// Registered window messages, and their broadcast to every program of this machine that
// waits for them.
//
// A registered message has the same number in every program that registers its name (names
// compare without regard to case): 0xC000 plus a hash of the upper-cased name, below 0x10000.
//
// Receivers of a message register by binding a Unix datagram socket in
//
//   <root>/run/broadcast/<NAME>/<pid>-<n>.sock      (root: platform::StandInRoot())
//
// A broadcast sends one datagram to every socket there and does not wait for the receivers
// (a receiver whose queue is full misses it; a socket file left by a receiver that has gone
// is removed). The datagram is one line of text:
//
//   <NAME> <message number> <wParam> <lParam> <sender pid>
//
// BroadcastReceiver does the receiving side; any program may do the same by hand.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::win {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// The number of a registered message; 0 for a name that cannot be registered (empty, or
// holding "/", or made only of dots).
unsigned RegisterWindowMessage(std::string_view name);
// The name under which this program registered `message`; "" when it did not.
std::string RegisteredMessageName(unsigned message);

// The directory in which the receivers of `name` register.
std::filesystem::path BroadcastDirectory(std::string_view name);

// Posts the registered message `name` to every receiver; the number of receivers reached,
// -1 when the name cannot be registered.
int BroadcastRegisteredMessage(std::string_view name, WParam wParam, LParam lParam);

struct ReceivedMessage {
  std::string name;
  unsigned message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  long senderPid = 0;
};

// A receiver registered for one message name for as long as it lives.
class BroadcastReceiver {
 public:
  explicit BroadcastReceiver(std::string_view name);
  ~BroadcastReceiver();
  BroadcastReceiver(const BroadcastReceiver&) = delete;
  BroadcastReceiver& operator=(const BroadcastReceiver&) = delete;

  // Whether the receiver could register.
  bool IsRegistered() const { return fd_ >= 0; }
  // The next message, or nullopt when none arrives within `timeout`.
  std::optional<ReceivedMessage> Wait(std::chrono::milliseconds timeout);

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace platform::win
