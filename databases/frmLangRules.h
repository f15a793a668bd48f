#pragma once
// The work of the language dialog frmLang without its window, in the system scope
// ("SYSTEM", database "") or the scope of one database ("DATABASE"): the installed
// languages of the scope's language dimension, the current language, add and delete.
//
// The combo holds "Windows Default" first and then the languages in the list's order; its
// entry k + 1 is the list's entry k. Only a pick by the user (PickCurrent) sends the
// current language; what the dialog chooses by itself (at load, after a delete) sends
// nothing. A current language the combo does not hold (NA included) shows as Windows
// Default.
#include <QString>
#include <QStringList>

inline constexpr const char* kWindowsDefault = "Windows Default";

QString LanguageListCommand(const QString& scope, const QString& database);
// language "" (Windows Default) is sent as NA.
QString CurrentLanguageCommand(const QString& scope, const QString& language, const QString& database);
QString DeleteLanguageCommand(const QString& scope, const QString& language, const QString& database);
// The language is sent upper-cased.
QString AddLanguageCommand(const QString& scope, const QString& language, const QString& database);

class LanguageSetup {
 public:
  LanguageSetup(QString scope, QString database) : m_scope(std::move(scope)), m_database(std::move(database)) {}

  bool SystemScope() const { return m_scope == QLatin1String("SYSTEM"); }
  QString Caption() const;
  int HelpContextId() const;

  void Load();
  const QString& LanguageDimension() const { return m_dimension; }
  const QStringList& Languages() const { return m_languages; }
  // The combo's entries: Windows Default, then the languages.
  QStringList Entries() const;
  int SelectedLanguage() const { return m_selected; }  // list position, -1 none
  int CurrentEntry() const { return m_current; }       // combo position
  bool DeleteEnabled() const { return m_selected >= 0 && m_languages.size() > 1; }

  void SelectLanguage(int row);
  // The user picked combo entry `entry`: it becomes the current language on the server; a
  // warning of the server is shown, and the combo keeps the pick.
  void PickCurrent(int entry);
  // Delete (asks first) and Add (asks for the name); the lists change only when the server
  // agreed.
  void Delete();
  void Add();

 private:
  // The combo entry with exactly that text; Windows Default when there is none.
  int EntryOf(const QString& language) const;

  QString m_scope;
  QString m_database;
  QString m_dimension;
  QStringList m_languages;
  int m_selected = -1;
  int m_current = 0;
};
