/*
 * Starts a session in the server's home directory, with attachments of its own.
 */
#include "Session.h"

#include "ServerState.h"

namespace divoze {

Session::Session(ServerState& server)
    : currentDir(server.config().home), server_(server), databases_(std::make_unique<Attachments>(server)) {}

Session::~Session() = default;

}  // namespace divoze
