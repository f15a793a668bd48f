#pragma once
// Files and directories the server makes for itself, with modes that do not depend on the
// umask it was started with.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace divoze {

// Makes dir (and any missing parent) when it is missing; dir itself gets mode 0700. With
// tighten, an existing dir is set to 0700 as well. False, with the reason, on failure.
bool MakePrivateDirectory(const std::filesystem::path& dir, bool tighten, std::string* error);

// Replaces file with text, whole or not at all: the text goes into a new file of a unique
// name beside it (nothing planted under a fixed name is ever followed or left to block a
// later run), which gets mode (never more than the caller asks, whatever the umask), is
// flushed, and is renamed over file. False, with the reason, on failure; file is then
// untouched.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, mode_t mode, std::string* error);

}  // namespace divoze
