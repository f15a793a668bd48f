#pragma once
#include <QDialog>

class QLabel;

// The wait window of the relational-access build: its first activation sends the build
// (RunRelationalBuild) and closes it, however often it is activated.
class frmWait : public QDialog {
  Q_OBJECT
 public:
  explicit frmWait(QWidget* parent = nullptr);
  static void ShowModal(QWidget* parent);

  QLabel* Picture1;
  QLabel* Label1;

 protected:
  bool event(QEvent* event) override;
  void reject() override {}  // no control box: it closes itself

 private:
  bool m_sent = false;
};
