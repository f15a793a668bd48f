#pragma once
// The Click of the definition window's check boxes: their own rules in both modes (the
// Install box decides Hierarchical and the Format and data-driven-format tabs, Hierarchical
// shows the Hierarchy Info frame, SQL Data the reach-through buttons), then, for the boxes
// that stand for a property, the change sent in edit mode (the ApplyPropertyChange hook).
namespace dfn {

class DfnForm;

void CheckBoxClicked(DfnForm& form, int index);
// The Install rules (Hierarchical enabled while Install is ticked; the Format tab for a
// numeric formula or variable; in edit mode the data-driven-format tab).
void ApplyInstallRules(DfnForm& form);

}  // namespace dfn
