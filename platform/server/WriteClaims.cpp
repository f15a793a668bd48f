/*
 * Keeps one entry per file identity, joining the writer that holds the claim, the number of
 * attaches and the descriptor that carries the flock. Public calls change entries under mutex_;
 * Drop then erases an entry once it has neither a writer nor a use.
 */
#include "WriteClaims.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace divoze {

std::optional<WriteClaims::Key> WriteClaims::KeyOf(const std::filesystem::path& file) {
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return Key{st.st_dev, st.st_ino};
}

WriteClaims::~WriteClaims() {
  for (auto& [key, entry] : entries_)
    if (entry.fd >= 0) ::close(entry.fd);
}

WriteClaims::Outcome WriteClaims::Claim(const std::filesystem::path& file, const void* owner, Key& key) {
  std::optional<Key> k = KeyOf(file);
  if (!k) return Outcome::Unreadable;
  std::lock_guard lock(mutex_);
  auto it = entries_.try_emplace(*k).first;
  Entry& e = it->second;
  if (e.writer) return Outcome::HeldElsewhere;
  // Attaches can keep an entry, and its descriptor, alive after a claim ends; the next claim then
  // locks that same descriptor.
  if (e.fd < 0) {
    e.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    struct stat st{};
    // The path may name another file by now, so the opened file's identity is compared with the
    // one looked up.
    if (e.fd < 0 || ::fstat(e.fd, &st) != 0 || Key{st.st_dev, st.st_ino} != *k) {
      // Gone, or renamed over, since it was looked at: nothing is claimed.
      if (e.fd >= 0) ::close(e.fd);
      // Keeps Drop from closing the descriptor a second time.
      e.fd = -1;
      Drop(it);
      return Outcome::Unreadable;
    }
  }
  // A file system that has no flock still keeps the claim within this server.
  if (::flock(e.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    Drop(it);
    return Outcome::HeldElsewhere;
  }
  e.writer = owner;
  key = *k;
  return Outcome::Taken;
}

void WriteClaims::Release(const Key& key, const void* owner) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  // A release by anyone but the holder changes nothing.
  if (it == entries_.end() || it->second.writer != owner) return;
  ::flock(it->second.fd, LOCK_UN);
  it->second.writer = nullptr;
  Drop(it);
}

void WriteClaims::Use(const Key& key) {
  std::lock_guard lock(mutex_);
  ++entries_[key].uses;
}

void WriteClaims::Unuse(const Key& key) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  if (it->second.uses > 0) --it->second.uses;
  Drop(it);
}

// The caller holds mutex_, and must not use the iterator afterwards, as the entry may be gone.
void WriteClaims::Drop(std::map<Key, Entry>::iterator it) {
  Entry& e = it->second;
  if (e.writer || e.uses > 0) return;
  if (e.fd >= 0) ::close(e.fd);
  entries_.erase(it);
}

}  // namespace divoze
