/*
 * WriteFileAtomically resolves the target, settles the mode, fills and flushes a temporary file
 * with the help of WriteAll, renames it and finally syncs the directory. The rename must wait
 * until write, flush and close have all succeeded; when a step after the open fails, the temporary
 * file is removed.
 */
#include "AtomicWrite.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform::win {

namespace {

bool WriteAll(int fd, std::string_view data) {
  // One write may take fewer bytes than offered, so the loop drops what was taken and offers the
  // rest.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself last through a crash. Failures are ignored, because the new file is
// already in place.
void SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view content) {
  std::error_code ec;
  fs::path target = file;
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::weakly_canonical(target, ec);
    if (ec) return false;
    target = resolved;
  }
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";

  // Keep the mode of an existing file; a new one gets the usual 0644 (less the umask).
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // A directory, or a file this user may not write, is not replaced behind its back.
    if (S_ISDIR(st.st_mode) || ::access(target.c_str(), W_OK) != 0) return false;
    mode = st.st_mode & 07777;
  }

  static std::atomic<unsigned> counter{0};
  // Beside the target because rename cannot cross file systems; the process id and counter keep
  // concurrent writers apart.
  fs::path tmp = dir / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter.fetch_add(1)));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, content) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace platform::win
