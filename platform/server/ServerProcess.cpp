/*
 * Turns the parsed command line into one of four runs: a personal server, a network server, making
 * a database file or adding a user. Both server runs build a ServerConfig, open their listening
 * socket, and then hand it to the local Serve, which prepares the home directory and blocks until
 * the server stops. The socket stays with the run that opened it, which closes it afterwards.
 * Failures travel back as exit codes, with the message printed by Fail.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "AdminDatabase.h"
#include "Database.h"
#include "Lexer.h"
#include "Logins.h"
#include "Options.h"
#include "PrivateFiles.h"
#include "Server.h"
#include "ServerState.h"
#include "StandInRoot.h"
#include "Rooms.h"

namespace fs = std::filesystem;

namespace divoze {

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitAlreadyRunning = 2;

int Fail(const std::string& message) {
  std::cerr << "divoze: " << message << "\n";
  return kExitFailed;
}

ServerConfig MakeConfig(const Options& o, bool personal) {
  ServerConfig c;
  c.personal = personal;
  std::string system = "UNIX";
  // The option wins over the environment, and the environment over UNIX; an empty variable counts
  // as unset. The result is put in upper case because DriveSystem compares it with exactly "UNIX":
  // a plain "unix" would otherwise switch on drive letters.
  if (const char* env = std::getenv("TOLVAR_SERVER_SYSTEM"); env && *env) system = env;
  if (o.system) system = *o.system;
  c.system = UpperCase(system);
  c.home = o.home ? fs::absolute(*o.home) : (personal ? platform::PersonalServerHome()
                                                      : platform::StandInRoot() / "server");
  c.programDir = platform::ProgramDir();
  return c;
}

// The administrator attaches TVADMIN.DB from a network server's home: an empty one is made
// there when there is none, as the system databases are made at their first use.
bool MakeAdministratorDatabase(const fs::path& home, std::string* error) {
  const fs::path file = home / "TVADMIN.DB";
  std::error_code ec;
  if (fs::exists(file, ec)) return true;
  try {
    Database::Create(file);
  } catch (const DatabaseError& e) {
    if (fs::exists(file, ec)) return true;  // another server made it meanwhile
    *error = e.what();
    return false;
  }
  return true;
}

// Has the name of the Serve in Server.h, and the five-argument call below picks that one. The
// library and the state live in this frame, which is enough because that call returns only after
// the last session has ended.
int Serve(const ServerConfig& config, int listenFd, OpenPolicy& policy, const ConnectionLimits& limits) {
  std::string error;
  if (!MakePrivateDirectory(config.home, false, &error)) return Fail("cannot make the home directory: " + error);
  // A personal server takes no logins and gets no administrator database.
  if (!config.personal && !MakeAdministratorDatabase(config.home, &error)) return Fail(error);
  Library library = BuildLibrary();
  ServerState state(config);
  Serve(listenFd, library, state, policy, limits);
  return 0;
}

int RunPersonal(const Options& o) {
  ServerConfig config = MakeConfig(o, true);
  fs::path socket = platform::PersonalServerSocket();
  fs::path runDir = socket.parent_path();
  std::string error;
  // Only this user may reach the socket: the personal server takes no logins.
  if (!MakePrivateDirectory(runDir, true, &error)) return Fail(error);

  // The lock is held while this server runs; a second one cannot take it.
  int lock = ::open((runDir / "divoze.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  if (lock < 0) return Fail("cannot open the lock file in " + runDir.string());
  // Answers is asked only once the lock was taken, and catches a server that still serves the
  // socket without holding the lock. It has to come before ListenUnix, while the path still
  // belongs to whoever made it.
  if (::flock(lock, LOCK_EX | LOCK_NB) != 0 || Answers(socket.string(), 2000)) {
    ::close(lock);
    std::cerr << "divoze: a personal server is already running\n";
    return kExitAlreadyRunning;
  }
  int fd = wire::ListenUnix(socket.string(), &error);
  if (fd < 0) {
    ::close(lock);
    return Fail("cannot listen on " + socket.string() + ": " + error);
  }
  fs::path pidFile = runDir / "divoze.pid";
  // From here on a failure is kept in rc instead of returned at once, so that the socket, the pid
  // file and the lock are still cleaned up below.
  int rc = 0;
  if (::chmod(socket.c_str(), 0600) != 0) {
    rc = Fail("cannot set the mode of " + socket.string());
  } else if (!ReplaceFile(pidFile, std::to_string(::getpid()) + "\n", 0644, &error)) {
    rc = Fail(error);
  } else {
    AcceptEveryOpen policy;
    rc = Serve(config, fd, policy, o.limits);
  }
  ::close(fd);
  // Both files go while the lock is still held. After the lock is released a new server may have
  // made its own, and these calls would delete them. The lock file itself stays: if it were
  // removed, two processes could each lock a different file under the same name.
  std::error_code ec;
  fs::remove(socket, ec);
  fs::remove(pidFile, ec);
  ::close(lock);
  return rc;
}

int RunNetwork(const Options& o) {
  ServerConfig config = MakeConfig(o, false);
  std::string error;
  int fd = wire::ListenTcp(o.host, o.port, &error);
  if (fd < 0) return Fail("cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + error);
  // Read back from the socket, because with port 0 the system chooses the number.
  const int port = wire::BoundPort(fd);
  std::printf("listening on %d\n", port);
  // Serve blocks from here on, and a line written to a pipe would sit in the buffer until the
  // process ends.
  std::fflush(stdout);
  // A start answers this server's own address: a client opens it under that id.
  const std::string host = (o.host.empty() || o.host == "0.0.0.0") ? std::string("127.0.0.1") : o.host;
  LoginPolicy policy(o.users ? std::optional<fs::path>(fs::absolute(*o.users)) : std::nullopt,
                     host + ":" + std::to_string(port), o.loginDelays);
  int rc = Serve(config, fd, policy, o.limits);
  ::close(fd);
  return rc;
}

int MakeDb(const Options& o) {
  try {
    std::error_code ec;
    // With adminDb an existing file is kept and only prepared; without it Create is called whether
    // or not the file exists.
    if (!o.adminDb || !fs::exists(o.makeDb, ec)) Database::Create(o.makeDb);
    if (o.adminDb) {
      // The default configuration will do, since no server runs here: the state only serves the
      // preparation.
      ServerConfig config;
      ServerState server(config);
      PrepareAdminDatabase(server, o.makeDb);
    }
  } catch (const CommandError& e) {
    return Fail(e.what());
  }
  return 0;
}

int AddUserFromInput(const Options& o) {
  std::string password;
  std::getline(std::cin, password);
  // Input with CR LF line ends leaves a CR after getline, which would otherwise become part of the
  // password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  std::string error;
  bool ok = AddUser(*o.users, o.addUser, password, &error);
  // The writes go through a volatile pointer so that the compiler does not drop them as stores
  // nobody reads.
  volatile char* p = password.data();
  for (std::size_t i = 0; i < password.size(); ++i) p[i] = '\0';
  return ok ? 0 : Fail(error);
}

}  // namespace

int RunDivoze(const std::vector<std::string>& args) {
  std::string error;
  std::optional<Options> o = ParseOptions(args, &error);
  if (!o) {
    std::cerr << "divoze: " << error << "\n" << kUsage;
    return kExitFailed;
  }
  InstallSignalHandlers();
  switch (o->mode) {
    case Options::Mode::Personal: return RunPersonal(*o);
    case Options::Mode::Network: return RunNetwork(*o);
    case Options::Mode::MakeDb: return MakeDb(*o);
    case Options::Mode::AddUser: return AddUserFromInput(*o);
  }
  // Reached only if mode holds none of the four values above.
  return kExitFailed;
}

}  // namespace divoze
