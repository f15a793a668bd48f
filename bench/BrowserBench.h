#pragma once
// What the browser benchmarks share: the administrator's own session on the personal
// server of the current stand-in root, a database of it attached read-only, and the
// browser's model over an outline shown in its window (offscreen), wired as the browser
// window wires it. The session ends with the object.
#include <string>

#include "Outline.h"
#include "modBrowser.h"

namespace bench {

class BrowserBench {
 public:
  // Dies (naming the program) when the client interface, the session or the attach fails.
  BrowserBench(const char* program, const std::string& database);
  ~BrowserBench();
  BrowserBench(const BrowserBench&) = delete;
  BrowserBench& operator=(const BrowserBench&) = delete;

  controls::Outline outline;
  BrowserWindow window;
};

}  // namespace bench
