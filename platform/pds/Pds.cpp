/*
 * Each query builds a path from the platform helpers, checks the disk where existence matters, and
 * hands the text to Report, which alone writes the caller's buffer.
 */
#include "Pds.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "StandInRoot.h"

namespace fs = std::filesystem;

namespace pds {

namespace {

int Report(const std::string& text, char* buffer, int bufferLength) {
  if (!buffer || bufferLength <= 0) return 0;
  // The >= leaves room for the NUL: a 10-byte path needs bufferLength 11; with 10 the caller gets
  // an empty string, never a cut path.
  if (text.empty() || text.size() >= static_cast<std::size_t>(bufferLength)) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<int>(text.size());
}

bool IsDirectory(const fs::path& p) {
  // With an error_code, a failed lookup yields false instead of throwing.
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsProgram(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool IsProductCode(const char* code) {
  if (!code || !*code) return false;
  for (const char* c = code; *c; ++c) {
    // The cast matters because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  }
  return true;
}

}  // namespace

int QP_GetMdlinkPath(char* buffer, int bufferLength) {
  return Report(platform::BinDir().string(), buffer, bufferLength);
}

int QP_GetQuorvex16ProductDir(const char* productCode, char* buffer, int bufferLength) {
  // Checked before the code becomes part of a path, so "../outside" never reaches ProductDir.
  if (!IsProductCode(productCode)) return Report("", buffer, bufferLength);
  fs::path dir = platform::ProductDir(productCode);
  return Report(IsDirectory(dir) ? dir.string() : std::string(), buffer, bufferLength);
}

int QP_GetPersonalTolvarPath(char* buffer, int bufferLength) {
  fs::path dir = platform::BinDir();
  return Report(IsProgram(dir / kPersonalServerProgram) ? dir.string() : std::string(), buffer, bufferLength);
}

}  // namespace pds
