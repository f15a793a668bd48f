#pragma once
// The About box: the program's name with a shadow, its version and icon, and OK.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);
  void LoadCaptions();

  // Loads the box, shows it modally and unloads it when it closes.
  static void ShowModal(QWidget* parent);

  QLabel* Label4;
  QLabel* Label1;
  QLabel* lblBuildVersion;
  QLabel* Image1;
  QPushButton* Command1;
};
