#pragma once
// The server directory chooser of a network session: a directory outline of the server's
// file system filled by server commands as in the server file chooser, with a drive list on
// a server other than UNIX. OK writes the directory to the target its Tag names
// (frmremdirRules.h) and to g_strCurrentDir; Cancel changes nothing.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace controls {
class Outline;
}

class frmremdir : public QDialog {
  Q_OBJECT
 public:
  // tag: where OK writes the directory ("FILE_NEW", "DIR_DUZUZ", anything else: the export).
  explicit frmremdir(const QString& tag, QWidget* parent = nullptr);

  // 0 OK, 1 Cancel.
  void cmdBrowse_Click(int index);
  void cboDrives_Click();
  void otlRemFiles_DblClick();

  QString Tag() const { return m_tag; }
  QString Directory() const { return m_strDir; }

  QLabel* lblNew[4] = {};  // 0 the prompt line, 3 "Directories:"
  QLabel* lblCurrDir = nullptr;
  controls::Outline* otlRemFiles = nullptr;
  QLabel* LblDrives = nullptr;
  QComboBox* cboDrives = nullptr;
  QPushButton* cmdBrowse[2] = {};
  QPushButton* cmdHelp = nullptr;

 protected:
  void reject() override;  // Esc and the control-menu close

 private:
  void LoadCaptions();
  void ListRemoteDirs();
  void LoadDrives();

  QString m_tag;
  QString m_strDir;
  bool m_bDrivesReady = false;
};
