#pragma once
// The page: the game drawn into the page's canvas through SDL's renderer (WebGL), fed by the
// mouse and touch screen, sized to the browser window in either orientation, with sound
// from the first tap on (browsers keep a page silent until the player has touched it).
// The browser paces the frames (one per animation frame), so no frame waits here.
#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Null with `error` set when the canvas cannot be drawn to.
std::unique_ptr<Backend> CreateWebBackend(std::string* error);

}  // namespace platform
