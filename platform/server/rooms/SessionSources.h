#pragma once
// The relational data sources a session has connected with TV_SQLCNCT (rooms/LibTvSql.cpp).
#include <string_view>

namespace divoze {

class OdbcSource;
class Session;

// The session's connection to the data source of that name (as connected, or else without
// regard to case); nullptr when it holds none.
OdbcSource* ConnectedSource(Session& session, std::string_view dsn);

}  // namespace divoze
