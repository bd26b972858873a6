#pragma once
// A fixture for tests of the whole game: the game started on the test's data folder as the
// program starts it for a player (the dispatcher, the desktop native helper, the run-long
// managers, the store's and the screens' panels, the loading scene), quit and started again
// on the same folder, and the waits such a test needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/kest_user_data.h"
#include "framework/gm_menu.h"
#include "platform/desktop/desktop_native_helper.h"
#include "support/harness.h"

namespace testing_support {

class WholeGame : public ::testing::Test {
 protected:
  void TearDown() override { Quit(); }

  // Starts the game on dir, as the program does, and loads its first scene.
  void Launch(int64_t now);
  // Writes what is queued for the native helper and ends the run; safe when none is up.
  void Quit();

  std::string SceneName() const;
  bool Loading() const;
  // Runs until `name` is the active scene and no scene change is under way.
  void WaitForScene(const std::string& name);
  // Lets the native helper's answers (the test store's) arrive, as the frame loop would.
  void DeliverAnswers();

  template <class T>
  T* Shown() {
    GM_Menu* menu = GM_Menu::Instance();
    T* p = menu ? menu->GetPopupByName<T>() : nullptr;
    return p && p->IsShown() ? p : nullptr;
  }
  DataUser& User() { return Kest_UserData::Instance()->dataUser; }

  TempDir dir;
  std::unique_ptr<Harness> h;
  std::unique_ptr<DesktopNativeHelper> desktop;
};

}  // namespace testing_support
