/*
 * Installs two callbacks on the controller: one places the stacks, the other starts the camera fit
 * from the measured board. Both keep a plain pointer to the controller, which must stay at the
 * same address while they are installed.
 */
#include "layout/board_layout_hooks.h"

#include <memory>

#include "board/game_manager.h"
#include "layout/tube_layout.h"

void InstallBoardLayout(GameManager& gm, ScreenPointSource settingsButton) {
  GameManager* controller = &gm;
  gm.layoutTubes = [controller] { LayoutTubes(controller->tubes, controller->mLevel); };
  // Shared because std::function may copy the closure; every copy must see the same running fit in
  // order to stop it.
  auto running = std::make_shared<engine::RoutineHandle>();
  gm.onBoardBuilt = [controller, running, settingsButton = std::move(settingsButton)] {
    if (running->IsRunning()) controller->StopCoroutine(*running);
    const CameraFitBoard board{controller->maxPosBallX,
                               controller->maxPosBallY,
                               controller->multiLevel,
                               int32_t(controller->tubes.size()),
                               controller->mLevel};
    *running = controller->StartCoroutine(Camsizelize(engine::Camera::main(), board, settingsButton));
  };
}
