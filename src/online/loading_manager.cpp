/*
 * Runs scene changes as one coroutine behind a cover that is built once in Awake and reused.
 * LoadScene starts LoadSceneRoutine, which fades the cover in while the scene loads with
 * activation held, lets it activate under the opaque cover, fades out, and asks AdsManager for
 * adverts last. loading_ stays true from the routine's first line until the cover is down.
 * FirstLoad picks the first scene and takes the same path.
 */
#include "online/loading_manager.h"

#include "data/kest_user_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "framework/ui_kit.h"
#include "online/ads_manager.h"
#include "device/game_helper.h"

namespace {

constexpr float kStep = 1.f;  // every phase of a scene change takes one second
constexpr int kCoverSortingOrder = 900;  // above every scene's interface, below the toasts

// The main scene's controller is the root named after it.
bool MainMenuIsUp() {
  engine::Scene* scene = engine::Engine::Get().Scenes().ActiveScene();
  if (!scene || scene->Name() != LoadingManager::sceneMain) return false;
  for (const auto& root : scene->Roots())
    if (root->Name() == "MainMenuController") return true;
  return false;
}

}  // namespace

LoadingManager::LoadingManager(std::string name) : SingletonX<LoadingManager>(std::move(name)) {}

void LoadingManager::Awake() {
  if (!ClaimInstance()) return;
  BuildCover();
}

void LoadingManager::BuildCover() {
  namespace pal = ui_kit::palette;
  auto* canvas = AddChild<engine::Canvas>("LoadingCanvas");
  canvas->sortingOrder = kCoverSortingOrder;
  cvr = canvas->AddChild<engine::CanvasGroup>("Cover");
  // The cover takes every tap while it is up.
  ui_kit::AddImage(cvr, "Sky", ui_kit::SkyArt(), {4200, 4200}, {}, true);
  ui_kit::LabelStyle logo{.fontSize = 130, .color = engine::Color::White(), .outlineWidth = 9,
                          .outlineColor = engine::Color::Hex(0x3a2160)};
  ui_kit::AddLabel(cvr, "Logo", "Tindle Sort!", logo, {0, 260, 0});
  engine::Image* track = ui_kit::AddImage(
      cvr, "Bar", ui_kit::PillArt(engine::Color{0.05f, 0.04f, 0.12f, 0.6f}, engine::Color::White().WithAlpha(0.3f)),
      {640, 56}, {0, -520, 0});
  fill = ui_kit::AddImage(track, "Fill", ui_kit::PillArt(pal::kGold, pal::kGoldDeep), {620, 40});
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0;
  ui_kit::LabelStyle caption{.fontSize = 44, .color = engine::Color::White().WithAlpha(0.85f), .bold = false};
  ui_kit::AddLabel(cvr, "Caption", "Loading...", caption, {0, -600, 0});
  cvr->SetActive(false);
}

void LoadingManager::Update() {
  // cvr is null in a duplicate manager, which leaves Awake before BuildCover.
  if (cvr && cvr->ActiveSelf()) engine::Engine::Get().Input().ConsumeKeys();
}

void LoadingManager::LoadScene(const std::string& nameScene, bool isFirst, bool) {
  // A stopped routine does not reach its advert request; the new one resets the cover, the bar and
  // loading_ itself.
  if (running_) StopCoroutine(running_);
  running_ = StartCoroutine(LoadSceneRoutine(nameScene, isFirst));
}

// nameScene is taken by value because the coroutine outlives the call, and a reference could
// dangle after the first co_await.
engine::Routine LoadingManager::LoadSceneRoutine(std::string nameScene, bool isFirst) {
  loading_ = true;
  // Tweens of a replaced change may still be running and would fight the new ones over alpha and
  // fillAmount.
  engine::DOKill(cvr);
  engine::DOKill(fill);
  cvr->alpha = 0;
  cvr->SetActive(true);
  fill->fillAmount = 0;
  engine::DOFade(cvr, 1, kStep).SetUpdate(true);
  engine::DOFillAmount(fill, 1, kStep).SetUpdate(true);
  co_await engine::NextFrame();

  auto operation = engine::Engine::Get().Scenes().LoadSceneAsync(nameScene);
  if (!operation) {
    engine::Log::Error("LoadScene: no scene named \"" + nameScene + "\"");
    // Without this the cover would stay up and keep taking taps and keys.
    cvr->SetActive(false);
    loading_ = false;
    co_return;
  }
  operation->allowSceneActivation = false;
  // Activation is held for the length of the fade-in, so that the swap happens out of sight.
  co_await engine::WaitRealtime(kStep);
  operation->allowSceneActivation = true;
  co_await engine::WaitRealtime(kStep);

  engine::DOFade(cvr, 0, kStep).SetUpdate(true);
  co_await engine::WaitRealtime(kStep);
  engine::DOKill(cvr);
  engine::DOKill(fill);

  AdsManager* ads = AdsManager::Instance();
  if (nameScene == sceneMain) {
    // The cover, though transparent by now, still blocks taps until the menu's controller exists.
    co_await engine::WaitUntil(MainMenuIsUp);
    if (isFirst && ads) ads->StartFirstVisit();
  }
  cvr->SetActive(false);
  loading_ = false;
  if (ads) ads->RequestAfterSceneChange(nameScene == scenePlay);
}

void LoadingManager::FirstLoad() {
  GameHelper::LogEvtLevelEnd("exit");
  Kest_UserData* store = Kest_UserData::Instance();
  // Missing user data counts as level 0, which leads straight into play.
  const int32_t level = store ? store->dataUser.mLevel : 0;
  if (level > Kest_UserData::UNLOCKED_HOME) {
    LoadScene(sceneMain, true, false);
  } else {
    GameHelper::LogEvtLevelStart(level, "Home");
    LoadScene(scenePlay, true, false);
  }
}

LoadingManager* InstallLoadingManager(engine::Scene& scene) { return scene.AddRoot<LoadingManager>(); }
