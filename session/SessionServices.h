#pragma once
// What the session needs from outside itself, as replaceable hooks: the directory library's
// client-interface path and the browser's selected context. Defaults serve until start-up
// wires the real ones; tests replace them.
#include <QString>
#include <functional>

struct SessionServices {
  // Writes the client interface's directory into buffer (NUL-terminated) and returns its
  // length in bytes; 0 when the client interface is not installed. Default: TOLVAR_BIN,
  // else the program's own directory.
  std::function<int(char* buffer, int bufferLength)> QP_GetMdlinkPath;
  // The Director context of the object selected in the browser. Default: "LOCAL".
  std::function<QString()> GetSelectedContext;
};

// The installed hooks (the defaults until replaced).
SessionServices& Services();
// Puts the default hooks back.
void ResetServices();
