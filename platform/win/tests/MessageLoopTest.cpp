/*
 * Drives window classes, windows, a timer, the message queue, registered names and broadcasts
 * inside one process. RecordingProc notes what it receives in g_seen, and the tests compare that
 * list with the expected order of messages. The fixture resets the window system and both globals
 * before a test, so a class, window or queued message of an earlier test cannot change a later
 * one. Broadcast tests use real socket files below the temporary root that the fixture holds.
 */
#include "MessageLoop.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform::win;
using namespace std::chrono_literals;

namespace {

std::vector<Msg> g_seen;
bool g_failCreate = false;

// Records before it decides, so a refused WM_CREATE is in the list too. The timer is killed before
// WM_CLOSE is posted; otherwise it could fire again while the close still waits in the queue.
LResult RecordingProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  g_seen.push_back(Msg{hwnd, message, wParam, lParam});
  // CreateWindow takes -1 as a refusal and returns 0.
  if (message == WM_CREATE && g_failCreate) return -1;
  if (message == WM_TIMER) {
    KillTimer(hwnd, static_cast<unsigned>(wParam));
    PostMessage(hwnd, WM_CLOSE, 0, 0);
    return 0;
  }
  if (message == WM_DESTROY) {
    // The 7 comes back as wParam of WM_QUIT, which ties the end of the loop to this call.
    PostQuitMessage(7);
    return 0;
  }
  // WM_CLOSE ends up here, and its default handling destroys the window, which brings WM_DESTROY.
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class win_MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    g_seen.clear();
    g_failCreate = false;
  }
  void TearDown() override { ResetWindowSystem(); }
  // As a member it is built before SetUp and destroyed after TearDown, so both resets run while
  // TOLVAR_ROOT points at the temporary directory.
  wintest::TestRoot root_;
};

std::vector<unsigned> Messages() {
  std::vector<unsigned> out;
  for (const Msg& m : g_seen) out.push_back(m.message);
  return out;
}

TEST_F(win_MessageLoop, AWindowLivesFromCreateThroughTimerAndCloseToQuit) {
  ASSERT_TRUE(RegisterClass(WndClass{"TestClass", RecordingProc}));
  EXPECT_FALSE(RegisterClass(WndClass{"TESTCLASS", RecordingProc}));  // once per program
  EXPECT_FALSE(RegisterClass(WndClass{"Other", nullptr}));
  EXPECT_EQ(CreateWindow("NoSuchClass", "T", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0), 0u);

  Hwnd hwnd = CreateWindow("testclass", "TVSUPWT", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0);
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(GetWindowText(hwnd), "TVSUPWT");
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNORMAL));
  const auto start = std::chrono::steady_clock::now();  // before the timer, which runs from its setting
  ASSERT_TRUE(SetTimer(hwnd, 1, 30));
  Msg msg;
  while (GetMessage(msg)) DispatchMessage(msg);
  // A 30 ms timer may be seen up to 5 ms early without failing the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);
  // GetMessage fills msg for WM_QUIT although it returns false, so the exit code can be read after
  // the loop.
  EXPECT_EQ(msg.message, static_cast<unsigned>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
  // WM_QUIT is absent because it ends the loop before DispatchMessage is reached.
  EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_CREATE, WM_TIMER, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(DispatchMessage(Msg{hwnd, WM_CLOSE, 0, 0}), 0);  // a message to a gone window is dropped
}

TEST_F(win_MessageLoop, AFailedCreateLeavesNoWindowAndAnIdleLoopEnds) {
  ASSERT_TRUE(RegisterClass(WndClass{"TestClass", RecordingProc}));
  g_failCreate = true;
  EXPECT_EQ(CreateWindow("TestClass", "T", 0, 0, 0, 0, 0), 0u);
  // The refused create still brings WM_DESTROY, whose handler posts a quit message. Without the
  // reset that follows, GetMessage could return that one and the idle case would go untested.
  EXPECT_EQ(Messages(), (std::vector<unsigned>{WM_CREATE, WM_DESTROY}));
  // Nothing queued and no timer: the loop does not wait for ever.
  ResetWindowSystem();
  Msg msg;
  EXPECT_FALSE(GetMessage(msg));
  EXPECT_EQ(msg.message, static_cast<unsigned>(WM_QUIT));
}

