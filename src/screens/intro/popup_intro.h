#pragma once
// The mechanic introductions: a popup for each new kind of stack or obstacle, opened over the
// game screen on the level that first uses it. Each plays one looping demonstration, the
// animation named "animation" of its animation view, and answers the demonstration's events
// by switching its trails on and off and playing its particle effects. While one is open the
// board waits; closing it gives the board back, except that the spawner's introduction hands
// over to the reloader's and play resumes only when that one closes.
//
//   GM_Menu::Instance()->DoShow<PopupIntroIce>(PanelType::Popup, ShowType::NotHide);
#include <string>
#include <string_view>
#include <vector>

#include "engine/particles.h"
#include "engine/skeleton.h"
#include "framework/gm_panel.h"

class GM_Button;
class SFadeUi;
namespace engine {
class TextLabel;
}

// The seven introductions, in the order of their texts.
enum class IntroKind { Storage, MatchStack, Spawner, Refresh, Ice, Curtain, Mapple };

class PopupIntro : public GM_Panel {
 public:
  // The name of the one animation the popup listens to.
  static constexpr std::string_view kAnimation = "animation";

  // Scene values: the animation view whose "animation" demonstrates the mechanic, the trail
  // objects shown while a block flies, and the particle effects the events play.
  engine::SkeletonAnim* animationView = nullptr;
  std::vector<engine::Node*> objTrails;
  std::vector<engine::ParticleBurst*> objPhaos;

  GM_Button* btnClose = nullptr;
  engine::TextLabel* txtTitle = nullptr;
  engine::TextLabel* txtInfo = nullptr;
  SFadeUi* dimFade = nullptr;

  IntroKind Kind() const { return kind_; }

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnCloseClick() override;

  // The view's event notifications land here; only events of "animation" count.
  void OnAnimationEvent(const std::string& clip, const std::string& event);
  void SetTrailsShown(bool shown);

 protected:
  PopupIntro(std::string name, IntroKind kind);
  // The particle effect an event of the demonstration plays, or -1 for none.
  virtual int PhaoIndexOf(std::string_view event) const = 0;
  // After the popup has closed: the board plays again, unless another popup follows.
  virtual void AfterClose();

 private:
  void RefreshTexts();
  IntroKind kind_;
  bool closing_ = false;
};

// Particle order of the ice, spawner and storage introductions: "event 1" plays the first.
int PhaoInOrder(std::string_view event);
// Particle order of the curtain, maple and match-stack introductions: "event 1" plays the
// second.
int PhaoSwapped(std::string_view event);

class PopupIntroStorge : public PopupIntro {
 public:
  PopupIntroStorge();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoInOrder(event); }
};

class PopupIntroMatchStack : public PopupIntro {
 public:
  PopupIntroMatchStack();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoSwapped(event); }
};

class PopupIntroSpawner : public PopupIntro {
 public:
  PopupIntroSpawner();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoInOrder(event); }
  // The reloader's introduction comes next.
  void AfterClose() override;
};

class PopupIntroRefresh : public PopupIntro {
 public:
  PopupIntroRefresh();

 protected:
  // One effect, on the single "event".
  int PhaoIndexOf(std::string_view event) const override { return event == "event" ? 0 : -1; }
};

class PopupIntroIce : public PopupIntro {
 public:
  PopupIntroIce();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoInOrder(event); }
};

class PopupIntroCurtain : public PopupIntro {
 public:
  PopupIntroCurtain();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoSwapped(event); }
};

class PopupIntroMapple : public PopupIntro {
 public:
  PopupIntroMapple();

 protected:
  int PhaoIndexOf(std::string_view event) const override { return PhaoSwapped(event); }
};
