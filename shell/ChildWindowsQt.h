#pragma once
// The child-window registry's window hooks over the child windows of the main window's
// MDI area. A child window declares its registry Tag and kind as the dynamic properties
// "Tag" and "FormType" of the widget inside its sub-window. When the registry unloads a
// window it sets the widget's property "UnloadByCode" to true first, so that the window
// can tell a close by code (which never asks) from a close by the user.
class QMdiArea;

// Installs the window hooks of ChildWindowHooks() over area (the browser's selection hooks
// are left as they are). Passing nullptr puts the no-window hooks back.
void InstallMdiChildWindowHost(QMdiArea* area);
