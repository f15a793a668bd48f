/*
 * Builds the browser's surroundings in a fixed order: client interface, session, read-only attach,
 * then the shown outline wired to the global browser pointer. The destructor undoes the global
 * parts in reverse.
 */
#include "BrowserBench.h"

#include "AppState.h"
#include "BenchSupport.h"
#include "CommandChannel.h"
#include "SessionState.h"

namespace bench {

BrowserBench::BrowserBench(const char* program, const std::string& database) {
  // Here -1 is the success value.
  if (LoadMdlinkLibrary() != -1) Die(program, "cannot load the client interface");
  if (!OpenSession(QString())) Die(program, "cannot open a session");
  g_bGeneralMode = true;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  const QString attach = QStringLiteral("dtb attach '") + QString::fromStdString(database) + QStringLiteral(".DB' ro");
  if (!ServerExecute(attach)) Die(program, "cannot attach " + database + ".DB");
  outline.resize(300, 700);
  outline.show();
  window.otlDB = &outline.Items();
  QObject::connect(&outline, &controls::Outline::Expanded, [](int i) { BrowserExpandNotification(i); });
  g_frmBrowser = &window;
}

BrowserBench::~BrowserBench() {
  // The window is a member about to be destroyed, so the global must stop pointing at it.
  g_frmBrowser = nullptr;
  CloseSession();
  FreeMdlinkLibrary();
}

}  // namespace bench
