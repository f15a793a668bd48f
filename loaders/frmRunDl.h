#pragma once
// The run dialog of a loader program: its saved run settings, the files, the record range,
// how often to save and after how many errors to stop, Execute and the loader's output.
// The work is frmRunDlRules.h; this dialog reads the settings into its controls through
// the signals that fire on programmatic changes, so that a setting unticked on load
// disables its file box as a click would.
#include <QDialog>

#include "frmRunDlRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmRunDl : public QDialog {
  Q_OBJECT
 public:
  explicit frmRunDl(QWidget* parent = nullptr);
  ~frmRunDl() override;

  // The public members of the dialog: 0 Close, 1 Execute, 2 Browse; and the Execute rule.
  void Cmd_Click(int index);
  void EnableCmd();
  // What the controls hold.
  RunDialogValues Values() const;
  // The results box's text, CR LF line ends.
  QString Results() const { return m_results; }

  // Shows the dialog for the loader named by g_strCommand, modally.
  static void ShowModal(QWidget* parent);

  QLabel* LblMore[6] = {};
  QLineEdit* txtMore[4] = {};  // 0 unused (the results are txtResults), 1 data file, 2 log, 3 reject
  QPlainTextEdit* txtResults = nullptr;  // txtMore(0)
  QCheckBox* Check1[3] = {};
  QComboBox* cboMore[4] = {};
  QPushButton* cmd[3] = {};
  QPushButton* cmdHelp = nullptr;

 protected:
  void reject() override;  // the control-menu close runs Close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadCaptions();
  void LoadRunSettings();
  void AppendResults(const QString& text);

  QString m_strLoader;
  QString m_results;
};
