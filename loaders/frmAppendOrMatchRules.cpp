/*
 * Holds the dialog's height, caption, help and label choices as plain functions, which need no
 * window to run.
 */
#include "frmAppendOrMatchRules.h"

int AppendOrMatchHeight(const AppendOrMatchSetup& setup, const AppendOrMatchGeometry& g) {
  // Mode 0 is tested before joined; MapDimensionToField refuses a second INTEGER field, so it does
  // not set both.
  if (setup.mode == 0) return g.designHeight;
  if (setup.joined) return g.joinTop + g.joinHeight + 800;
  return g.modifsTop + g.modifsHeight + 600;
}

int AppendOrMatchCaptionId(int mode) { return mode == 0 ? 5110 : 5111; }

int AppendOrMatchHelpContext(int mode) { return mode == 0 ? 34 : 35; }

JoinLabels AppendOrMatchJoinLabels(const QString& upperText, const QString& lowerText) {
  JoinLabels l;
  l.field1[0] = upperText;
  l.field2[0] = lowerText;
  l.field1[1] = lowerText;
  l.field2[1] = upperText;
  return l;
}
