/*
 * Creates directories and replaces files with explicit modes, reporting failures as a bool and a
 * message. The system calls leave their reason in errno, which Fail turns into text.
 */
#include "PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace divoze {

namespace {

// Reads errno, so it must run before another call overwrites it. It returns false so that callers
// can pass the result on.
bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

// write may take only part of the text, so the rest is retried, also after an interrupting signal.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool MakePrivateDirectory(const fs::path& dir, bool tighten, std::string* error) {
  std::error_code ec;
  if (fs::path parent = dir.parent_path(); !parent.empty()) {
    // Missing parents get the mode the umask leaves, not 0700.
    fs::create_directories(parent, ec);
    if (ec) {
      if (error) *error = "cannot make " + parent.string() + ": " + ec.message();
      return false;
    }
  }
  if (::mkdir(dir.c_str(), 0700) == 0) tighten = true;  // the umask may have taken bits away
  else if (errno != EEXIST) return Fail(error, "cannot make " + dir.string());
  struct stat st{};
  if (::stat(dir.c_str(), &st) != 0) return Fail(error, "cannot read " + dir.string());
  if (!S_ISDIR(st.st_mode)) {
    // stat succeeded and set no errno, so one is supplied for Fail.
    errno = ENOTDIR;
    return Fail(error, "cannot use " + dir.string());
  }
  if (tighten && (st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0)
    return Fail(error, "cannot set the mode of " + dir.string());
  return true;
}

bool ReplaceFile(const fs::path& file, std::string_view text, mode_t mode, std::string* error) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  // The same directory means the same file system, which rename needs.
  std::string name = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkostemp(name.data(), O_CLOEXEC);  // a new file of mode 0600
  if (fd < 0) return Fail(error, "cannot write a file in " + dir.string());
  // The mode is set before any text is written, and the flush comes before the rename.
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) Fail(error, "cannot write " + name);
  // A failed close replaces the message only if nothing failed earlier.
  if (::close(fd) != 0 && ok) ok = Fail(error, "cannot write " + name);
  if (ok && ::rename(name.c_str(), file.c_str()) != 0) ok = Fail(error, "cannot write " + file.string());
  if (!ok) ::unlink(name.c_str());
  return ok;
}

}  // namespace divoze
