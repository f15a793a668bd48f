#pragma once
// The program editors as the main window sees them: how many are open and which one was
// activated last (the editor window keeps both up to date).
#include <QPointer>
#include <QWidget>

extern int g_iOpenEditors;
extern QPointer<QWidget> g_frmActiveEditor;
