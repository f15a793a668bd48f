#pragma once
// The commands that change which databases the session has attached, and Save All:
// Attach Database (a personal server's file through the common dialog, a network server's
// through the server file chooser), with the database password dialog and its retry, the
// name-clash and version questions; Detach Database with its dialog; Save All.
#include <QString>
#include <QStringList>

// The password typed for the database being opened ("" = none or cancelled) and the path
// of that database as the password dialog shows it. Both live only for one attach.
extern QString g_strDbPassword;
extern QString g_strPasswordDatabase;

// The most databases the attach and new-database commands allow at one time.
inline constexpr int kMaxAttachedDatabases = 4;

void AttachDatabase();
void AttachRemoteDatabase();
// Fills and shows the detach dialog; afterwards the browser gets the focus back.
void ShowDetachDialog();
// The detach dialog's OK: asks for each selected name in order and detaches on Yes.
void DetachSelectedDatabases(const QStringList& selected);
void SaveAllDatabases();

// Command texts (values quoted for a Director command).
QString OpenDatabaseCommand(const QString& path, const QString& password);
QString CloseOpenedDatabaseCommand(const QString& nameOrPath, bool remoteSpelling = false);
QString AttachOpenedDatabaseCommand(const QString& name);
