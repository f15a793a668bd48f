#pragma once
// The default-relation window: a relation id, the database, the two dimensions and the
// relation it stands for; Add, Set Default and Remove (frmRelRules.h holds the work).
#include <QDialog>

#include "frmRelRules.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmRel : public QDialog {
  Q_OBJECT
 public:
  explicit frmRel(QWidget* parent = nullptr);
  static void ShowModal(QWidget* parent);

  QLabel* lblRel[5] = {};
  QComboBox* cboRel[4] = {};  // 0 ids, 1 databases, 2 first dimension, 3 second dimension
  QListWidget* lstRel;
  QPushButton* cmdRel[4] = {};  // 0 Close, 1 Add, 2 Set Default, 3 Remove
  QPushButton* cmdHelp;

  void cmdRel_Click(int index);
  const DefaultRelations& Relations() const { return m_rel; }

 protected:
  void reject() override { cmdRel_Click(0); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCaptions();
  void Sync();

  DefaultRelations m_rel;
};
