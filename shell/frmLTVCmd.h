#pragma once
// The command window: the user types commands of the server's command language, executes
// them line by line and reads each reply's log in the results box, which keeps the newest
// 30,000 characters. While open it is the link source of the topic "CMD_RESULT"
// (frmLTVCmdRules.h).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmLTVCmd : public QDialog {
  Q_OBJECT
 public:
  explicit frmLTVCmd(QWidget* parent = nullptr);
  ~frmLTVCmd() override;

  void cmdSend_Click();
  void cmdClear_Click();
  void cmdClose_Click();
  // Adds a text to the results (see AppendedResults) and shows their end.
  void AppendResult(const QString& text);

  // The command box's text with its line breaks as CR LF; setting it presets a command.
  QString CommandText() const;
  void SetCommandText(const QString& text);
  // The results as kept, CR LF line ends.
  QString Results() const { return m_results; }

  QLabel* Label1 = nullptr;
  QPlainTextEdit* txtLTVCmd = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* txtLTVResult = nullptr;
  QLineEdit* txtZOutput = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdClear = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdHelp = nullptr;

  // Shows the window modally, the command box preset with command when it is not empty.
  static void ShowModal(QWidget* parent, const QString& command = QString());

 protected:
  void reject() override;  // the control-menu close; Esc does nothing
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void ShowResults();
  void LimitCommandText();

  QString m_results;
  QString m_lastCommandText;
  bool m_limiting = false;
};
