#pragma once
// Reading a whole file without exceptions. The standard streams throw from inside their
// buffer when a read fails half-way (a /proc file of a process that has just ended answers
// ESRCH), so files that can vanish or fail mid-read are read here, with plain system calls.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The bytes of `file`, or nothing when it cannot be opened or a read fails.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace platform
