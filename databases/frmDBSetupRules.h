#pragma once
// The work of the database setup dialog frmDBSetup without its window: the attached
// databases the setup library lists with their installation state (0 not installed, -1
// installed, anything else: every button on), the button states, install and uninstall.
//
// A refused install keeps the database not installed and adds nothing to the browser; a
// refused uninstall is shown and keeps the database installed. The objects an uninstall
// removed leave the browser under that database, whichever database the browser has
// selected.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

QString SetupListCommand();
QString InstallCommand(const QString& database);
QString UninstallCommand(const QString& database);

struct SetupEntry {
  QString name;
  int state = 0;  // the list entry's ItemData
  bool operator==(const SetupEntry&) const = default;
};

// The LIST rows ("NAME,STATE", split at the first comma) of databases that are attached
// (names compared exactly), in the server's order.
QList<SetupEntry> ListedDatabases(const QStringList& rows, const QStringList& attached);

struct SetupButtons {
  bool install = false;
  bool uninstall = false;
  bool properties = false;
  bool language = false;
  bool operator==(const SetupButtons&) const = default;
};
// No entry selected: all off. Else Install unless installed (-1); the others unless not
// installed (0).
SetupButtons SetupButtonStates(std::optional<int> state);

class DatabaseSetup {
 public:
  // Lists the databases and selects the browser's selected one, or the first.
  void Load();
  void Select(int row);

  const QList<SetupEntry>& Entries() const { return m_entries; }
  int Selected() const { return m_selected; }  // -1: none
  QString SelectedName() const;
  SetupButtons Buttons() const;

  // The double-click: Properties when they are on (true: open them), else Install.
  bool DoubleClickOpensProperties() const { return Buttons().properties; }
  // Install and Uninstall of the selected entry (Uninstall asks first); whether it worked.
  bool Install();
  bool Uninstall();

 private:
  QList<SetupEntry> m_entries;
  int m_selected = -1;
};
