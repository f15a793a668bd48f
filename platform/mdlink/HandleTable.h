#pragma once
// A table of small positive handles (1 to 32767, so that they fit 16 bits) for the
// objects the client interface hands out. Handles are given out in turn, so a handle just
// freed is not at once given to another object.
#include <cstddef>
#include <unordered_map>
#include <utility>

namespace mdlink {

template <class Object>
class HandleTable {
 public:
  static constexpr int kMaxHandle = 32767;

  // The new handle, 0 when every handle is in use.
  int Add(Object object) {
    if (objects_.size() >= static_cast<std::size_t>(kMaxHandle)) return 0;
    for (;;) {
      int h = next_;
      next_ = next_ % kMaxHandle + 1;
      if (objects_.find(h) == objects_.end()) {
        objects_.emplace(h, std::move(object));
        return h;
      }
    }
  }

  Object* Find(int handle) {
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
  }

  bool Remove(int handle) { return objects_.erase(handle) > 0; }
  void Clear() { objects_.clear(); }
  std::size_t Size() const { return objects_.size(); }

  template <class F>
  void ForEach(F&& f) {
    for (auto& [h, o] : objects_) f(h, o);
  }

 private:
  std::unordered_map<int, Object> objects_;
  int next_ = 1;
};

}  // namespace mdlink
