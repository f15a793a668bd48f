#pragma once
// The connect dialog: lists the connection descriptions by their display names, hands the
// chosen one to Connect, and remembers whether it becomes the default connection (Save
// Settings) and whether the dialog is shown at the next start.
#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QListWidget;
class QPushButton;

class TolConn : public QDialog {
  Q_OBJECT
 public:
  explicit TolConn(QWidget* parent = nullptr);

  // Loads the dialog, shows it modally and returns when it has closed.
  static void ShowModal(QWidget* parent);

  void LoadCaptions();
  // Lists every connection of type 0 (item data = its 1-based position in the collection),
  // selects the first and enables OK and the two boxes only when there is one.
  void LoadConnections();
  void cmdOK_Click();
  void CmdCancel_Click();
  void cmdHelp_Click();

  QLabel* lblTolConnections;
  QListWidget* lstconnection;
  QCheckBox* chkSave;
  QCheckBox* ChkPrompt;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool m_bClosing = false;
};
