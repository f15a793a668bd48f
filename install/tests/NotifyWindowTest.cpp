/*
 * Runs the notify window inside the test process and watches it from outside with a broadcast
 * receiver. One test follows a normal run with its timing, its hook and its single broadcast; the
 * other makes the class registration fail.
 */
#include "NotifyWindow.h"

#include "WinTestRoot.h"

#include <gtest/gtest.h>

using namespace platform::win;
using namespace std::chrono_literals;

namespace {

class install_NotifyWindow : public ::testing::Test {
 protected:
  // Reset on both sides, so that a class registered by one test is not already taken in the next.
  void SetUp() override { ResetWindowSystem(); }
  void TearDown() override { ResetWindowSystem(); }
  wintest::TestRoot root_;
};

TEST_F(install_NotifyWindow, LivesAboutASecondAndBroadcastsOnceAfterTheHook) {
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  ASSERT_TRUE(receiver.IsRegistered());
  bool hookRan = false;
  // Starts as true, so the check below also fails if the hook never sets it.
  bool broadcastBeforeHook = true;
  const auto start = std::chrono::steady_clock::now();
  const bool ran = install::RunNotifyWindow(install::ProgramInstance{"TVSUP16"}, "ignored", SW_SHOWNORMAL, [&] {
    hookRan = true;
    // A wait of zero only polls: nothing may have arrived while the hook runs.
    broadcastBeforeHook = receiver.Wait(0ms).has_value();
  });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(hookRan);
  EXPECT_FALSE(broadcastBeforeHook);
  EXPECT_GE(elapsed, 900ms);
  EXPECT_LT(elapsed, 5s);
  std::optional<ReceivedMessage> m = receiver.Wait(2s);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->message, RegisterWindowMessage("WM_QUORVEX_SPAWN"));
  EXPECT_EQ(m->wParam, 0u);
  EXPECT_EQ(m->lParam, 0);
  EXPECT_FALSE(receiver.Wait(100ms));
}

TEST_F(install_NotifyWindow, AClassThatCannotBeRegisteredEndsAtOnceWithoutBroadcast) {
  BroadcastReceiver receiver("WM_QUORVEX_SPAWN");
  // Differs from the window's own class name only in case, and class names are compared without
  // regard to case.
  ASSERT_TRUE(RegisterClass(WndClass{"PLATFORMWCLASS", DefWindowProc}));  // taken
  bool hookRan = false;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(install::RunNotifyWindow(install::ProgramInstance{"TVSUPWT"}, "", SW_SHOWNORMAL, [&] { hookRan = true; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
  EXPECT_FALSE(hookRan);
  EXPECT_FALSE(receiver.Wait(100ms));
}

}  // namespace
