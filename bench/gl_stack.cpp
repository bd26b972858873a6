// What the window's drawing stack costs on its own, without the game: SDL's video start, a
// window of the game's size, the accelerated renderer (on a machine without a GPU, the
// software OpenGL of the system) and one textured frame presented. The counters give the
// milliseconds to the first presented frame and the peak resident memory of this process
// (its own code is a few MiB of it), against which the game's figures are judged.
// Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench_gl_stack --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double PeakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  return 0;
}

void BM_WindowToFirstPresent(benchmark::State& state) {
  const bool software = state.range(0) != 0;
  double ms = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    SDL_Window* w = SDL_CreateWindow("gl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, software ? SDL_RENDERER_SOFTWARE
                                                             : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : nullptr;
    if (!r) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    std::vector<unsigned char> pixels(256 * 256 * 4, 200);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(t, nullptr, pixels.data(), 256 * 4);
    SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  state.counters["first_present_ms"] = ms;
  state.counters["peak_MiB"] = PeakMiB();
}
// One start per process is the honest figure (later ones find the libraries loaded): run
// each case alone, with --benchmark_filter, for the first-start numbers.
BENCHMARK(BM_WindowToFirstPresent)->ArgNames({"software"})->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
