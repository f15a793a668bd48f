#pragma once
// The definition window's fields while the user fills them: the button dispatcher, the
// combo clicks (database, data type, number format, drill direction), the storage options,
// the dimension picker's lists and the key filters of the typing boxes.
#include "KeyFilters.h"

namespace dfn {

class DfnForm;
struct Control;

// The Click of cmdDfn(index); the close box comes here with 0.
void ButtonClicked(DfnForm& form, int index);
void ComboClicked(DfnForm& form, int index);
void OptionClicked(DfnForm& form, int index);
void ListClicked(DfnForm& form, int index);
void ListDoubleClicked(DfnForm& form, int index);
// A key typed into a control: the key to keep (0 drops it) and whether to beep. A key
// typed into a separator box that holds text replaces the text (and is dropped).
KeyFilterResult KeyPressed(DfnForm& form, Control& control, int key);

// The data-type rules of the Click of cboDfn(1).
void DataTypeChosen(DfnForm& form);

}  // namespace dfn
