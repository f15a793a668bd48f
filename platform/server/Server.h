#pragma once
// Serves clients on a listening socket, a thread per connection, until the server is
// asked to stop (the `exit` statement, SIGTERM or SIGINT). A client that goes away, even
// in the middle of a command, only ends its own session.
#include "ClientSession.h"
#include "ConnectionLimits.h"
#include "Library.h"
#include "ServerState.h"

namespace divoze {

// Ignores SIGPIPE; SIGTERM and SIGINT stop a running Serve.
void InstallSignalHandlers();

// Returns when the server stops, after every session has ended.
void Serve(int listenFd, const Library& library, ServerState& server, OpenPolicy& policy,
           const ConnectionLimits& limits = {});

// Asks a server on the Unix socket whether it answers (a Ping within waitMs).
bool Answers(const std::string& socketPath, int waitMs);

}  // namespace divoze
