#pragma once
// The dictionary search dialog. It is made on first use and kept: Close hides it, and every
// opening resets it (Search.h holds its state and answers; the window shows the state and
// hands the user's actions over).
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace controls {
class Grid;
}

class frmSearch : public QDialog {
  Q_OBJECT
 public:
  // The one dialog (made on first use, parented to the main window).
  static frmSearch& Instance();
  // Shows it modally; returns when it is hidden again.
  static void ShowModal();

  void LoadCaptions();

  QGroupBox* fraSearch[4];
  QRadioButton* optCriteria[6];
  QLabel* lblSearch2;
  QComboBox* cboString;
  QPushButton* cmdAdd;
  controls::Grid* grdCriteria;
  QPushButton* cmdSearchCriteria[3];
  QListWidget* lstDB;
  QPushButton* cmdClose;
  QPushButton* cmdHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmSearch(QWidget* parent);
  void ShowState();
  void LayOutGridColumns();

  QButtonGroup* m_options;
  bool m_showing = false;
};
