#pragma once
// The cells one load has written to a summed variable, remembered for the run in a
// private scratch file of their own (deleted when the marks go), so that the run's memory
// does not grow with them: the run's first value at a coordinate replaces what the cell
// held, the later ones are added to it.
#include <memory>

#include "Statement.h"
#include "StoreTypes.h"

struct sqlite3;

namespace divoze::store {

class RunMarks {
 public:
  RunMarks();
  ~RunMarks();
  RunMarks(const RunMarks&) = delete;
  RunMarks& operator=(const RunMarks&) = delete;

  // Marks the cell of object at the coordinates (their key); true when it was not marked.
  bool Mark(ObjectId object, const Blob& coordinates);
  // Takes a mark back (its write was rolled back).
  void Unmark(ObjectId object, const Blob& coordinates);

 private:
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> mark_, unmark_;
};

}  // namespace divoze::store
