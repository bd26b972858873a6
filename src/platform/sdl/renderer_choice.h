#pragma once
// Which of SDL's renderers draws the window fastest here. An OpenGL drawn by the processor
// (Mesa's llvmpipe or softpipe, on a machine with no graphics device) opens in a tenth of a
// second, takes some 100 MB and redraws slower than SDL's own software renderer, which
// blits into the window's surface. That renderer only stays off OpenGL with
// SDL_HINT_FRAMEBUFFER_ACCELERATION at "0".
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/window_backend.h"

namespace platform {

// The GL_RENDERER names of the rasterisers that run on the processor.
bool IsSoftwareRasteriser(std::string_view glRenderer);

// Whether the OpenGL of this machine can only be a software one, told without opening it:
// Mesa told to draw in software, or no graphics device under `devices` (/dev on Linux).
bool OnlySoftwareOpenGl(const std::function<const char*(const char*)>& getenv, const std::filesystem::path& devices);

// The GL_RENDERER string of an OpenGL renderer's context; empty for any other renderer.
std::string OpenGlRendererName(SDL_Renderer* renderer);

struct RendererMade {
  RendererPtr renderer;
  std::string kind;  // "gpu (NAME)" or "software", for the log
};

// Makes the window's renderer as `choice` says; null with `error` set when none can be made.
RendererMade MakeWindowRenderer(SDL_Window* window, RendererChoice choice, std::string* error);

}  // namespace platform
