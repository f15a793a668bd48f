/*
 * Makes a throwaway PostgreSQL cluster by running the installed initdb and pg_ctl as child
 * processes. Start prepares the temporary directory, creates the data directory and waits for the
 * server to come up. Both programs go through Run, which changes to the postgres user when the
 * test runs as root. Only a completed Start sets started_, and the destructor stops a server only
 * when that flag is set.
 */
#include "PgCluster.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QVersionNumber>

namespace pgtest {

namespace {

constexpr const char* kServerUser = "postgres";

QString Data(const QTemporaryDir& dir) { return dir.path() + "/data"; }

}  // namespace

// Versions are compared as numbers, not as text: 10 beats 9.6, though "10" sorts before "9.6". A
// directory lacking either program is skipped, whatever its version.
QString ServerBinDir() {
  QString best;
  QVersionNumber bestVersion;
  const QDir root("/usr/lib/postgresql");
  for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString bin = root.filePath(version + "/bin");
    if (!QFile::exists(bin + "/initdb") || !QFile::exists(bin + "/pg_ctl")) continue;
    const QVersionNumber v = QVersionNumber::fromString(version);
    if (best.isEmpty() || v > bestVersion) {
      best = bin;
      bestVersion = v;
    }
  }
  return best;
}

QString OdbcDriverPath() {
  for (const QString& dir : QDir("/usr/lib").entryList({"*-linux-gnu"}, QDir::Dirs)) {
    const QString path = "/usr/lib/" + dir + "/odbc/psqlodbcw.so";
    if (QFile::exists(path)) return path;
  }
  return QFile::exists("/usr/lib/odbc/psqlodbcw.so") ? QString("/usr/lib/odbc/psqlodbcw.so") : QString();
}

Cluster::Cluster() : dir_(QDir::tempPath() + "/tolvar-pg-XXXXXX") {}

Cluster::~Cluster() {
  // The destructor body runs before dir_ is destroyed, so the server has stopped (-w waits for it)
  // before its files are removed. The immediate mode skips the shutdown checkpoint, which is no
  // loss for data about to be deleted.
  if (started_) Run(ServerBinDir() + "/pg_ctl", {"-D", Data(dir_), "-m", "immediate", "-w", "stop"}, nullptr);
}

bool Cluster::Run(const QString& program, const QStringList& arguments, QString* error) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setWorkingDirectory(dir_.path());
  if (::geteuid() == 0) {
    p.start("runuser", QStringList{"-u", kServerUser, "--", program} + arguments);
  } else {
    p.start(program, arguments);
  }
  // The limit of 120 seconds must stay above the 60 that pg_ctl is given in Start, so that pg_ctl
  // reports its own timeout first.
  const bool ran = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!ran && error) *error = QFileInfo(program).fileName() + " failed: " + QString::fromLocal8Bit(p.readAll());
  return ran;
}

bool Cluster::Start(const QString& owner, const QString& password, QString* error) {
  if (!dir_.isValid()) {
    *error = "no temporary directory";
    return false;
  }
  // QTemporaryDir makes the directory accessible to its owner only, so postgres could not enter it
  // while root owns it.
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam(kServerUser);
    if (!pw || ::chown(dir_.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
      *error = "cannot hand the cluster's directory to the postgres user";
      return false;
    }
  }
  // The password goes to initdb in a file that is gone again once the cluster is made.
  const QString pwfile = dir_.path() + "/pw";
  {
    QFile f(pwfile);
    if (!f.open(QIODevice::WriteOnly) || f.write(password.toUtf8() + "\n") < 0) {
      *error = "cannot write the password file";
      return false;
    }
  }
  ::chmod(pwfile.toLocal8Bit().constData(), 0644);
  const QString bin = ServerBinDir();
  const bool made = Run(bin + "/initdb", {"-D", Data(dir_), "-U", owner, "--auth=scram-sha-256", "--pwfile=" + pwfile,
                                          "-E", "UTF8", "--locale=C", "-N"},
                        error);
  // Removed before the result is checked, so a failed initdb leaves no password file either.
  QFile::remove(pwfile);
  if (!made) return false;
  // With no listen address the port only forms part of the socket's file name, so clusters in
  // different directories can share the number 5432.
  const QString options = QString("-k '%1' -c listen_addresses='' -p %2").arg(dir_.path()).arg(Port());
  if (!Run(bin + "/pg_ctl", {"-D", Data(dir_), "-l", dir_.path() + "/server.log", "-w", "-t", "60", "-o", options,
                             "start"},
           error))
    return false;
  started_ = true;
  return true;
}

}  // namespace pgtest
