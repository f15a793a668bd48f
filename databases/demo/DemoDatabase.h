#pragma once
// The demo database: a small database of the personal server's home (DEMO.DB) with a few
// dimensions and their values, variables with data, a formula, a relation, a valueset, a
// model and a program, made through the commands the definition window sends (VDL.DfnObj
// and the label properties after it) and the server's data programs.
#include <string>
#include <vector>

#include "ServerScript.h"

namespace demo {

// The command texts that make it, in order (each is one request).
const std::vector<std::string>& DemoStatements();

enum class DemoResult { Made, AlreadyThere, Failed };
// Makes the demo database through the session; an existing DEMO.DB is left as it is.
// message says what happened (the server's log on a failure).
DemoResult MakeDemoDatabase(ServerScript& session, std::string& message);

}  // namespace demo
