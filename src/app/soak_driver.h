#pragma once
// The soak: a long random session through the whole game, headless. Each step is something
// a restless player does — a tap on a random stack, a press of a random button on screen, a
// key (the designers' Shift+T win among them), a tap anywhere, a pause — and the advert and
// store stand-ins change how they answer now and then. After each step the state is checked
// (see soak_checks.h); the first failure stops the run with its seed and step, so the same
// seed plays the same session again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"

class DesktopAdverts;
class DesktopTestStore;

class SoakDriver {
 public:
  enum class Status { Running, Done, Failed };

  // `seconds` of wall-clock time; the stand-ins may be null (their behaviours then stay).
  SoakDriver(double seconds, uint64_t seed, DesktopAdverts* adverts, DesktopTestStore* store);
  ~SoakDriver();
  SoakDriver(const SoakDriver&) = delete;
  SoakDriver& operator=(const SoakDriver&) = delete;

  // Called where a script's runner is: after the backend's events, before Engine::Frame.
  Status BeforeFrame(engine::Engine& e);

  // "seed S step N: why" once failed.
  const std::string& Error() const { return error_; }
  // "N steps (taps ..., buttons ..., keys ...)" for the closing line.
  std::string Summary() const;
  uint64_t Seed() const { return seed_; }

 private:
  void Act(engine::Engine& e);
  bool TapStack(engine::Engine& e);
  bool PressButton(engine::Engine& e);
  void PressKey(engine::Engine& e);
  void TapAnywhere(engine::Engine& e);
  void ShuffleStandIns();
  void Press(engine::Engine& e, engine::Vec2 screen);
  int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

  double seconds_;
  uint64_t seed_;
  std::mt19937_64 rng_;
  DesktopAdverts* adverts_;
  DesktopTestStore* store_;
  double startedAt_ = -1;  // steady-clock seconds
  int step_ = 0;
  int framesLeft_ = 0;
  bool releasePending_ = false;
  engine::Vec2 releaseAt_{};
  std::string lastAction_;
  std::string error_;
  std::string scene_;
  int sceneChanges_ = 0, advertsShown_ = 0;
  bool advertUp_ = false;
  int stackTaps_ = 0, buttonPresses_ = 0, keys_ = 0, anywhereTaps_ = 0, pauses_ = 0, shuffles_ = 0;

  // Error lines logged since the last check (from any thread).
  int logSink_ = 0;
  std::shared_ptr<std::mutex> errorsLock_;
  std::shared_ptr<std::vector<std::string>> errors_;
};
