#pragma once
// The kinds of panel and the ways a panel is shown; stored and compared as whole numbers.

enum class PanelType : int { Popup = 0, Screen = 1 };

enum class ShowType : int {
  NotHide = 0,          // drawn above the other panels of its holder
  DissmissCurrent = 1,  // a screen that replaces every other loaded screen
  Duplicate = 2,
  Always = 3,
};

// The opening and closing effect of a panel.
enum class OnEnableFx : int {
  None = 0,   // appears and disappears at once
  Scale = 1,  // the frame grows in and shrinks out
  Fade = 2,   // no effect either way
  Force = 3,  // grows in, closes at once
};
