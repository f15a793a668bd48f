#pragma once
// Select Data Source: lists the workstation's ODBC data sources (alphabetically) and
// hands the chosen name back through Tag ("" when cancelled).
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class SQLSrc : public QDialog {
  Q_OBJECT
 public:
  // fillList hands every data-source name to its argument and returns false after a
  // reported failure; by default the ODBC data-source list.
  using FillList = std::function<bool(const std::function<void(const QString&)>&)>;
  explicit SQLSrc(QWidget* parent = nullptr, FillList fillList = {});

  // The answer: the chosen data-source name, or "" when the dialog was cancelled.
  const QString& Tag() const { return tag_; }
  // 0 OK, 1 Cancel; both end the modal display.
  void cmdbutton_Click(int index);

  QLabel* lblforList = nullptr;
  QListWidget* lstDataSources = nullptr;
  QPushButton* cmdbutton[2] = {};
  QPushButton* cmdHelp = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void LoadCaptions();

  QString tag_;
};

// Shows SQLSrc modally and returns its answer.
QString ChooseOdbcDataSource(QWidget* parent);
