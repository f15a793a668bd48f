#pragma once
// The databases one session has attached, in the order they were attached. A database is
// attached read-only by any number of sessions, but read/write by one at a time.
#include <filesystem>
#include <map>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

#include "Database.h"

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

  Database* Find(std::string_view name) const;
  Database* FirstWritable() const;
  const std::vector<std::unique_ptr<Database>>& all() const { return dbs_; }

 private:
  ServerState& server_;
  std::vector<std::unique_ptr<Database>> dbs_;
  std::map<const Database*, std::string> keys_;  // the file each holds, as claimed
};

}  // namespace divoze
