#pragma once
// One running instance of a program per stand-in root. The first start holds a lock file
// in <root>/run and listens on a local socket beside it; a later start finds the lock
// held, asks the running instance over the socket to bring its window to the front, and
// learns whether a window was activated.
//
// The lock's owner is known by its process id, so a lock left behind by a process that
// died no longer counts. The socket accepts connections of the same user only.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace platform::win {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role { Primary, Secondary, Failed };

  // `name` names the program ("zadmin"): the lock is <root>/run/<name>.lock.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // Primary: this process is the one instance and now answers later starts.
  // Secondary: another instance runs and has been asked to activate its window (waiting
  // at most `waitMs` for its answer). Failed: the run directory cannot be used.
  Role Claim(int waitMs = 3000);

  // Secondary only: the running instance answered that it activated a window.
  bool RunningInstanceActivated() const { return m_activated; }

  // Primary only: run when a later start asks; answers whether a window was activated.
  void SetActivationHandler(std::function<bool()> handler) { m_handler = std::move(handler); }

  QString LockPath() const;
  QString SocketPath() const;

 private:
  void OnNewConnection();

  QString m_name;
  std::unique_ptr<QLockFile> m_lock;
  QLocalServer* m_server = nullptr;
  std::function<bool()> m_handler;
  bool m_activated = false;
};

}  // namespace platform::win
