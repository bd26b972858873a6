#pragma once
// ScreenMain: the main screen — the play button with the level caption, and the strip of
// level markers that slides on after a win and that the player drags up to look back over
// the levels won (their markers play them again). In a development build it also carries the test
// operations: a level number field to jump to a level, a button that makes the next start a
// new day, and the space key that slides the strip.
#include "engine/display.h"
#include "engine/routine.h"
#include "framework/gm_panel.h"

class GM_Button;
class UiInputField;
class UiScrollLevel;

class ScreenMain : public GM_Panel {
 public:
  static constexpr float kAdvance = 300;  // one marker's step of the strip

  // Set by the victory popup when the player won a level and comes back to the main scene;
  // cleared by the next start of this screen, which then plays the advance.
  inline static bool _IsCurrentWinned = false;

  ScreenMain();

  GM_Button* btnPlay = nullptr;
  engine::TextLabel* textLv = nullptr;
  engine::Node* contentHolder = nullptr;
  UiScrollLevel* uiScrollLevel = nullptr;
  engine::ArtRef sprHardLevel;
  engine::ArtRef sprSpecialLevel;
  GM_Button* btnWinstreak = nullptr;
  engine::TextLabel* txtWinstreak = nullptr;
  UiInputField* inputField = nullptr;
  engine::Node* devTools = nullptr;  // the test operations' row, shown in development builds
  GM_Button* btnPlayTest = nullptr;
  GM_Button* btnNextLogin = nullptr;

  void Start() override;
  void Update() override;

  void PlayGame();
  void PlayTest();
  void NextLogin();

  // How many levels the strip is turned back from the player's level to show earlier won
  // levels (0: as it opens). Dragging the strip up turns it back, a marker's spacing a level.
  int LevelsBack() const { return levelsBack_; }
  void ShowLevelsBack(int levels);

  // True when the designer setting turns the test operations on.
  static bool DevelopmentBuild();
  // The art the play button takes for a level index: "hard", "special" or "normal".
  static const char* PlayArtKind(int levelIndex);
  const char* ShownPlayArt() const;

 private:
  engine::Routine Advance(bool odd);
  engine::Routine Settle(bool odd);
  void FollowDrag();
  // Markers alternate sides by level number, with dots between them.
  void ArrangeMarkers();
  std::vector<engine::Image*> pathDots_;
  engine::ClipRect* stripWindow_ = nullptr;
  int levelsBack_ = 0;
  bool advancing_ = false;  // the strip settles or slides on: it is not dragged meanwhile
  bool dragging_ = false;
  float dragFromY_ = 0;
  int dragFromBack_ = 0;
};

// The screen's resource "Screen/ScreenMain".
void RegisterScreenMain();
