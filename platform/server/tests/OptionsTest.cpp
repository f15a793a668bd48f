// The command line of divoze: the limits it takes, and the network server it refuses to
// open to everyone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace divoze {
namespace {

// Passes argument lists to ParseOptions and checks which are accepted, what the error says for the
// others, and which values end up in Options. A refused list gives an empty optional and fills the
// error string.
TEST(server_Options, LimitsAndAServerOpenToTheNetworkWithoutLogins) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // a part of the error; nullptr: accepted
  };
  const Case cases[] = {
      {{"--listen", "0.0.0.0:0"}, "without --users would let every client on the network in"},
      {{"--listen", "10.1.2.3:7000"}, "--allow-no-login"},
      {{"--listen", "0.0.0.0:0", "--allow-no-login"}, nullptr},
      {{"--listen", "0.0.0.0:0", "--users", "users"}, nullptr},
      {{"--listen", "127.0.0.2:0"}, nullptr},
      {{"--listen", "7000"}, nullptr},
      {{"NOL", "--max-connections", "0"}, "--max-connections takes a whole number above 0"},
      {{"NOL", "--login-timeout-ms", "ten"}, "--login-timeout-ms takes"},
      {{"NOL", "--login-frame-limit"}, "--login-frame-limit takes"},
      {{"--listen", "0", "--login-delay-ms", "-1"}, "--login-delay-ms takes a number of milliseconds"},
      {{"--listen", "0", "--login-delay-ms", "0", "--login-delay-max-ms", "500"}, nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<Options> o = ParseOptions(c.args, &error);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    if (!c.error) {
      EXPECT_TRUE(o) << line << ": " << error;
    } else {
      EXPECT_FALSE(o) << line;
      EXPECT_NE(error.find(c.error), std::string::npos) << line << ": " << error;
    }
  }

  std::string error;
  // Three different numbers, so that a value stored in the wrong field would show.
  auto o = ParseOptions({"NOL", "--max-connections", "3", "--login-frame-limit", "100", "--login-timeout-ms", "50"},
                        &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->limits.maxConnections, 3);
  EXPECT_EQ(o->limits.loginFrameLimit, 100u);
  EXPECT_EQ(o->limits.loginTimeoutMs, 50);
  // The 0 must arrive as 0 and not be taken for an option left out.
  o = ParseOptions({"--listen", "0", "--login-delay-ms", "0", "--login-delay-max-ms", "500"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->loginDelays.first.count(), 0);
  EXPECT_EQ(o->loginDelays.max.count(), 500);
}

}  // namespace
}  // namespace divoze
