#pragma once
// The language dialog, in the system scope or for one database: the installed languages,
// Add and Delete, and the current language, sent only when the user picks it
// (frmLangRules.h holds the work).
#include <QDialog>

#include "frmLangRules.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmLang : public QDialog {
  Q_OBJECT
 public:
  frmLang(QWidget* parent, const QString& scope, const QString& database);
  static void ShowModal(QWidget* parent, const QString& scope, const QString& database);

  QLabel* lblLang[2] = {};
  QListWidget* lstLang;
  QComboBox* cboLang;
  QPushButton* cmdLang[3] = {};  // 0 Close, 1 Add, 2 Delete
  QPushButton* cmdHelp;

  void cmdLang_Click(int index);
  const LanguageSetup& Languages() const { return m_lang; }

 protected:
  void reject() override { cmdLang_Click(0); }

 private:
  void LoadCaptions();
  void Sync();

  LanguageSetup m_lang;
};
