#pragma once
// The main window: a frame of child windows with the menu bar, the toolbar of eight
// picture buttons along the top and the status line along the bottom.
#include <QMainWindow>
#include <functional>
#include <map>

#include "MainMenuTree.h"

class QLabel;
class QMdiArea;
class QToolButton;

class mdiTolvar : public QMainWindow {
  Q_OBJECT
 public:
  mdiTolvar();
  ~mdiTolvar() override;

  // The main window while it exists, else null.
  static mdiTolvar* Instance();

  // The window caption and every menu caption from the string table.
  void LoadCaptions();

  // The menu tree (items by name and index).
  MainMenuTree& Menus() { return m_menus; }
  QAction* MenuItem(const QString& name, int index = -1) const { return m_menus.Item(name, index); }

  QWidget* pnlToolBar;
  QToolButton* cmdTool[8];
  QWidget* pnlStatus;
  QLabel* lblMsg;
  QMdiArea* mdiArea;

  // A menu item was chosen (name and index as the menu tree names them). The default runs
  // File > Exit, Tools > Quillon Administrator and the Help items.
  std::function<void(const QString& name, int index)> MenuCommand;
  // A menu of the bar is about to open.
  std::function<void(const QString& name)> MenuOpening;
  // Run at the end of every construction of the window, in the order of their names: each
  // area of the program wires its part there (the menu commands, the close rules) under a
  // name of its own, so that installing again replaces its hook.
  static std::map<QString, std::function<void(mdiTolvar&)>>& CreatedHooks();

  // The toolbar.
  void cmdTool_Click(int index);
  // Runs the item's command as if the user had chosen it.
  void ChooseMenuItem(const QString& name, int index = -1);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolbar();
  void BuildStatusLine();
  void MDIForm_Resize();
  void DefaultMenuCommand(const QString& name, int index);
  void FillWindowList();

  MainMenuTree m_menus;
  bool m_bResizing = false;
  QList<QAction*> m_windowListActions;
};
