#pragma once
// The object-name prompt: a name box, optionally a list of the attached databases, OK,
// Cancel and Help. Shown modally by PromptObjectName (NamePrompts.h) through the hook that
// InstallNamePromptWindows sets; its OK and Cancel run the prompt's own steps.
#include <QDialog>

#include "NamePrompts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmNewObj : public QDialog {
  Q_OBJECT
 public:
  explicit frmNewObj(QWidget* parent = nullptr);

  // The prompt's settings (steps 1 to 6 of PromptObjectName).
  void Prepare(const ObjectNamePrompt& prompt);
  // 0 OK, 1 Cancel.
  void cmdNewObj_Click(int index);

  QLabel* lblNewObj = nullptr;
  QLineEdit* txtNewObj = nullptr;
  QPushButton* cmdNewObj[2] = {};
  QPushButton* cmdHelp = nullptr;
  QLabel* lblDB = nullptr;
  QComboBox* cboDB = nullptr;

  // Shows the prompt modally over parent.
  static void ShowModal(QWidget* parent, const ObjectNamePrompt& prompt);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;  // Esc and the control-menu close
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void Form_Activate();
  void txtNewObj_Change();

  QString m_tag;
  int m_bAllowEmpty = 0;
  int m_bFilterKeys = 0;
  bool m_filterInstalled = false;
};

// Wires PromptObjectName and PromptDimensionValue to their windows, over the main window.
void InstallNamePromptWindows();
