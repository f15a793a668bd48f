#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Pds.h"
#include "StandInRoot.h"
#include "Wire.h"

namespace fs = std::filesystem;

namespace {

class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (had_) ::setenv(name_, old_.c_str(), 1);
    else ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class PdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pds_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    root_ = std::make_unique<EnvVar>("TOLVAR_ROOT", (dir_ / "root").string());
    fs::create_directories(dir_ / "root");
  }
  void TearDown() override {
    root_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string Dir(int (*fn)(char*, int), int len = 128) {
    std::string buf(static_cast<std::size_t>(len), ' ');
    int n = fn(buf.data(), len);
    return n > 0 ? buf.substr(0, static_cast<std::size_t>(n)) : std::string();
  }
  static std::string ProductDir(const char* code, int len = 128) {
    std::string buf(static_cast<std::size_t>(len), ' ');
    int n = pds::QP_GetQuorvex16ProductDir(code, buf.data(), len);
    return n > 0 ? buf.substr(0, static_cast<std::size_t>(n)) : std::string();
  }

  fs::path dir_;
  std::unique_ptr<EnvVar> root_;
};

TEST_F(PdsTest, DirectoriesComeFromTheRootAndReportNothingWhenAbsent) {
  // A product directory counts only when it exists.
  EXPECT_EQ(ProductDir("kvr317"), "");
  fs::create_directories(platform::ProductDir("kvr317"));
  EXPECT_EQ(ProductDir("kvr317"), platform::ProductDir("kvr317").string());
  // Codes that would reach outside the product directories, and buffers too small.
  fs::create_directories(dir_ / "root" / "outside");
  EXPECT_EQ(ProductDir("../outside"), "");
  EXPECT_EQ(ProductDir(""), "");
  EXPECT_EQ(ProductDir(nullptr), "");
  EXPECT_EQ(ProductDir("kvr317", 4), "");
  EXPECT_EQ(pds::QP_GetQuorvex16ProductDir("kvr317", nullptr, 128), 0);

  // The client interface and the personal server are found in TOLVAR_BIN; the personal
  // server only when its program is there.
  fs::path bin = dir_ / "bin dir";
  fs::create_directories(bin);
  EnvVar binVar("TOLVAR_BIN", bin.string());
  EXPECT_EQ(Dir(pds::QP_GetMdlinkPath), bin.string());
  EXPECT_EQ(Dir(pds::QP_GetPersonalTolvarPath), "");
  std::ofstream(bin / "divoze") << "#";
  EXPECT_EQ(Dir(pds::QP_GetPersonalTolvarPath), bin.string());
  EXPECT_EQ(Dir(pds::QP_GetPersonalTolvarPath, 5), "");
}

TEST_F(PdsTest, SpawnPassesArgumentsAsTheyAreWithoutAShell) {
  fs::path work = dir_ / "work";
  fs::create_directories(work);
  // Blanks, quotes and shell characters are part of the one argument.
  std::string name = (work / "a b;touch c'd $(x)").string();
  ASSERT_EQ(pds::SpawnLTVProcess("/usr/bin/touch", {name}), 0);
  EXPECT_TRUE(pds::WaitForLTVShutdown(5000));
  EXPECT_TRUE(fs::exists(name));
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(work)) ++files;
  EXPECT_EQ(files, 1);

  EXPECT_EQ(pds::SpawnLTVProcess((dir_ / "no such program").string(), {}), ENOENT);
  EXPECT_NE(pds::SpawnLTVProcess(work.string(), {}), 0);  // a directory is no program
  EXPECT_NE(pds::SpawnLTVProcess("", {}), 0);
}

TEST_F(PdsTest, WaitEndsWhenTheKnownServerEndsAndGivesUpAtItsLimit) {
  // Nothing known: nothing to wait for.
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);
  EXPECT_TRUE(pds::WaitForLTVShutdown(100));

  ASSERT_EQ(pds::SpawnLTVProcess("/bin/sleep", {"30"}), 0);
  int pid = pds::KnownPersonalServerPid();
  ASSERT_GT(pid, 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pds::WaitForLTVShutdown(200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ::kill(pid, SIGKILL);
  EXPECT_TRUE(pds::WaitForLTVShutdown(5000));
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);

  // A pid file naming a process that is not the personal server is not trusted.
  fs::create_directories(platform::PersonalServerSocket().parent_path());
  std::ofstream(platform::PersonalServerSocket().parent_path() / "divoze.pid") << ::getpid() << "\n";
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);
  EXPECT_TRUE(pds::WaitForLTVShutdown(100));
}

TEST_F(PdsTest, ServerAnswersOnlyWhenSomethingAnswersAPing) {
  EXPECT_FALSE(pds::PersonalServerAnswers(200));

  fs::path sock = platform::PersonalServerSocket();
  fs::create_directories(sock.parent_path());
  int listener = wire::ListenUnix(sock.string());
  ASSERT_GE(listener, 0);
  std::thread peer([listener] {
    for (int i = 0; i < 2; ++i) {
      int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) return;
      std::string payload;
      if (wire::ReadFrame(fd, payload, 2000)) {
        auto req = wire::DecodeRequest(payload);
        // The first peer never answers; the second answers the ping.
        if (i == 1 && req && req->kind == wire::RequestKind::Ping)
          wire::WriteFrame(fd, wire::EncodeResponse(wire::Response{}));
      }
      ::close(fd);
    }
  });
  EXPECT_FALSE(pds::PersonalServerAnswers(300));
  EXPECT_TRUE(pds::PersonalServerAnswers(2000));
  peer.join();
  ::close(listener);
}

}  // namespace
