#pragma once
// Buffer sizes of the command channel. Logs and String values start in buffers of the
// interface's usual sizes; a text that fills its buffer is read again into a larger one up
// to kMaxTextBuffer (the largest reply the protocol carries), so no text is cut silently.
#include <QByteArray>
#include <cstring>

namespace session {

inline constexpr qsizetype kLogBufferLength = 32767;
inline constexpr qsizetype kStringBufferLength = 8192;
inline constexpr qsizetype kMaxTextBuffer = 64 * 1024 * 1024;

// Whether the interface filled the whole buffer (its NUL is the last character, or there is
// none): a truncated text that a larger buffer would take further.
inline bool FilledBuffer(const QByteArray& buffer) {
  const void* nul = std::memchr(buffer.constData(), '\0', static_cast<std::size_t>(buffer.size()));
  return !nul || static_cast<const char*>(nul) - buffer.constData() >= buffer.size() - 1;
}

}  // namespace session
