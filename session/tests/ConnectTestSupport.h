#pragma once
// Shared pieces of the connection tests: a fresh stand-in root per test, connection files
// and ZCONNECT.INI, a client interface that forwards to the real one and records what is
// sent, servers started and stopped by the test, and a search of files for a secret.
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IMdlink.h"

namespace connecttest {

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// A temporary stand-in root (TOLVAR_ROOT) with the program's directory (TOLVAR_ZADMIN_DIR)
// inside it; both are removed at the end.
class StandInRoot {
 public:
  // programDirName may hold blanks, so that paths with blanks are exercised.
  explicit StandInRoot(const QString& programDirName = QStringLiteral("prog dir"));
  QString Path(const QString& relative = QString()) const;
  QString ProgramDir() const { return Path(programDirName_); }
  QString ConnectionProductDir() const;
  // ZCONNECT.INI [General] ConnectionPath.
  void WriteConnectionPath(const QString& value) const;
  // Writes a connection file from "Section/Key" -> value pairs (a directory is created).
  static void WriteZcf(const QString& path, const std::map<QString, QString>& keys);

 private:
  QTemporaryDir dir_;
  QString programDirName_;
  std::unique_ptr<ScopedEnv> root_, zadmin_;
};

// Forwards every routine to another client interface and records the texts that go out
// (never a password).
class RecordingMdlink : public IMdlink {
 public:
  explicit RecordingMdlink(IMdlink* inner) : inner_(inner) {}
  QStringList executed;           // MdServerExecute texts
  QStringList opened;             // MdOpen texts
  std::vector<int> openModes;     // MdOpen login modes
  QStringList started;            // MdStartServer server strings
  QStringList startUsers;         // MdStartServer users
  QStringList identities;         // "host:user/domain" or "domain:user/domain"

  int MdTaskInit(const char* t, intptr_t h, int a, int b, int c) override { return inner_->MdTaskInit(t, h, a, b, c); }
  void MdTaskDestroy() override { inner_->MdTaskDestroy(); }
  int MdSetHostIdentity(const char* u, const char* d, const char* p) override;
  int MdSetDomainIdentity(const char* u, const char* d, const char* p) override;
  int MdStartServer(const char* s, const char* u, const char* p, char* b, int l) override;
  int MdOpen(const char* t, int r, intptr_t h, int m) override;
  int MdGetLastError() override { return inner_->MdGetLastError(); }
  void MdClose(int s) override { inner_->MdClose(s); }
  int MdServerExecute(int s, const char* c) override;
  int MdResponseLog(int r, char* b, int l) override { return inner_->MdResponseLog(r, b, l); }
  int MdResponseOutcome(int r) override { return inner_->MdResponseOutcome(r); }
  int MdResponseNumData(int r) override { return inner_->MdResponseNumData(r); }
  int MdResponseData(int r, int b) override { return inner_->MdResponseData(r, b); }
  void MdFree(int h) override { inner_->MdFree(h); }
  int MdDataNumEdges(int d) override { return inner_->MdDataNumEdges(d); }
  int MdDataEdgeName(int d, int e, char* b, int l) override { return inner_->MdDataEdgeName(d, e, b, l); }
  int MdDataEdgeNumValues(int d, int e) override { return inner_->MdDataEdgeNumValues(d, e); }
  int MdDataEdgeValue(int d, int v, char* b, int l) override { return inner_->MdDataEdgeValue(d, v, b, l); }
  int MdDataNumFields(int d) override { return inner_->MdDataNumFields(d); }
  int MdDataFieldTypeAny(int d, int f) override { return inner_->MdDataFieldTypeAny(d, f); }
  int MdDataFieldTypeCurrent(int d, int f) override { return inner_->MdDataFieldTypeCurrent(d, f); }
  int MdDataFieldLengthCurrent(int d, int f) override { return inner_->MdDataFieldLengthCurrent(d, f); }
  int MdDataFieldHasValue(int d, int f) override { return inner_->MdDataFieldHasValue(d, f); }
  int16_t MdDataFieldBoolean(int d, int f) override { return inner_->MdDataFieldBoolean(d, f); }
  int32_t MdDataFieldDate(int d, int f) override { return inner_->MdDataFieldDate(d, f); }
  int MdDataFieldID(int d, int f, char* b, int l) override { return inner_->MdDataFieldID(d, f, b, l); }
  int32_t MdDataFieldLong(int d, int f) override { return inner_->MdDataFieldLong(d, f); }
  float MdDataFieldSingle(int d, int f) override { return inner_->MdDataFieldSingle(d, f); }
  double MdDataFieldDouble(int d, int f) override { return inner_->MdDataFieldDouble(d, f); }
  int MdDataFieldString(int d, int f, char* b, int l) override { return inner_->MdDataFieldString(d, f, b, l); }
  int MdDataReset(int d, int r) override { return inner_->MdDataReset(d, r); }
  int MdDataNext(int d, int r) override { return inner_->MdDataNext(d, r); }

 private:
  IMdlink* inner_;
};

// A server process started by a test, killed when the object goes.
class ServerProcess {
 public:
  ServerProcess() = default;
  ~ServerProcess() { Stop(); }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // `divoze NOL`: true once it answers a ping (at most 10 s).
  bool StartPersonal();
  // `divoze --listen 127.0.0.1:0 <extra>`: true once it printed its port.
  bool StartNetwork(const QStringList& extraArguments);
  int Port() const { return port_; }
  QString Address() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
  pid_t Pid() const { return pid_; }
  void Stop();

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

QString BinPath(const QString& name);
bool HaveServerBinaries();
// Makes an empty server database file at path with the server's own tool.
bool MakeDatabase(const QString& path);
// Adds a login to a users file with the server's own tool (the password goes in on its
// standard input).
bool AddServerUser(const QString& usersFile, const QString& user, const QString& password);
// Every file under dir whose bytes hold needle.
QStringList FilesHolding(const QString& dir, const QByteArray& needle);
// Kills the personal server this program knows (started by the code under test).
void StopKnownPersonalServer();

}  // namespace connecttest
