/*
 * Builds the default-relation dialog and keeps it a view of m_rel, which holds the data and talks
 * to the server. A choice in a combo or the list, or a button click, becomes a call on m_rel, and
 * Sync then copies the lists, choices and enabled states back, because one choice can reload
 * everything below it. The constructor makes and connects the widgets before it loads the first
 * entry. ShowModal runs a fresh dialog on the stack, so nothing is kept between openings.
 */
#include "frmRel.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ResStrings.h"
#include "SetupWidgets.h"
#include "WindowHelpers.h"
#include "modHelp.h"

frmRel::frmRel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRel"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(TwipsToPixelsSize(5460, 4800));
  int top = 120;
  for (int i = 0; i < 4; ++i) {
    lblRel[i] = new QLabel(this);
    SetTwipGeometry(lblRel[i], 120, top + 40, 1320, 255);
    cboRel[i] = new QComboBox(this);
    cboRel[i]->setObjectName(QStringLiteral("cboRel(%1)").arg(i));
    SetTwipGeometry(cboRel[i], 1440, top, 2280, 330);
    lblRel[i]->setBuddy(cboRel[i]);
    top += 450;
  }
  lblRel[4] = new QLabel(this);
  SetTwipGeometry(lblRel[4], 120, top, 3600, 255);
  lstRel = new QListWidget(this);
  lstRel->setObjectName(QStringLiteral("lstRel"));
  // After four rows top is 120 + 4 * 450 = 1920, so the list starts at 2200 and is 4800 - 1920 -
  // 280 - 150 = 2450 twips high, which ends it 150 above the lower edge.
  SetTwipGeometry(lstRel, 120, top + 280, 3600, 4800 - top - 280 - 150);
  lblRel[4]->setBuddy(lstRel);
  for (int i = 0; i < 4; ++i) {
    cmdRel[i] = new QPushButton(this);
    cmdRel[i]->setObjectName(QStringLiteral("cmdRel(%1)").arg(i));
    SetTwipGeometry(cmdRel[i], 3960, 120 + i * 480, 1335, 375);
    connect(cmdRel[i], &QPushButton::clicked, this, [this, i] { cmdRel_Click(i); });
  }
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 3960, 120 + 4 * 480, 1335, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
  LoadCaptions();
  SetHelpContextId(this, 22);

  // The step is captured by value because the returned handler outlives this call.
  const auto then = [this](auto step) {
    return [this, step](int i) {
      step(i);
      Sync();
    };
  };
  connect(cboRel[0], &QComboBox::currentIndexChanged, this, then([this](int i) { m_rel.ChooseId(i); }));
  connect(cboRel[1], &QComboBox::currentIndexChanged, this, then([this](int i) { m_rel.ChooseDatabase(i); }));
  connect(cboRel[2], &QComboBox::currentIndexChanged, this, then([this](int i) { m_rel.ChooseFirstDimension(i); }));
  connect(cboRel[3], &QComboBox::currentIndexChanged, this, then([this](int i) { m_rel.ChooseSecondDimension(i); }));
  connect(lstRel, &QListWidget::currentRowChanged, this, then([this](int i) { m_rel.ChooseRelation(i); }));
  cboRel[0]->installEventFilter(this);

  m_rel.Load();
  Sync();
}

void frmRel::LoadCaptions() {
  setWindowTitle(GetResString(6801));
  const int labels[] = {6810, 6809, 6808, 6807, 6806};
  for (int i = 0; i < 5; ++i) lblRel[i]->setText(GetResString(labels[i]));
  const int buttons[] = {6805, 6804, 6803, 6802};
  for (int i = 0; i < 4; ++i) cmdRel[i]->setText(GetResString(buttons[i]));
  cmdHelp->setText(GetResString(1008));
}

bool frmRel::eventFilter(QObject* watched, QEvent* event) {
  // A press on the id combo, before it drops down or moves: the edited entry may be set.
  if (watched == cboRel[0] && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
    m_rel.PromptSetDefault();
    Sync();
  }
  // The press goes on to the combo whatever the answer was; the question cannot hold the user on
  // the entry.
  return QDialog::eventFilter(watched, event);
}

void frmRel::Sync() {
  ShowItems(cboRel[0], m_rel.ids, m_rel.id);
  ShowItems(cboRel[1], m_rel.databases, m_rel.database);
  ShowItems(cboRel[2], m_rel.dimensions, m_rel.first);
  ShowItems(cboRel[3], m_rel.dimensions, m_rel.second);
  ShowItems(lstRel, m_rel.relations, m_rel.relation);
  cboRel[1]->setEnabled(m_rel.DatabaseEnabled());
  cboRel[2]->setEnabled(m_rel.DimensionsEnabled());
  cboRel[3]->setEnabled(m_rel.DimensionsEnabled());
  lstRel->setEnabled(m_rel.RelationsEnabled());
  cmdRel[2]->setEnabled(m_rel.SetDefaultEnabled());
  cmdRel[3]->setEnabled(m_rel.RemoveEnabled());
}

// Escape and the title bar's close button arrive here as index 0 through reject(), so they ask
// about an edited entry just as Close does. That case returns without Sync because the dialog is
// already finished.
void frmRel::cmdRel_Click(int index) {
  switch (index) {
    case 0:
      m_rel.Close();
      done(QDialog::Accepted);
      return;
    case 1: m_rel.Add(); break;
    case 2: m_rel.SetDefault(); break;
    case 3: m_rel.Remove(); break;
    default: break;
  }
  Sync();
}

void frmRel::ShowModal(QWidget* parent) {
  frmRel dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
