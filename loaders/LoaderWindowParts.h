#pragma once
// What the two loader designer windows are built of alike: the window itself (its fixed
// size, slot tag, form type and help), labels and buttons placed in twips, and the Close
// button's closing of the window's frame.
class QLabel;
class QPushButton;
class QString;
class QWidget;

// Sets a designer window up: its title, the designers' size, "Tag" the loader slot,
// "FormType" DATALOAD and the help context.
void SetUpLoaderWindow(QWidget* window, const QString& title, int slot, int helpContext);

QLabel* LoaderLabel(QWidget* parent, int left, int top, int width, int height);
// A button 375 twips high.
QPushButton* LoaderButton(QWidget* parent, int left, int top, int width = 1215);

// Closes the window's frame in the workspace, or the window itself when it has none.
void CloseLoaderWindow(QWidget* window);
