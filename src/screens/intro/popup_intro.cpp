#include "screens/intro/popup_intro.h"

#include "board/game_manager.h"
#include "framework/gm_button.h"
#include "framework/gm_menu.h"
#include "framework/s_fade_ui.h"
#include "framework/sound_manager.h"
#include "screens/intro/intro_card.h"
#include "screens/intro/intro_demos.h"

namespace {

void SetBoardState(GameState state) {
  if (GameManager* gm = GameManager::Instance) gm->mGameState = state;
}

}  // namespace

int PhaoInOrder(std::string_view event) {
  if (event == "event 1") return 0;
  if (event == "event 2") return 1;
  return -1;
}

int PhaoSwapped(std::string_view event) {
  if (event == "event 1") return 1;
  if (event == "event 2") return 0;
  return -1;
}

PopupIntro::PopupIntro(std::string name, IntroKind kind) : GM_Panel(std::move(name)), kind_(kind) {
  IntroCard card = BuildIntroCard(*this);
  btnClose = card.btnClose;
  txtTitle = card.title;
  txtInfo = card.info;
  dimFade = card.dimFade;
  btnClose->onClick.AddListener([this] { OnCloseClick(); }, this);

  IntroDemo demo = BuildIntroDemo(kind, card.stage);
  animationView = demo.anim;
  objTrails = std::move(demo.trails);
  objPhaos = std::move(demo.phaos);
}

void PopupIntro::Start() {
  GM_Panel::Start();
  SetBoardState(GameState::Wait);
  SetTrailsShown(false);
  if (animationView)
    animationView->onEvent = [this](const std::string& clip, const std::string& event) { OnAnimationEvent(clip, event); };
}

void PopupIntro::OnEnable() {
  GM_Panel::OnEnable();
  // A popup shown again in the same scene must hold the board as the first showing did, and
  // its demonstration starts over with the trails off.
  SetBoardState(GameState::Wait);
  SetTrailsShown(false);
  for (engine::ParticleBurst* fx : objPhaos)
    if (fx) fx->Clear();
  if (animationView) animationView->SetAnimation(std::string(kAnimation), true);
  closing_ = false;
  RefreshTexts();
  PlaySfx(SoundName::IntroductionItem);
}

void PopupIntro::OnDisable() {
  GM_Panel::OnDisable();
  // A popup that goes with its scene opens nothing and leaves the board to the next scene.
  if (IsDestroyed()) return;
  AfterClose();
}

void PopupIntro::OnCloseClick() {
  // One close per showing: a second tap during the shrink must not restart it.
  if (closing_) return;
  closing_ = true;
  if (dimFade) dimFade->FadeOut();
  GM_Panel::OnCloseClick();
}

void PopupIntro::AfterClose() { SetBoardState(GameState::Play); }

void PopupIntroSpawner::AfterClose() {
  if (GM_Menu* menu = GM_Menu::Instance()) {
    if (menu->DoShow<PopupIntroRefresh>(PanelType::Popup, ShowType::NotHide)) return;
  }
  // Without the reloader's popup nothing would ever give the board back.
  SetBoardState(GameState::Play);
}

void PopupIntro::OnAnimationEvent(const std::string& clip, const std::string& event) {
  if (clip != kAnimation) return;
  if (event == "start") {
    SetTrailsShown(true);
  } else if (event == "end") {
    SetTrailsShown(false);
  } else if (int i = PhaoIndexOf(event); i >= 0 && i < int(objPhaos.size()) && objPhaos[size_t(i)]) {
    objPhaos[size_t(i)]->Play();
  }
}

void PopupIntro::SetTrailsShown(bool shown) {
  for (engine::Node* trail : objTrails)
    if (trail) trail->SetActive(shown);
}

void PopupIntro::RefreshTexts() { RefreshIntroCardTexts(*this, kind_); }

PopupIntroStorge::PopupIntroStorge() : PopupIntro("PopupIntroStorge", IntroKind::Storage) {}
PopupIntroMatchStack::PopupIntroMatchStack() : PopupIntro("PopupIntroMatchStack", IntroKind::MatchStack) {}
PopupIntroSpawner::PopupIntroSpawner() : PopupIntro("PopupIntroSpawner", IntroKind::Spawner) {}
PopupIntroRefresh::PopupIntroRefresh() : PopupIntro("PopupIntroRefresh", IntroKind::Refresh) {}
PopupIntroIce::PopupIntroIce() : PopupIntro("PopupIntroIce", IntroKind::Ice) {}
PopupIntroCurtain::PopupIntroCurtain() : PopupIntro("PopupIntroCurtain", IntroKind::Curtain) {}
PopupIntroMapple::PopupIntroMapple() : PopupIntro("PopupIntroMapple", IntroKind::Mapple) {}
