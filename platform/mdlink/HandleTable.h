#pragma once
// A table of small positive handles (1 to 32767, so that they fit 16 bits) for the
// objects the client interface hands out. Handles are given out in turn, so a handle just
// freed is not at once given to another object. A handle indexes its slot directly (every
// routine of the interface looks one up), and an object stays where it is while it lives.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace mdlink {

template <class Object>
class HandleTable {
 public:
  static constexpr int kMaxHandle = 32767;

  // The new handle, 0 when every handle is in use.
  int Add(Object object) {
    if (size_ >= static_cast<std::size_t>(kMaxHandle)) return 0;
    for (;;) {
      int h = next_;
      next_ = next_ % kMaxHandle + 1;
      if (static_cast<std::size_t>(h) >= slots_.size()) slots_.resize(static_cast<std::size_t>(h) + 1);
      auto& slot = slots_[static_cast<std::size_t>(h)];
      if (!slot) {
        slot = std::make_unique<Object>(std::move(object));
        ++size_;
        return h;
      }
    }
  }

  Object* Find(int handle) {
    if (handle <= 0 || static_cast<std::size_t>(handle) >= slots_.size()) return nullptr;
    return slots_[static_cast<std::size_t>(handle)].get();
  }

  bool Remove(int handle) {
    if (!Find(handle)) return false;
    slots_[static_cast<std::size_t>(handle)].reset();
    --size_;
    return true;
  }
  void Clear() {
    slots_.clear();
    size_ = 0;
  }
  std::size_t Size() const { return size_; }

  template <class F>
  void ForEach(F&& f) {
    for (std::size_t h = 1; h < slots_.size(); ++h) {
      if (slots_[h]) f(static_cast<int>(h), *slots_[h]);
    }
  }

 private:
  std::vector<std::unique_ptr<Object>> slots_;  // slot 0 is never used
  std::size_t size_ = 0;
  int next_ = 1;
};

}  // namespace mdlink
