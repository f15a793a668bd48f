#pragma once
// The detach dialog: the attached databases in a list of several choices; OK asks for each
// chosen one and detaches it on Yes.
#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class frmClose : public QDialog {
  Q_OBJECT
 public:
  explicit frmClose(QWidget* parent = nullptr);

  // Fills the list with names, selects the entries at selected and shows the dialog
  // modally; returns when it has closed.
  static void ShowModal(QWidget* parent, const QStringList& names, const QList<int>& selected);

  QLabel* Label1;
  QListWidget* lstDB;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
  QPushButton* cmdHelp;

  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
};
