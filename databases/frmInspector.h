#pragma once
// The property inspector window: an MDI child of the main window (kind "INSPECTOR") with
// the index tab of the two groups, a grid of labels and values on each, and the tool
// buttons Close, Open and Help. Its work is Inspector.h's; the window shows the state the
// logic keeps and hands the user's changes and clicks over.
#include <QWidget>

#include "Inspector.h"

class QLabel;
class QPushButton;
namespace controls {
class Grid;
class IndexTab;
}  // namespace controls

class frmInspector : public QWidget {
  Q_OBJECT
 public:
  explicit frmInspector(QWidget* parent = nullptr);
  ~frmInspector() override;

  void LoadCaptions();
  void Form_Resize();
  void cmdTool_Click(int index);
  InspectorWindow& State() { return m_state; }

  controls::IndexTab* tabProp;
  controls::Grid* ssProp[2];
  QLabel* lblProp[2];
  QLabel* lblValue[2];
  QPushButton* cmdTool[3];
  QLabel* FormType;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowState();

  InspectorWindow m_state;
};
