/*
 * Keeps a session's open databases in a vector whose order is the search order, with a map from
 * each database to its hold on the file. Attach takes that hold before it opens the file, while
 * Detach and the destructor close the database first and let go afterwards. FirstWritable scans
 * from the front, so MoveFirst can change its answer.
 */
#include "Attachments.h"

#include <algorithm>

#include "Lexer.h"
#include "ServerState.h"

namespace divoze {

Attachments::Attachments(ServerState& server) : server_(server) {}

Attachments::~Attachments() {
  while (!dbs_.empty()) {
    // Copied out before pop_back, which destroys the database whose address is the key.
    const Held held = held_[dbs_.back().get()];
    dbs_.pop_back();  // rolls back what was not updated
    Let(held);
  }
}

void Attachments::Let(const Held& held) {
  if (!held.file) return;
  if (held.claimed) server_.claims().Release(*held.file, this);
  server_.claims().Unuse(*held.file);
}

Database& Attachments::Attach(const std::filesystem::path& file, bool readOnly) {
  std::string name = Database::NameOf(file);
  if (Find(name)) throw DatabaseError("database " + name + " is already attached");
  Held held;
  if (readOnly) {
    held.file = WriteClaims::KeyOf(file);
  } else {
    WriteClaims::Key key;
    switch (server_.claims().Claim(file, this, key)) {
      case WriteClaims::Outcome::HeldElsewhere:
        throw DatabaseError("Another user has Read/Write access to database " + name);
      case WriteClaims::Outcome::Taken:
        held.file = key;
        held.claimed = true;
        break;
      case WriteClaims::Outcome::Unreadable:
        // held.file stays empty here, so both Use and Let are skipped.
        break;  // opening it fails and says why
    }
  }
  if (held.file) server_.claims().Use(*held.file);
  try {
    dbs_.push_back(Database::Open(file, readOnly));
  } catch (...) {
    // The open failed after the hold was taken, so it is given back before the error goes on.
    Let(held);
    throw;
  }
  held_[dbs_.back().get()] = held;
  return *dbs_.back();
}

void Attachments::Detach(std::string_view name) {
  for (auto it = dbs_.begin(); it != dbs_.end(); ++it) {
    if (!SameName((*it)->name(), name)) continue;
    std::unique_ptr<Database> db = std::move(*it);
    dbs_.erase(it);
    const Held held = held_[db.get()];
    held_.erase(db.get());
    // Closed before Let, so the file is not offered to another writer while this connection still
    // has its transaction open.
    db.reset();  // rolls back what was not updated
    Let(held);
    return;
  }
  throw DatabaseError("database " + std::string(name) + " is not attached");
}

void Attachments::UpdateAll() {
  for (auto& db : dbs_)
    if (!db->readOnly()) db->Commit();
}

void Attachments::MoveFirst(std::string_view name) {
  for (auto it = dbs_.begin(); it != dbs_.end(); ++it) {
    if (!SameName((*it)->name(), name)) continue;
    // With C found in A, B, C the order becomes C, A, B: the others keep their relative order.
    std::rotate(dbs_.begin(), it, it + 1);
    return;
  }
  throw DatabaseError("database " + std::string(name) + " is not attached");
}

Database* Attachments::Find(std::string_view name) const {
  for (auto& db : dbs_)
    if (SameName(db->name(), name)) return db.get();
  return nullptr;
}

Database* Attachments::FirstWritable() const {
  for (auto& db : dbs_)
    if (!db->readOnly()) return db.get();
  return nullptr;
}

}  // namespace divoze
