#pragma once
// A private PostgreSQL cluster for a test: made in a temporary directory, owned by the
// postgres user when the test runs as root (initdb refuses root), listening on a Unix
// socket in that directory only (no TCP port), with password authentication for its one
// user. Started by Start, stopped and removed with the object.
#include <QString>
#include <QTemporaryDir>

namespace pgtest {

// The directory of the installed initdb and pg_ctl (the highest version), "" when absent.
QString ServerBinDir();
// The installed PostgreSQL ODBC driver (the wide-character one), "" when absent.
QString OdbcDriverPath();

class Cluster {
 public:
  Cluster();
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // Makes and starts the cluster with user owner and its password; false and *error when
  // a step fails.
  bool Start(const QString& owner, const QString& password, QString* error);
  // Where its socket lies, and the port number in the socket's name.
  QString SocketDir() const { return dir_.path(); }
  int Port() const { return 5432; }

 private:
  bool Run(const QString& program, const QStringList& arguments, QString* error);

  QTemporaryDir dir_;
  bool started_ = false;
};

}  // namespace pgtest
