/*
 * Reads a file in chunks until read answers 0, the end of the file.
 */
#include "WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  int fd = -1;
  do {
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  std::string all;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      all.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    // A signal only interrupted the call, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    ::close(fd);
    // Bytes already read are dropped on failure.
    if (n < 0) return std::nullopt;
    return all;
  }
}

}  // namespace platform
