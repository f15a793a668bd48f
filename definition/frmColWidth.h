#pragma once
// The column-width dialog of the data table: the label column's and the data columns'
// widths in characters, digits only. OK sets them and formats the table again; Cancel and
// the close box change nothing. Modal over the definition window.
#include <QDialog>

#include "frmColWidthRules.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dfn {
class DfnForm;
}

class frmColWidth : public QDialog {
  Q_OBJECT
 public:
  frmColWidth(dfn::DfnForm& form, const dfn::ColumnWidths& widths, QWidget* parent = nullptr);

  // Shows the dialog for the widths; returns when it has closed.
  static void ShowModal(dfn::DfnForm& form, const dfn::ColumnWidths& widths, QWidget* parent);

  QLineEdit* txtColWidth[2];
  QLabel* lblColWidth[2];
  QPushButton* cmdColWidth[2];  // OK, Cancel
  QPushButton* cmdHelp;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void Changed();
  void Ok();

  dfn::DfnForm& m_form;
  dfn::ColumnWidths m_widths;
};
