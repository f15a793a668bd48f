/*
 * Gives the connection tests surroundings of their own: a temporary directory that environment
 * variables point to, and real server processes whose lifetime the test controls. The recorder
 * notes the texts of a call and then passes it on to the real interface, so a test sees what was
 * sent without changing the outcome. Servers are started as child processes and waited for with a
 * deadline, so a server that fails to come up makes a test fail instead of hang. File searches and
 * the cleanup of a server started by the tested code complete the set.
 */
#include "ConnectTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "Pds.h"
#include "Profile.h"
#include "StandInRoot.h"

extern char** environ;

namespace connecttest {

using namespace std::chrono_literals;

ScopedEnv::ScopedEnv(const char* name, const QString& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    old_ = old;
    // Keeps a variable that was set to an empty text apart from one that was not set, since the
    // destructor must restore the first and remove the second.
    had_ = true;
  }
  ::setenv(name, value.toLocal8Bit().constData(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
  else ::unsetenv(name_.c_str());
}

StandInRoot::StandInRoot(const QString& programDirName) : programDirName_(programDirName) {
  root_ = std::make_unique<ScopedEnv>("TOLVAR_ROOT", dir_.path());
  // Both settings are declared after dir_ in the class, so they are undone before the temporary
  // directory is removed.
  zadmin_ = std::make_unique<ScopedEnv>("TOLVAR_ZADMIN_DIR", ProgramDir());
  QDir().mkpath(ProgramDir());
}

QString StandInRoot::Path(const QString& relative) const {
  return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
}

QString StandInRoot::ConnectionProductDir() const {
  return QString::fromStdString(platform::ProductDir("kvr317").string());
}

void StandInRoot::WriteConnectionPath(const QString& value) const {
  QDir().mkpath(ConnectionProductDir());
  platform::win::WritePrivateProfileString("General", "ConnectionPath", value.toStdString(),
                                           (ConnectionProductDir() + QStringLiteral("/ZCONNECT.INI")).toStdString());
}

void StandInRoot::WriteZcf(const QString& path, const std::map<QString, QString>& keys) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  QString lastSection;
  // The map is sorted, so keys with the same "Section/" prefix come together and each section gets
  // one header. "General/A" and "General/B" become [General] followed by the lines for A and B.
  for (const auto& [sectionKey, value] : keys) {
    const int slash = static_cast<int>(sectionKey.indexOf(QLatin1Char('/')));
    const QString section = sectionKey.left(slash);
    if (section != lastSection) {
      f.write(("[" + section + "]\r\n").toUtf8());
      lastSection = section;
    }
    f.write((sectionKey.mid(slash + 1) + "=" + value + "\r\n").toUtf8());
  }
}

int RecordingMdlink::MdSetHostIdentity(const char* u, const char* d, const char* p) {
  // Noted before the call is passed on, so refused attempts are listed too. The password goes to
  // the inner interface but is left out of the record.
  identities << QStringLiteral("host:%1/%2").arg(QString::fromUtf8(u), QString::fromUtf8(d));
  return inner_->MdSetHostIdentity(u, d, p);
}

int RecordingMdlink::MdSetDomainIdentity(const char* u, const char* d, const char* p) {
  identities << QStringLiteral("domain:%1/%2").arg(QString::fromUtf8(u), QString::fromUtf8(d));
  return inner_->MdSetDomainIdentity(u, d, p);
}

int RecordingMdlink::MdStartServer(const char* s, const char* u, const char* p, char* b, int l) {
  // The buffer b is filled by the inner interface, so the caller receives the real id of the
  // started server.
  started << QString::fromUtf8(s);
  startUsers << QString::fromUtf8(u);
  return inner_->MdStartServer(s, u, p, b, l);
}

int RecordingMdlink::MdOpen(const char* t, int r, intptr_t h, int m) {
  opened << QString::fromUtf8(t);
  openModes.push_back(m);
  return inner_->MdOpen(t, r, h, m);
}

int RecordingMdlink::MdServerExecute(int s, const char* c) {
  executed << QString::fromUtf8(c);
  return inner_->MdServerExecute(s, c);
}

// The programs lie beside the tests (TOLVAR_BIN, else the test program's own directory).
QString BinPath(const QString& name) {
  return QString::fromStdString(platform::BinDir().string()) + QLatin1Char('/') + name;
}

bool HaveServerBinaries() {
  return QFileInfo::exists(BinPath(QStringLiteral("divoze"))) &&
         QFileInfo::exists(BinPath(QStringLiteral("libzwmdlr32.so"))) &&
         QFileInfo::exists(BinPath(QStringLiteral("TVADMIN.DB")));
}

namespace {

// Runs the server program with arguments, feeding `input` to it; true when it exits with 0.
bool RunServerTool(const QStringList& arguments, const QByteArray& input) {
  int in[2];
  // Close-on-exec keeps the pipe's own ends out of the child. If it inherited the write end, it
  // would never see the end of its input. The copy made on descriptor 0 does not carry the flag
  // and stays open.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  std::string program = BinPath(QStringLiteral("divoze")).toStdString();
  std::vector<std::string> store{program};
  for (const QString& a : arguments) store.push_back(a.toStdString());
  std::vector<char*> argv;
  // The pointers lead into the strings of store, so store must not grow or go away until the
  // process has been started.
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  if (rc != 0) {
    ::close(in[1]);
    return false;
  }
  if (!input.isEmpty()) {
    [[maybe_unused]] ssize_t n = ::write(in[1], input.constData(), static_cast<size_t>(input.size()));
  }
  ::close(in[1]);
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + 20s;
  // Polls instead of blocking, so a tool that hangs is killed and collected after 20 seconds and
  // counts as failed.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool MakeDatabase(const QString& path) { return RunServerTool({QStringLiteral("--make-db"), path}, {}); }

bool AddServerUser(const QString& usersFile, const QString& user, const QString& password) {
  // The password travels through standard input, ended by a newline, because arguments can be seen
  // in the process list.
  return RunServerTool({QStringLiteral("--users"), usersFile, QStringLiteral("--add-user"), user},
                       password.toUtf8() + '\n');
}

namespace {

// Starts the server program as a child that ends when the test process ends, even when the
// test is killed; stdoutFd (or /dev/null when -1) becomes its standard output.
pid_t SpawnChild(const std::vector<std::string>& args, int stdoutFd) {
  std::vector<std::string> store = args;
  // The argument array is built before the fork, since allocating memory in the child of a
  // threaded process can deadlock.
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  // The parent returns here, with 0 standing for a failed fork. Callers test for that value.
  if (pid != 0) return pid < 0 ? 0 : pid;
  // The child: only calls that are safe after fork.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the death signal was requested, and then the signal would
  // never come. A changed parent id reveals this, and the child ends itself.
  if (::getppid() != parent) ::_exit(127);
  int out = stdoutFd >= 0 ? stdoutFd : ::open("/dev/null", O_WRONLY);
  // The duplicate on descriptor 1 loses the close-on-exec flag, so it survives the exec while the
  // pipe's original ends are closed.
  if (out >= 0) ::dup2(out, 1);
  ::execve(argv[0], argv.data(), environ);
  ::_exit(127);
}

}  // namespace

bool ServerProcess::StartPersonal() {
  Stop();
  pid_ = SpawnChild({BinPath(QStringLiteral("divoze")).toStdString(), "NOL"}, -1);
  if (pid_ == 0) return false;
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    // A running process is not yet a ready one, so it is pinged until it answers. After a timeout
    // the process stays in pid_ for Stop to end.
    if (pds::PersonalServerAnswers(200)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

bool ServerProcess::StartNetwork(const QStringList& extraArguments) {
  Stop();
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return false;
  // Port 0 lets the system pick a free port, so tests do not collide. The server reports the
  // chosen one in its first line of output.
  std::vector<std::string> args{BinPath(QStringLiteral("divoze")).toStdString(), "--listen", "127.0.0.1:0"};
  for (const QString& a : extraArguments) args.push_back(a.toStdString());
  pid_ = SpawnChild(args, out[1]);
  ::close(out[1]);
  if (pid_ == 0) {
    ::close(out[0]);
    return false;
  }
  // The first line is "listening on PORT".
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // The short poll returns to the loop condition, so the deadline holds even when the server
    // prints nothing.
    if (::poll(&p, 1, 100) <= 0) continue;
    char c[256];
    ssize_t n = ::read(out[0], c, sizeof c);
    // A read of 0 means the server closed its output, usually because it ended, so waiting on
    // would be pointless.
    if (n <= 0) break;
    line.append(c, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  const std::string prefix = "listening on ";
  auto at = line.find(prefix);
  if (at == std::string::npos) return false;
  // For "listening on 40123" the conversion starts after the prefix and stops at the line end,
  // giving 40123. Text that is not a number gives 0, which counts as a failed start.
  port_ = std::atoi(line.c_str() + at + prefix.size());
  return port_ > 0;
}

void ServerProcess::Stop() {
  // The guard matters because kill with 0 or -1 would signal whole groups of processes, the test
  // itself included. It also makes a second Stop do nothing.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = 0;
  port_ = 0;
}

QStringList FilesHolding(const QString& dir, const QByteArray& needle) {
  QStringList hits;
  // Hidden and system files are included, so a secret in a dot file is found as well.
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) hits << path;
  }
  return hits;
}

void StopKnownPersonalServer() {
  for (int i = 0; i < 3; ++i) {
    // The id is asked for again in every round, so the loop ends as soon as no server is known,
    // and after three rounds at the latest.
    int pid = pds::KnownPersonalServerPid();
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    pds::WaitForLTVShutdown(5000);
  }
}

}  // namespace connecttest
