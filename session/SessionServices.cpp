/*
 * Builds one set of hooks on first use and hands it out by reference, so a replaced member serves
 * later callers.
 */
#include "SessionServices.h"

#include <cstring>
#include <string>

#include "StandInRoot.h"

namespace {

// The size test is >= to leave room for the NUL: a buffer of 4096 takes at most 4095 bytes.
int DefaultMdlinkPath(char* buffer, int bufferLength) {
  std::string dir = platform::BinDir().string();
  if (!buffer || bufferLength <= 0 || dir.size() >= static_cast<std::size_t>(bufferLength)) return 0;
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return static_cast<int>(dir.size());
}

SessionServices Defaults() {
  SessionServices s;
  s.QP_GetMdlinkPath = DefaultMdlinkPath;
  s.GetSelectedContext = [] { return QStringLiteral("LOCAL"); };
  return s;
}

SessionServices& Installed() {
  static SessionServices s = Defaults();
  return s;
}

}  // namespace

SessionServices& Services() { return Installed(); }

void ResetServices() { Installed() = Defaults(); }
