/*
 * Reads a file whole after checking its kind and size, and writes one by way of a temporary file.
 * The writing steps must keep their order: create, write and flush, put in place, then sync the
 * directory. Until the file is put in place the target is untouched, and a refusal on the way lets
 * the temporary file's destructor clean up.
 */
#include "InterchangeFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "CommandError.h"

namespace divoze {

namespace fs = std::filesystem;

std::string ReadInterchangeFile(const fs::path& file, const std::string& shownPath) {
  std::error_code ec;
  if (!fs::exists(file, ec)) Refuse("JXF file " + shownPath + " does not exist");
  if (!fs::is_regular_file(file, ec)) Refuse(shownPath + " is not a file");
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) Refuse("JXF file " + shownPath + " cannot be read: " + ec.message());
  // Tested before the buffer is allocated; a file of exactly 1 GiB still passes.
  if (size > kMaxInterchangeFile) Refuse("JXF file " + shownPath + " is larger than 1 GiB");
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that has shrunk since its size was taken reads short and is refused too.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size)))
    Refuse("JXF file " + shownPath + " cannot be read");
  return text;
}

namespace {

// Removes the temporary file unless it was put in place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& beside) {
    // It lies in the target's own directory because rename and link cannot cross file systems. For
    // out/a.jxf the pattern is out/.a.jxf.XXXXXX, and mkstemp writes the final name into the
    // buffer.
    std::string name = (beside.parent_path() / ("." + beside.filename().string() + ".XXXXXX")).string();
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    // path_ stays empty, so the destructor has nothing to unlink.
    if (fd_ < 0) return;
    path_ = buf.data();
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Open() const { return fd_ >= 0; }
  bool Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      // write may take only part of the text, so the loop goes on from where it stopped.
      done += static_cast<std::size_t>(n);
    }
    // An ordinary file of its user, readable by others, as a file the user saved.
    return ::fchmod(fd_, 0644) == 0 && ::fsync(fd_) == 0 && ::close(std::exchange(fd_, -1)) == 0;
  }
  // Puts the file in place; false with errno set on failure.
  bool Place(const fs::path& file, bool overwrite) {
    if (overwrite) {
      if (::rename(path_.c_str(), file.c_str()) != 0) return false;
    } else {
      // link fails with EEXIST when the name is taken, where rename would replace the file. That
      // covers a file that appears after the caller's own check.
      if (::link(path_.c_str(), file.c_str()) != 0) return false;
      ::unlink(path_.c_str());
    }
    // From here on the destructor must not remove anything.
    path_.clear();
    return true;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // Not reported, since the file is already in place by now.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteInterchangeFile(const fs::path& file, const std::string& text, bool overwrite, const std::string& shownPath) {
  std::error_code ec;
  const fs::path dir = file.parent_path();
  if (!fs::is_directory(dir, ec)) Refuse("the directory of JXF file " + shownPath + " does not exist");
  if (fs::is_directory(file, ec)) Refuse(shownPath + " is a directory");
  // symlink_status does not follow links, so a dangling link counts as an existing file.
  if (!overwrite && fs::exists(fs::symlink_status(file, ec)))
    Refuse("JXF file " + shownPath + " exists already, and it may not be overwritten");
  TemporaryFile tmp(file);
  if (!tmp.Open()) Refuse("JXF file " + shownPath + " cannot be written: " + std::strerror(errno));
  if (!tmp.Write(text)) Refuse("JXF file " + shownPath + " cannot be written: " + std::strerror(errno));
  if (!tmp.Place(file, overwrite)) {
    if (errno == EEXIST) Refuse("JXF file " + shownPath + " exists already, and it may not be overwritten");
    Refuse("JXF file " + shownPath + " cannot be written: " + std::strerror(errno));
  }
  SyncDirectory(dir);
}

}  // namespace divoze
