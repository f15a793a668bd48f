#pragma once
// The server file chooser of a network session: a file-open window whose directory
// outline, drive list and file list are filled by commands sent to the server, so that the
// user browses the server's file system. ChooseFile (ChooseFile.h) shows it; the chosen
// path (slashes as separators) is left in g_strRemoteFileChoice, "" when cancelled.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace controls {
class Outline;
}

class frmRemFile : public QDialog {
  Q_OBJECT
 public:
  explicit frmRemFile(QWidget* parent = nullptr);
  ~frmRemFile() override;  // g_strRemoteFileMode is "" after every close

  // Lists the current directory (else "/") and fills the lists. False when neither could
  // be listed: the window is then not to be shown.
  bool Load();
  // 0 OK, 1 Cancel.
  void cmdRemFiles_Click(int index);

  // The handlers of the lists, as the user's actions run them.
  void cboSpecTypes_Click();
  void cboDrives_Click();
  void otlRemFiles_DblClick();
  void lstRemFileList_Click();

  QLineEdit* txtFileSpec = nullptr;
  QListWidget* lstRemFileList = nullptr;
  controls::Outline* otlRemFiles = nullptr;
  QComboBox* cboSpecTypes = nullptr;
  QComboBox* cboDrives = nullptr;
  QLabel* LblDrives = nullptr;
  QLabel* lblCurrDir = nullptr;
  QLabel* lblServer = nullptr;
  QLabel* lblCurrSrvr = nullptr;
  QLabel* lblRemFile[3] = {};
  QPushButton* cmdRemFiles[2] = {};
  QPushButton* cmdHelp = nullptr;

  // Loads the window, and when a listing succeeded shows it modally with the title;
  // returns g_strRemoteFileChoice.
  static QString ChooseRemoteFile(QWidget* parent, const QString& title);

 protected:
  void reject() override;  // Esc and the control-menu close

 private:
  void LoadCaptions();
  bool ListRemoteDirs();
  void ListRemoteFiles(const QString& pattern);
  void LoadDrives();
  QString TypePattern() const;

  bool m_bDrivesReady = false;
  bool m_bFillingFiles = false;
};
