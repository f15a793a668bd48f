#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Pds.h"
#include "StandInRoot.h"
#include "Wire.h"

extern char** environ;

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

void StopLockHolder(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// A stand-in for a personal server: a program named as the server that holds `lock` open
// until it is killed. Waits until the lock is held.
pid_t StartLockHolder(const fs::path& program, const fs::path& lock) {
  fs::create_directories(lock.parent_path());
  std::string prog = program.string(), dashC = "-c", script = "exec 3<>\"$0\"; sleep 30; :", arg = lock.string();
  std::vector<char*> argv{prog.data(), dashC.data(), script.data(), arg.data(), nullptr};
  // A process group of its own, so that the kill ends its sleep too.
  posix_spawnattr_t attr;
  ::posix_spawnattr_init(&attr);
  ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, prog.c_str(), nullptr, &attr, argv.data(), environ);
  ::posix_spawnattr_destroy(&attr);
  if (rc != 0) return 0;
  const fs::path held = fs::weakly_canonical(lock);
  for (int i = 0; i < 500; ++i) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec)) {
      std::error_code linkError;
      if (fs::read_symlink(it->path(), linkError) == held) return pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  StopLockHolder(pid);
  return 0;
}

// A pid file left behind can name a process number that another root's server has taken
// since; only a server holding this root's lock is ours.
TEST_F(PdsTest, APidFileNamingAnotherRootsServerIsNotTrusted) {
  const fs::path program = dir_ / "bin" / "divoze";
  fs::create_directories(program.parent_path());
  fs::copy_file("/bin/bash", program);
  const fs::path run = platform::PersonalServerSocket().parent_path();
  fs::create_directories(run);

  const pid_t other = StartLockHolder(program, dir_ / "other root" / "run" / "divoze.lock");
  ASSERT_GT(other, 0);
  std::ofstream(run / "divoze.pid") << other << "\n";
  ASSERT_TRUE(fs::exists(run / "divoze.pid"));
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);

  const pid_t ours = StartLockHolder(program, run / "divoze.lock");
  ASSERT_GT(ours, 0);
  std::ofstream(run / "divoze.pid") << ours << "\n";
  EXPECT_EQ(pds::KnownPersonalServerPid(), ours);

  StopLockHolder(other);
  StopLockHolder(ours);
  EXPECT_EQ(pds::KnownPersonalServerPid(), 0);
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
