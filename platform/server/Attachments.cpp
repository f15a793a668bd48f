#include "Attachments.h"

#include "Lexer.h"
#include "ServerState.h"

namespace divoze {

namespace {
std::string CanonicalKey(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::weakly_canonical(file, ec);
  return ec ? file.lexically_normal().string() : c.string();
}
}  // namespace

Attachments::Attachments(ServerState& server) : server_(server) {}

Attachments::~Attachments() {
  for (auto& db : dbs_)
    if (!db->readOnly()) server_.ReleaseWrite(keys_[db.get()], this);
}

Database& Attachments::Attach(const std::filesystem::path& file, bool readOnly) {
  std::string name = Database::NameOf(file);
  if (Find(name)) throw DatabaseError("database " + name + " is already attached");
  std::string key = CanonicalKey(file);
  if (!readOnly && !server_.ClaimWrite(key, this))
    throw DatabaseError("Another user has Read/Write access to database " + name);
  try {
    dbs_.push_back(Database::Open(file, readOnly));
    keys_[dbs_.back().get()] = key;
  } catch (...) {
    if (!readOnly) server_.ReleaseWrite(key, this);
    throw;
  }
  return *dbs_.back();
}

void Attachments::Detach(std::string_view name) {
  for (auto it = dbs_.begin(); it != dbs_.end(); ++it) {
    if (!SameName((*it)->name(), name)) continue;
    std::unique_ptr<Database> db = std::move(*it);
    dbs_.erase(it);
    std::string key = keys_[db.get()];
    keys_.erase(db.get());
    bool writable = !db->readOnly();
    db.reset();  // rolls back what was not updated
    if (writable) server_.ReleaseWrite(key, this);
    return;
  }
  throw DatabaseError("database " + std::string(name) + " is not attached");
}

void Attachments::UpdateAll() {
  for (auto& db : dbs_)
    if (!db->readOnly()) db->Commit();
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
