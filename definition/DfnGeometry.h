#pragma once
// The window layout of the definition window: which container holds each control and where
// it sits before the layout for a kind and mode moves and sizes it (DfnLayout.h). Twips,
// relative to the container; the panels fill the page of the index tab.
namespace dfn {

class DfnForm;

// The window's width and the tab's layout height before the layout step.
inline constexpr int kWindowWidth = 7000;
inline constexpr int kTabLayoutHeight = 5220;

void ApplyWindowLayout(DfnForm& form);

}  // namespace dfn
