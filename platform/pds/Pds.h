#pragma once
// The directory and personal-server library: where the client interface and the personal
// server live, the product directories of the product family, and starting and awaiting
// the personal server process.
//
// Every place derives from the stand-in root (platform/common/StandInRoot.h):
//   client interface      platform::BinDir()                 (TOLVAR_BIN, else the program's directory)
//   personal server       platform::BinDir(), when it holds the program `divoze`
//   product directories   platform::ProductDir(code)         (<root>/products/<code>), when it exists
//
// The directory routines write a NUL-terminated text into the caller's buffer and return
// its length in bytes; 0 when there is nothing to report or the buffer is too small.
#include <string>
#include <vector>

namespace pds {

// The file name of the personal server's program.
inline constexpr const char* kPersonalServerProgram = "divoze";

int QP_GetMdlinkPath(char* buffer, int bufferLength);
// productCode: letters and digits only ("kvr317", "kvn317"); anything else reports nothing.
int QP_GetQuorvex16ProductDir(const char* productCode, char* buffer, int bufferLength);
int QP_GetPersonalTolvarPath(char* buffer, int bufferLength);

// Starts `program` with `arguments` as a process of its own (its own session, standard
// input from /dev/null, output appended to <root>/run/divoze-start.log, no descriptor of
// this program inherited) and returns at once. No shell is involved: the program path and
// every argument reach the program exactly as given. Returns 0 when the process was
// started, else the system's error number (ENOENT for a missing program, ...).
int SpawnLTVProcess(const std::string& program, const std::vector<std::string>& arguments);

// The process id of the personal server this program knows: the one SpawnLTVProcess
// started last while it still runs, else the one named by the personal server's pid file
// (<root>/run/divoze.pid) when that process runs the personal server's program and holds
// this root's lock file (<root>/run/divoze.lock); 0 when none is known.
int KnownPersonalServerPid();

// Waits until the personal server this program knows (see KnownPersonalServerPid) has
// ended, at most timeoutMs milliseconds. True when it has ended or none was known; false
// when it still runs after the time limit.
bool WaitForLTVShutdown(int timeoutMs = 10000);

// Whether the personal server answers on its socket: connects and sends a Ping, waiting at
// most timeoutMs for the answer. This stands in for looking up the server's window.
bool PersonalServerAnswers(int timeoutMs = 500);

}  // namespace pds
