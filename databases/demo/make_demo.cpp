// tolvar_make_demo: makes the demo database DEMO.DB in the personal server's home. It
// starts the personal server when none answers (and ends it again afterwards), so that the
// administrator then starts and ends its own.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "DemoDatabase.h"
#include "Pds.h"
#include "StandInRoot.h"

int main() {
  bool started = false;
  if (!pds::PersonalServerAnswers(500)) {
    const std::string program = (platform::BinDir() / pds::kPersonalServerProgram).string();
    if (pds::SpawnLTVProcess(program, {"NOL"}) != 0) {
      std::fprintf(stderr, "tolvar_make_demo: cannot start %s\n", program.c_str());
      return 1;
    }
    started = true;
    for (int i = 0; i < 100 && !pds::PersonalServerAnswers(200); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  demo::ServerScript session;
  std::string error;
  if (!session.Open(&error)) {
    std::fprintf(stderr, "tolvar_make_demo: no personal server: %s\n", error.c_str());
    return 1;
  }
  std::string message;
  const demo::DemoResult result = demo::MakeDemoDatabase(session, message);
  if (started) {
    session.Run("exit");
    session.Close();
    pds::WaitForLTVShutdown(10000);
  }
  std::fprintf(result == demo::DemoResult::Failed ? stderr : stdout, "tolvar_make_demo: %s (%s)\n", message.c_str(),
               (platform::PersonalServerHome() / "DEMO.DB").c_str());
  return result == demo::DemoResult::Failed ? 1 : 0;
}
