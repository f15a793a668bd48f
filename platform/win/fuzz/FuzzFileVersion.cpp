// Feeds arbitrary bytes to the version-resource reader of Windows executables.
#include "FileVersion.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)platform::win::ParseFixedFileInfo(std::span<const std::uint8_t>(data, size));
  return 0;
}
