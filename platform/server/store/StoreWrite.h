#pragma once
// The write of one store call (Store.h): it joins the database's transaction and runs as
// one savepoint, which a failure rolls back. For the store's own files only.
#include "Store.h"

namespace divoze::store {

// One write: the database's transaction, and a savepoint that a failure rolls back.
class Store::Write {
 public:
  explicit Write(Store& s) : s_(s) {
    s_.beginWrite_();
    auto q = s_.savepoint_.Start();
    q.Run();
  }
  ~Write() {
    if (done_) return;
    try {
      auto back = s_.rollbackTo_.Start();
      back.Run();
      auto release = s_.release_.Start();
      release.Run();
    } catch (const DatabaseError&) {
      // The transaction itself is gone (the file failed); nothing is left to roll back.
    }
  }
  Write(const Write&) = delete;
  Write& operator=(const Write&) = delete;
  void Done() {
    auto q = s_.release_.Start();
    q.Run();
    done_ = true;
  }

 private:
  Store& s_;
  bool done_ = false;
};

}  // namespace divoze::store
