/*
 * Shows help topics in a single window with a searchable index beside the text. WinHelp reads the
 * file anew for each request other than HELP_QUIT, creates the window if there is none, loads the
 * file into it and then picks the page for the command. The window's methods take their topics
 * from one shared HelpFile, so ShowFile has to come before the others.
 */
#include "HelpViewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <memory>

#include "HelpFile.h"

namespace platform::win {

namespace {
// The window deletes itself on close; the QPointer then turns null, and the next request creates a
// new one.
QPointer<HelpWindow>& Window() {
  static QPointer<HelpWindow> window;
  return window;
}
// The file the window shows (kept beside it: topics are looked up again on every request).
HelpFile& Shown() {
  static HelpFile file;
  return file;
}
}  // namespace

HelpWindow* CurrentHelpWindow() { return Window().data(); }

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HelpWindow"));
  m_key = new QLineEdit(this);
  m_key->setPlaceholderText(tr("Type the first letters of a topic"));
  m_index = new QListWidget(this);
  m_title = new QLabel(this);
  QFont titleFont = m_title->font();
  titleFont.setBold(true);
  m_title->setFont(titleFont);
  m_text = new QTextBrowser(this);
  auto* left = new QVBoxLayout;
  left->addWidget(m_key);
  left->addWidget(m_index);
  auto* right = new QVBoxLayout;
  right->addWidget(m_title);
  right->addWidget(m_text);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 2);
  resize(560, 380);
  // textEdited reports only typing by the user, not setText, so code that sets the key must also
  // call FillIndex.
  connect(m_key, &QLineEdit::textEdited, this, &HelpWindow::FillIndex);
  connect(m_index, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toUInt()); });
}

// Replaces the shared file before filling the index, which reads from it. The topic pane keeps its
// old text until ShowTopic or ShowContents is called.
void HelpWindow::ShowFile(const HelpFile& file) {
  Shown() = file;
  m_path = file.path;
  setWindowTitle(tr("Help - %1").arg(QFileInfo(file.path).fileName()));
  m_key->clear();
  FillIndex(QString());
}

void HelpWindow::FillIndex(const QString& key) {
  m_index->clear();
  for (const HelpTopic* t : Shown().Index(key)) {
    // A topic without a title is listed by its number, so that it can still be picked.
    auto* item = new QListWidgetItem(t->title.isEmpty() ? QString::number(t->context) : t->title, m_index);
    // The row says nothing about the topic, as the list is sorted and filtered, and titles may
    // repeat; the number kept here is what activation passes to ShowTopic.
    item->setData(Qt::UserRole, t->context);
  }
  if (m_index->count() > 0) m_index->setCurrentRow(0);
}

void HelpWindow::ShowTopic(quint32 context) {
  if (const HelpTopic* t = Shown().Find(context)) {
    m_title->setText(t->title);
    m_text->setPlainText(t->text);
  } else {
    m_title->setText(tr("Topic not found"));
    m_text->setPlainText(tr("The help file has no topic %1.").arg(context));
  }
}

void HelpWindow::ShowContents() {
  if (const HelpTopic* t = Shown().Contents()) {
    // Goes by number, so if several topics share it, the first of them is shown.
    ShowTopic(t->context);
  } else {
    m_title->setText(tr("Contents"));
    m_text->setPlainText(tr("The help file has no topics."));
  }
}

void HelpWindow::ShowIndex(const QString& key) {
  m_key->setText(key);
  FillIndex(key);
  m_key->setFocus();
}

QString HelpWindow::TopicTitle() const { return m_title->text(); }
QString HelpWindow::TopicText() const { return m_text->toPlainText(); }
QString HelpWindow::SearchKey() const { return m_key->text(); }
QStringList HelpWindow::IndexEntries() const {
  QStringList out;
  for (int i = 0; i < m_index->count(); ++i) out << m_index->item(i)->text();
  return out;
}

bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, quint32 context, const QString& key) {
  // Handled before the file is read, so closing works whatever path is given, and succeeds even
  // when no window is open.
  if (command == HELP_QUIT) {
    if (Window()) Window()->close();
    return true;
  }
  QString error;
  std::optional<HelpFile> file = ReadHelpFile(helpFile, &error);
  if (!file) {
    // The same wording as the program's own check before it asks for help.
    QMessageBox::warning(owner, QString(), QStringLiteral("Cannot open help file ") + helpFile);
    return false;
  }
  // The window gets no parent, so it is not tied to `owner`, which serves only the warning above.
  if (!Window()) Window() = new HelpWindow;
  HelpWindow* w = Window();
  w->ShowFile(*file);
  switch (command) {
    case HELP_CONTEXT: w->ShowTopic(context); break;
    case HELP_PARTIALKEY:
      // Fills the topic pane from the new file first; ShowIndex then filters the list and leaves
      // the focus in the key field.
      w->ShowContents();
      w->ShowIndex(key);
      break;
    default: w->ShowContents(); break;
  }
  w->show();
  // The window may already be open behind others, where show alone would not bring it forward.
  w->raise();
  w->activateWindow();
  return true;
}

}  // namespace platform::win
