/*
 * Defines the two shared editor variables; the pointer reads null once its widget is destroyed.
 */
#include "EditorWindows.h"

int g_iOpenEditors = 0;
QPointer<QWidget> g_frmActiveEditor;
