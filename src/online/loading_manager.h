#pragma once
// LoadingManager: owns the loading cover and every scene change. A change fades the cover in
// while its bar fills, builds the next scene behind it, swaps, and fades the cover out, in
// fixed one-second steps however fast the scene builds; then it asks for the adverts of the
// new scene. It also chooses the first scene of a run (FirstLoad).
#include <string>

#include "engine/display.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/singleton.h"

class LoadingManager : public SingletonX<LoadingManager> {
 public:
  inline static const std::string sceneMain = "Home";
  inline static const std::string scenePlay = "GamePlay";

  explicit LoadingManager(std::string name = "LoadingManager");

  engine::CanvasGroup* cvr = nullptr;  // the cover's opacity
  engine::Image* fill = nullptr;       // its progress bar, filled 0 to 1

  void Awake() override;
  // The cover has the keyboard while it is up, as it has the screen's taps: no key reaches the
  // scene behind it. It updates before any scene's behaviours (it lives from the run's start).
  void Update() override;

  // Change scene behind the cover. A change asked while another runs replaces it.
  void LoadScene(const std::string& nameScene, bool isFirst, bool loadback);
  // The first scene of a run: the main scene from level index 10, else straight into play.
  void FirstLoad();

  // True while a scene change runs (taps are for the cover then).
  bool IsLoading() const { return loading_; }

 private:
  engine::Routine LoadSceneRoutine(std::string nameScene, bool isFirst);
  void BuildCover();
  bool loading_ = false;
  engine::RoutineHandle running_;
};

// Puts the loading manager (with its cover) into `scene`; a second one removes itself.
LoadingManager* InstallLoadingManager(engine::Scene& scene);
