#pragma once
// Wires the database setup, properties, language, selection and default-relation windows
// and the shutdown-program prompt to their commands (SetupCommands.h) and the commands to
// the main window's menus (MenuHooks). Called once by Main, before the menus are wired.
void InstallSetupWindows();
