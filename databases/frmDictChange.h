#pragma once
// The copy and rename dialog: asks for the new name of the selected object. Its texts and
// operation come from the command (DictChangeForm); OK carries the change out through
// DictChangeOk and stays open when it was refused.
#include <QDialog>

#include "DictChange.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmDictChange : public QDialog {
  Q_OBJECT
 public:
  explicit frmDictChange(QWidget* parent = nullptr);

  // Shows the dialog modally, filled from form; returns when it has closed.
  static void ShowModal(QWidget* parent, const DictChangeForm& form);

  void Fill(const DictChangeForm& form);
  void cmdOK_Click();
  void cmdCancel_Click();
  QString Tag() const { return m_tag; }

  QLabel* lblFrom;
  QLabel* lblTo;
  QLineEdit* txtTo;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

 protected:
  void reject() override;  // Esc and the close box act as Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  QString m_tag;
};
