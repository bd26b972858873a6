/*
 * Shows an error and blocks until the player dismisses it. ShowErrorBox tries SDL's message box
 * first, then ShowOwnBox, which builds a small window with software rendering and runs its own
 * event loop. If both fail, the reason from the first attempt goes to the log. ShowOwnBox relies
 * on scope for cleanup: locals are destroyed in reverse order, so textures go before the renderer,
 * the renderer before the window, and the font before SDL_ttf and video shut down.
 */
#include "platform/sdl/message_box.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/log.h"
#include "platform/sdl/font_locator.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {
namespace {

constexpr int kWidth = 480, kPad = 24, kFontPixels = 17, kButtonW = 120, kButtonH = 40;

struct TtfSession {  // SDL_ttf counts its starts: ours is undone, anyone else's stays
  const bool ok = TTF_Init() == 0;
  ~TtfSession() {
    if (ok) TTF_Quit();
  }
};

// Renders white text to a surface, then uploads it. Sets w and h only once the surface exists; a
// null result means either step failed.
TexturePtr TextTexture(SDL_Renderer* r, TTF_Font* font, const std::string& text, Uint32 wrap, int* w, int* h) {
  SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap));
  if (!s) return nullptr;
  *w = s->w, *h = s->h;
  return TexturePtr(SDL_CreateTextureFromSurface(r, s.get()));
}

// Our own box: what the game needs to show text it has anyway (SDL, the font).
bool ShowOwnBox(const std::string& title, const std::string& text) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Declared right after the successful start, so every later return gives the video subsystem
  // back.
  struct VideoSession {
    ~VideoSession() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
  } video;
  // A stand-in driver draws nowhere: a box there would wait for a click that cannot come.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver.empty() || driver == "dummy" || driver == "offscreen") return false;
  TtfSession ttf;
  const std::string fontFile = FindFontFile(false);
  if (!ttf.ok || fontFile.empty()) return false;
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), kFontPixels);
  if (!font) return false;
  // Must stay declared after ttf: the font has to close before TTF_Quit runs.
  struct FontHandle {
    TTF_Font* f;
    ~FontHandle() { TTF_CloseFont(f); }
  } fontHandle{font};

  // Measured in a window first made hidden, then sized to the text.
  WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, 200,
                                    SDL_WINDOW_HIDDEN));
  if (!window) return false;
  RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return false;
  int textW = 0, textH = 0, okW = 0, okH = 0;
  // Wraps at 480 - 2 * 24 = 432 pixels, leaving the padding free on both sides.
  TexturePtr body = TextTexture(renderer.get(), font, text, Uint32(kWidth - 2 * kPad), &textW, &textH);
  TexturePtr ok = TextTexture(renderer.get(), font, "OK", 0, &okW, &okH);
  if (!body || !ok) return false;
  // Padding above the text, between text and button, and below the button: text 40 high gives 24 +
  // 40 + 24 + 40 + 24 = 152.
  const int height = kPad + textH + kPad + kButtonH + kPad;
  SDL_SetWindowSize(window.get(), kWidth, height);
  SDL_SetWindowPosition(window.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  SDL_ShowWindow(window.get());
  SDL_RaiseWindow(window.get());
  // Used both to draw the button and to test clicks, so the two cannot drift apart. Its x is (480
  // - 120) / 2 = 180.
  const SDL_Rect button{(kWidth - kButtonW) / 2, kPad + textH + kPad, kButtonW, kButtonH};

  for (;;) {
    SDL_SetRenderDrawColor(renderer.get(), 0x1e, 0x26, 0x50, 255);
    SDL_RenderClear(renderer.get());
    // A frame of its own: without a window manager the box has no border.
    SDL_SetRenderDrawColor(renderer.get(), 0x6f, 0x7d, 0xc8, 255);
    for (int i = 0; i < 2; ++i) {
      const SDL_Rect edge{i, i, kWidth - 2 * i, height - 2 * i};
      SDL_RenderDrawRect(renderer.get(), &edge);
    }
    const SDL_Rect at{kPad, kPad, textW, textH};
    SDL_RenderCopy(renderer.get(), body.get(), nullptr, &at);
    SDL_SetRenderDrawColor(renderer.get(), 0xff, 0x8c, 0x1a, 255);
    SDL_RenderFillRect(renderer.get(), &button);
    const SDL_Rect label{button.x + (button.w - okW) / 2, button.y + (button.h - okH) / 2, okW, okH};
    SDL_RenderCopy(renderer.get(), ok.get(), nullptr, &label);
    SDL_RenderPresent(renderer.get());

    SDL_Event ev;
    // The timeout repaints the box at least every 250 ms while idle, so content lost under another
    // window comes back without handling expose events.
    if (!SDL_WaitEventTimeout(&ev, 250)) continue;
    // Handles the event the wait returned before polling for more, then drains the queue so a
    // burst of events costs one repaint.
    do {
      if (ev.type == SDL_QUIT) return true;
      if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (ev.type == SDL_KEYDOWN) {
        const SDL_Keycode k = ev.key.keysym.sym;
        if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE || k == SDLK_SPACE) return true;
      }
      // Only the release position counts, and any mouse button will do.
      if (ev.type == SDL_MOUSEBUTTONUP) {
        const SDL_Point p{ev.button.x, ev.button.y};
        if (SDL_PointInRect(&p, &button)) return true;
      }
    } while (SDL_PollEvent(&ev));
  }
}

}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) return true;
  // Copied now because the SDL calls in ShowOwnBox can overwrite the error text.
  const std::string why = SDL_GetError();
  if (ShowOwnBox(title, text)) return true;
  engine::Log::Warning("No message box could be shown (" + why + ")");
  return false;
}

}  // namespace platform
