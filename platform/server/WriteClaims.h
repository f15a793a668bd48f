#pragma once
// Who may write which database file. A session claims a file before it attaches it
// read/write, and one claim at a time is let through:
// - within this server, by the file's identity (device and inode), so that a second path
//   or a hard link to the file counts as the same file;
// - across processes, through a flock(2) lock on a descriptor of the file held while the
//   claim lasts. flock locks are apart from the record locks SQLite takes on the same
//   file, and are not dropped when some other descriptor of the file is closed.
//
// Closing a descriptor of a file drops every record lock this process holds on it, SQLite's
// too. So the lock's descriptor is not closed while the file is in use here: every attach
// (read-only ones too) registers its use, and the descriptor goes with the last one.
#include <sys/types.h>

#include <compare>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

namespace divoze {

class WriteClaims {
 public:
  struct Key {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const Key&) const = default;
  };
  // The file's identity; nothing when it cannot be read (a missing file).
  static std::optional<Key> KeyOf(const std::filesystem::path& file);

  enum class Outcome { Taken, HeldElsewhere, Unreadable };
  // Claims the file for owner (key: its identity, when Taken). HeldElsewhere: another
  // session of this server (or owner itself, through another path), or another process,
  // holds it. Unreadable: the file cannot be opened, and nothing is claimed.
  Outcome Claim(const std::filesystem::path& file, const void* owner, Key& key);
  void Release(const Key& key, const void* owner);

  // An attach of the file (read-only or read/write) begins or ends.
  void Use(const Key& key);
  void Unuse(const Key& key);

  WriteClaims() = default;
  ~WriteClaims();
  WriteClaims(const WriteClaims&) = delete;
  WriteClaims& operator=(const WriteClaims&) = delete;

 private:
  struct Entry {
    int fd = -1;                    // the lock's descriptor, once the file was claimed
    const void* writer = nullptr;  // the owner of the claim
    int uses = 0;
  };
  void Drop(std::map<Key, Entry>::iterator it);  // closes and forgets it when nothing needs it

  std::mutex mutex_;
  std::map<Key, Entry> entries_;
};

}  // namespace divoze
