#pragma once
// The rules of frmCalc ("Calculate Hierarchy Structures"): the current hierarchy or all of
// them. After a change that needs every hierarchy calculated (a new drill direction) only
// all are offered.
struct CalcDialog {
  bool allChosen = false;       // optCalc(1) chosen (else optCalc(0), the current hierarchy)
  bool currentEnabled = true;   // optCalc(0) can be chosen
};

CalcDialog LoadCalc();
// OK with the current-hierarchy option chosen or not.
void CalcOk(bool currentChosen);
void CalcCancel();
