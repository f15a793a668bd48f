#pragma once
// Test support: a temporary stand-in root, and a fake server that answers wire requests
// from a handler in a thread of its own, on the personal server's socket or on TCP.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Wire.h"

namespace mdlink_test {

// A fresh directory set as TOLVAR_ROOT for the test's lifetime.
class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  const std::filesystem::path& path() const { return path_; }
  void WriteFile(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// What the fake server does with one request.
struct Action {
  enum class Kind { Answer, Drop, Ignore };
  Kind kind = Kind::Answer;
  wire::Response response;
  static Action Answer(wire::Response r) { return Action{Kind::Answer, std::move(r)}; }
  static Action Reply(wire::Reply r) { return Action{Kind::Answer, wire::Response{0, {}, std::move(r)}}; }
  static Action Drop() { return Action{Kind::Drop, {}}; }      // close the connection unanswered
  static Action Ignore() { return Action{Kind::Ignore, {}}; }  // keep it open, never answer
};

class FakeServer {
 public:
  using Handler = std::function<Action(const wire::Request&)>;
  enum class Where { Personal, Tcp };

  // Open and Close are answered by the handler too; OpenOk() is a handler part for tests
  // that only care about commands.
  explicit FakeServer(Handler handler, Where where = Where::Personal);
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  int port() const { return port_; }
  std::vector<wire::Request> Requests();
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // A handler that opens every session and answers each command with reply(command).
  static Handler Commands(std::function<Action(const std::string&)> reply);

 private:
  void Loop();
  Handler handler_;
  int listen_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<wire::Request> requests_;
  std::thread thread_;
};

}  // namespace mdlink_test
