/*
 * Settles between an accelerated and a software SDL renderer in two stages. Under Auto,
 * environment variables and, on Linux, device nodes are checked first, which can rule out
 * acceleration before any renderer is opened. Otherwise an accelerated renderer is made and, if it
 * runs on OpenGL, its reported name is checked against known processor rasterisers. Every
 * rejection or failure ends in the software renderer.
 */
#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool Contains(std::string_view haystack, std::string_view needle) { return haystack.find(needle) != std::string_view::npos; }

// A folder that is missing or unreadable sets `ec` instead of throwing, so the loop is skipped and
// the answer is false, the same as for an empty folder.
bool AnyEntryStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) return true;
  return false;
}

RendererPtr MakeSoftware(SDL_Window* window) {
  // Without the hint SDL makes the window's surface through OpenGL, and the software
  // renderer pays for the very stack it was chosen to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return RendererPtr(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
}

}  // namespace

// The listed names are lower case because the input is lowered first: "llvmpipe (LLVM)" and
// "LLVMpipe" both match. An empty name matches none.
bool IsSoftwareRasteriser(std::string_view glRenderer) {
  const std::string name = Lower(glRenderer);
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"})
    if (Contains(name, soft)) return true;
  return false;
}

bool OnlySoftwareOpenGl(const std::function<const char*(const char*)>& getenv, const std::filesystem::path& devices) {
  const char* always = getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty, "0" and "false" in any letter case leave the check to go on; any other value,
  // such as "1", settles it.
  if (always && *always && std::string_view(always) != "0" && Lower(always) != "false") return true;
  if (const char* gallium = getenv("GALLIUM_DRIVER"); gallium && IsSoftwareRasteriser(gallium)) return true;
#ifdef __linux__
  // Every graphics driver with OpenGL of its own shows a device node: DRM's or NVIDIA's.
  return !AnyEntryStartingWith(devices / "dri", "card") && !AnyEntryStartingWith(devices / "dri", "renderD") &&
         !AnyEntryStartingWith(devices, "nvidia");
#else
  (void)devices;
  return false;
#endif
}

std::string OpenGlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  if (!Contains(info.name, "opengl")) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // glGetString answers for the current context, so without one there is nothing to ask.
  if (!getString || !SDL_GL_GetCurrentContext()) return "";
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name ? reinterpret_cast<const char*>(name) : "";
}

RendererMade MakeWindowRenderer(SDL_Window* window, RendererChoice choice, std::string* error) {
  RendererMade made;
  const bool software =
      choice == RendererChoice::Software ||
      (choice == RendererChoice::Auto && OnlySoftwareOpenGl([](const char* name) { return SDL_getenv(name); }, "/dev"));
  if (!software) {
    made.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (made.renderer) {
      const std::string gl = OpenGlRendererName(made.renderer.get());
      // An explicit Gpu choice keeps even a processor-drawn OpenGL. A renderer that isn't OpenGL
      // gives an empty name, passes this test and is reported as plain "gpu".
      if (choice == RendererChoice::Gpu || !IsSoftwareRasteriser(gl)) {
        made.kind = gl.empty() ? "gpu" : "gpu (" + gl + ")";
        return made;
      }
      engine::Log::Info("OpenGL here is " + gl + ", drawn by the processor: SDL's software renderer is faster");
      // SDL allows one renderer per window, so this one must be destroyed before MakeSoftware
      // runs, or that creation would fail.
      made.renderer.reset();
    } else {
      engine::Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
  }
  made.renderer = MakeSoftware(window);
  made.kind = "software";
  if (!made.renderer && error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
  return made;
}

}  // namespace platform
