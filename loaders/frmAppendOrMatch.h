#pragma once
// The dimension-property dialog: APPEND or MATCH for a field that loads a dimension, the
// text modifications of a text dimension and the order of a joined pair. Its rules and the
// values it hands over are frmAppendOrMatchRules.h. OK hides it and leaves it loaded, for
// its caller to read; Cancel and the close box set g_bDialogCancelled and put its controls
// back as loaded.
#include <QDialog>
#include <optional>

#include "frmAppendOrMatchRules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class Grid;
}

class frmAppendOrMatch : public QDialog {
  Q_OBJECT
 public:
  explicit frmAppendOrMatch(QWidget* parent = nullptr);
  ~frmAppendOrMatch() override;

  // The text loader's preparation: replace grid, join labels, the height that shows the
  // frames, caption and help context.
  void Prepare(const AppendOrMatchSetup& setup);
  // Centred on the screen and modal; true after OK.
  bool ShowModal();
  AppendOrMatchValues Values() const;
  // A freshly loaded dialog prepared and shown; the values after OK, nothing after Cancel.
  static std::optional<AppendOrMatchValues> Ask(QWidget* parent, const AppendOrMatchSetup& setup);

  QCheckBox* chkAddValues = nullptr;
  QGroupBox* fraModifs = nullptr;
  QRadioButton* optLowerCase = nullptr;
  QRadioButton* optUpperCase = nullptr;
  QRadioButton* optUnchanged = nullptr;
  QLabel* lblReplace = nullptr;
  QLabel* lblWith = nullptr;
  QLabel* lblMatchCase = nullptr;
  controls::Grid* ssReplace = nullptr;
  QLabel* lblPrefix = nullptr;
  QLineEdit* txtPrefix = nullptr;
  QLabel* lblSuffix = nullptr;
  QLineEdit* txtSuffix = nullptr;
  QGroupBox* fraJoin = nullptr;
  QRadioButton* optOrder[2] = {};
  QLabel* lblField1[2] = {};
  QLabel* lblField2[2] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

 protected:
  void reject() override;  // Esc and the close box act as Cancel
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void LoadCaptions();
  // The controls and the height as the dialog loads.
  void LoadState();
  void SetHeight(int twips);
  void cmdCancel_Click();
};
