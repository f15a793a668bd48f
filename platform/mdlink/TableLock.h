#pragma once
// The lock of the handle table. Every routine of the interface takes it for a few dozen
// instructions (a reply is read one small call at a time, several calls a row) and never
// while it waits for a server, so a waiter spins briefly and then gives way instead of
// sleeping in the kernel: one atomic exchange to take it, one store to give it back.
#include <atomic>
#include <thread>

namespace mdlink {

class TableLock {
 public:
  void lock() noexcept {
    for (int tries = 0; locked_.exchange(true, std::memory_order_acquire); ++tries) {
      while (locked_.load(std::memory_order_relaxed)) {
        if (++tries > 64) std::this_thread::yield();
      }
    }
  }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> locked_{false};
};

}  // namespace mdlink