TEST_F(win_MessageLoop, RegisteredMessagesHaveOneNumberPerName) {
  unsigned a = RegisterWindowMessage("WM_QUORVEX_SPAWN");
  // Windows keeps 0xC000 to 0xFFFF for registered messages, apart from the fixed system numbers.
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("wm_quorvex_spawn"), a);
  EXPECT_NE(RegisterWindowMessage("VendelVOzireva"), a);
  EXPECT_EQ(RegisteredMessageName(a), "WM_QUORVEX_SPAWN");
  for (const char* bad : {"", "a/b", "..", "."}) EXPECT_EQ(RegisterWindowMessage(bad), 0u) << bad;
  EXPECT_EQ(RegisteredMessageName(0x1234), "");
}

TEST_F(win_MessageLoop, ABroadcastReachesEveryReceiverOnce) {
  // The first two names differ only in case and so share one message number; the third must stay
  // silent.
  BroadcastReceiver first("WM_QUORVEX_SPAWN"), second("wm_quorvex_spawn"), other("SOMETHING_ELSE");
  ASSERT_TRUE(first.IsRegistered());
  ASSERT_TRUE(second.IsRegistered());
  // A socket file whose receiver has gone is removed by the next broadcast.
  const fs::path stale = BroadcastDirectory("WM_QUORVEX_SPAWN") / "999999-0.sock";
  {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string p = stale.string();
    ASSERT_LT(p.size(), sizeof addr.sun_path);
    std::copy(p.begin(), p.end(), addr.sun_path);
    // Binding creates the socket file and closing the descriptor leaves it there, which gives a
    // file with no receiver behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }

  ASSERT_TRUE(RegisterClass(WndClass{"TestClass", RecordingProc}));
  Hwnd hwnd = CreateWindow("TestClass", "T", 0, 0, 0, 0, 0);
  const unsigned spawn = RegisterWindowMessage("WM_QUORVEX_SPAWN");
  ASSERT_TRUE(PostMessage(kHwndBroadcast, spawn, 3, 4));

  for (BroadcastReceiver* r : {&first, &second}) {
    std::optional<ReceivedMessage> m = r->Wait(2s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "WM_QUORVEX_SPAWN");
    EXPECT_EQ(m->message, spawn);
    EXPECT_EQ(m->wParam, 3u);
    EXPECT_EQ(m->lParam, 4);
    EXPECT_EQ(m->senderPid, ::getpid());
    // A second wait that comes back empty shows that the broadcast arrived once and not twice.
    EXPECT_FALSE(r->Wait(50ms));
  }
  EXPECT_FALSE(other.Wait(50ms));
  EXPECT_FALSE(fs::exists(stale));
  // The program's own windows get it posted too.
  Msg msg;
  ASSERT_TRUE(GetMessage(msg));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_EQ(msg.message, spawn);
}

TEST_F(win_MessageLoop, ReceiversWorkUnderARootTooLongForASocketAddress) {
  // The two names and their separators add 122 characters to the root, more than the 108 bytes of
  // sun_path on Linux.
  const fs::path deep = root_ / std::string(60, 'd') / std::string(60, 'e');
  fs::create_directories(deep);
  ::setenv("TOLVAR_ROOT", deep.c_str(), 1);  // the fixture puts the variable back
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  ASSERT_TRUE(receiver.IsRegistered());
  EXPECT_EQ(BroadcastRegisteredMessage("WM_QUORVEX_SPAWN", 0, 0), 1);
  EXPECT_TRUE(receiver.Wait(2s));
}

}  // namespace
