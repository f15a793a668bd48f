#pragma once
// The databases one session has attached, in their search order: the order they were
// attached, unless one was put first (`dtb attach NAME first`, a new database). A database
// is attached read-only by any number of sessions, but read/write by one at a time, in this
// server or any other process (see WriteClaims).
#include <filesystem>
#include <map>
#include <string>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Database.h"
#include "WriteClaims.h"

namespace divoze {

class ServerState;

class Attachments {
 public:
  explicit Attachments(ServerState& server);
  ~Attachments();  // detaches all: changes not updated are rolled back
  Attachments(const Attachments&) = delete;
  Attachments& operator=(const Attachments&) = delete;

  Database& Attach(const std::filesystem::path& file, bool readOnly);
  // Detaches by name (any case); changes not updated are rolled back.
  void Detach(std::string_view name);
  // Commits the changes of every database attached read/write.
  void UpdateAll();

  // Puts the attached database first in the search order.
  void MoveFirst(std::string_view name);

  Database* Find(std::string_view name) const;
  Database* FirstWritable() const;
  const std::vector<std::unique_ptr<Database>>& all() const { return dbs_; }

 private:
  ServerState& server_;
  std::vector<std::unique_ptr<Database>> dbs_;
  struct Held {
    std::optional<WriteClaims::Key> file;  // its identity, while known
    bool claimed = false;                  // claimed for writing
  };
  // Ends the use (and the claim) of a database's file, once the database has gone.
  void Let(const Held& held);

  std::map<const Database*, Held> held_;
};

}  // namespace divoze
