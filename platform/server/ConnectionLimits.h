#pragma once
// What one server allows its connections. Every value is a server option (see Options.h),
// so tests can lower them.
#include <cstdint>

namespace divoze {

struct ConnectionLimits {
  // Connections served at once; the next one is answered a refusal and closed.
  int maxConnections = 256;
  // Before a session is open (a successful Open): the largest frame taken, and how long
  // the server waits for a whole frame before it drops the connection.
  std::uint32_t loginFrameLimit = 64 * 1024;
  int loginTimeoutMs = 10000;
  // Failed logins after which the connection is closed.
  int failedLoginsPerConnection = 3;
};

}  // namespace divoze
