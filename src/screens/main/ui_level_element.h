#pragma once
// UiLevelElement: one marker of the main screen's level strip — the level number on a disc,
// a badge for a level already won, and otherwise a badge for the level's kind (hard, special
// and the mechanic it brings). A won level's marker is a button ("btnLevelN", N its number)
// that plays the level again; the others take no taps.
#include <array>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/node.h"

class GM_Button;
class UiScrollLevel;

class UiLevelElement : public engine::Node {
 public:
  explicit UiLevelElement(std::string name = "UiLevelElement") : Node(std::move(name)) {}

  // Scene values.
  UiScrollLevel* controller = nullptr;
  GM_Button* btnLevel = nullptr;  // the disc, the number and the stars, pressed as one
  engine::TextLabel* txtLevel = nullptr;
  engine::Image* imgDisc = nullptr;  // the disc; the parent image of objSpecialColor
  engine::ArtRef sprDisc;            // its usual picture
  engine::ArtRef sprSpecialColor;    // its picture on a colour-stack level
  engine::Node* objCompleted = nullptr;
  engine::Node* objLevelHard = nullptr;
  engine::Node* objLevelSpecial = nullptr;
  engine::Node* objSpecialColor = nullptr;
  engine::Node* objSpawner = nullptr;
  engine::Node* objStack = nullptr;
  engine::Node* objCurtain = nullptr;
  engine::Node* objIce = nullptr;
  engine::Node* objMapple = nullptr;
  engine::Node* objCurrent = nullptr;  // the ring around the level to play
  // The player's stars for a won level, over its disc (hidden when none are kept).
  engine::Node* objStars = nullptr;
  std::array<engine::Image*, 3> imgStars{};

  // `lv` is a level number (index + 1); levels below `levelMax` are won.
  void InitData(int lv, UiScrollLevel* controller, int levelMax);

  int Level() const { return lv_; }
  // The names of the badges shown ("objCompleted", "objLevelHard", ...), for the dump.
  std::vector<std::string> ShownBadges() const;
  int StarsShown() const { return starsShown_; }
  // True when the marker plays its level again.
  bool Replayable() const;

 private:
  std::vector<engine::Node*> Badges() const;
  void ShowStars(int stars);
  int lv_ = 0;
  int starsShown_ = 0;
};

// A marker with its disc, number and every badge (all hidden), named `name`.
UiLevelElement* BuildLevelElement(engine::Node* parent, const std::string& name, engine::Vec3 position);
