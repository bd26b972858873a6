#pragma once
// The studio's screen: draws the session's level as the game lays it out, turns keys, clicks
// and buttons into edits, proves the board after every edit, and plays the shortest solution
// on the board when asked.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/model/board_info.h"
#include "board/model/board_state.h"
#include "engine/behaviour.h"
#include "engine/display.h"
#include "board/model/tube_layout_choice.h"
#include "screens/studio/studio_actions.h"
#include "screens/studio/studio_proof.h"
#include "screens/studio/studio_scene.h"

class GM_Button;

namespace studio {

class StudioScreen : public engine::Behaviour {
 public:
  explicit StudioScreen(std::shared_ptr<StudioSession> session);
  // On the virtual clock (headless runs, tests) the frame of an edit waits for its proof, so
  // the verdict comes on a known frame whatever the machine's speed.
  static inline bool waitForProofs = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Do(Action action);
  // A click on the board at a world point: selects the stack and slot under it and paints it.
  void ClickBoard(engine::Vec3 world);
  nlohmann::json Dump() const;

  const ProofVerdict& Verdict() const { return verdict_; }
  // The canvas holder the screen builds its interface under (set by the scene).
  engine::Node* canvas = nullptr;

 private:
  void Changed();     // the level changed: redraw and prove again
  void Prove();
  void TakeVerdict(uint64_t revision, ProofVerdict verdict);
  void Redraw();
  void BuildInterface();
  void RefreshTexts();
  void FitCamera();
  void Say(std::string message);
  void Edit(bool done);  // after an edit: what it changed, or why it was refused
  void ClampSelection();
  void StepSolution();
  void StopSolution();
  void RequestSave();
  void Save();
  void Copy();
  void Paste();
  void PlayTest();
  bool HandleConfirmKeys();

  struct StackBox {
    engine::Vec3 foot;
    int capacity = 0;
  };

  std::shared_ptr<StudioSession> session_;
  ProofRunner runner_;
  ProofVerdict verdict_;
  uint64_t verdictRevision_ = ~uint64_t(0);
  TubeLayout layout_;
  std::vector<StackBox> boxes_;
  engine::Node* boardRoot_ = nullptr;
  engine::Node* ui_ = nullptr;
  bool wide_ = false;
  engine::Vec2 builtFor_;  // the canvas size the interface was built for
  float topHeight_ = 0, bottomHeight_ = 0, leftWidth_ = 0, rightWidth_ = 0;  // canvas units the panels take
  engine::TextLabel *title_ = nullptr, *verdictText_ = nullptr, *selection_ = nullptr, *status_ = nullptr,
                    *codeText_ = nullptr, *keysText_ = nullptr;
  engine::Node* confirm_ = nullptr;
  std::vector<engine::Image*> swatches_;
  engine::Image* swatchRing_ = nullptr;
  bool confirming_ = false;
  bool proving_ = false;  // a proof was started this frame
  std::string code_;
  // The shortest solution played on the board: the position reached and the next move.
  struct Playback {
    board::BoardInfo info;
    board::Board board;
    size_t next = 0;
    float wait = 0;
  };
  std::optional<Playback> playback_;
};

}  // namespace studio
