#pragma once
// The formatting formula dialog: Name and database at the top, the tabs General (data type
// and dimensions), Labels and Formula (equation, explanation and the buttons that insert
// colour and font codes), Define and Close. Its work is modFmtFormula.h's; the window shows
// the FmtFormulaForm and hands the user's actions to it. The close box and Escape run
// Close, which may keep the dialog open.
#include <QDialog>

#include "CommonDialog.h"
#include "modFmtFormula.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace controls {
class IndexTab;
}

class frmDataDFmt : public QDialog {
  Q_OBJECT
 public:
  explicit frmDataDFmt(QWidget* parent = nullptr);

  // ShowFmtFormulaForm: loads the dialog (false: nothing to show); then ShowModal.
  bool Load(const QString& mode, const QString& name, const QString& database, const QStringList& dimensions);
  void ShowModal();

  fmt::FmtFormulaForm& Form() { return m_form; }
  void cmdClose_Click();

  QLineEdit* txtName;
  QComboBox* cboDatabase;
  controls::IndexTab* VSIndexTab1;
  QComboBox* cboDataType;
  QGroupBox* fraDimensions;
  QListWidget* lstDfn[2] = {};
  QPushButton* cmdDimSel[2] = {};
  QWidget* txtLabel[5] = {};  // 0-2 line boxes, 3 and 4 multi-line
  QPushButton* cmdColor[3] = {};
  QPushButton* cmdDefine;
  QPushButton* cmdClose;
  controls::CommonDialog CMDialog1;

 protected:
  void reject() override { cmdClose_Click(); }
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void Sync();
  void ShowTabPanel();
  QString LabelText(int field) const;
  template <class F>
  void Act(F&& step);
  fmt::CodeChoosers Choosers();

  fmt::FmtFormulaForm m_form;
  QWidget* m_panels[3] = {};
  QLabel* m_labels[10] = {};
  bool m_syncing = false;
  bool m_closing = false;
};
