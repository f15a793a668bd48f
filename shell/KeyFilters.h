#pragma once
// Key filters of the typing boxes: a filter gets the character code of a pressed key and
// answers the code to keep (0 swallows the key) and whether to beep.
struct KeyFilterResult {
  int key = 0;
  bool beep = false;
  bool operator==(const KeyFilterResult&) const = default;
};

inline constexpr int kBackspace = 8;

// The digits 0-9 and Backspace pass; anything else is swallowed with a beep.
KeyFilterResult DigitKeyFilter(int key);

// Letters, digits, Backspace and _^$~!#%&-{}@`'(). pass; anything else is swallowed
// without a beep.
KeyFilterResult FileNameKeyFilter(int key);

// Letters, digits, "_", "." and Backspace pass, unchanged in case; anything else is
// swallowed with a beep. A digit typed into a still empty text box is swallowed with a
// beep too: a name cannot begin with a digit. `emptyTextBox`: the key goes to a text box
// that holds no text yet.
KeyFilterResult ObjectNameKeyFilter(int key, bool emptyTextBox);
