// The mechanic introductions: which level opens which popup, the board held while they are
// open (through the spawner's hand-over to the reloader), the demonstration's events driving
// the trails and particle effects, and the popups shown over a real play-like scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/options.h"
#include "board/game_manager.h"
#include "engine/files.h"
#include "engine/log.h"
#include "framework/driver_registry.h"
#include "framework/gm_menu.h"
#include "framework/panel_registry.h"
#include "screens/intro/intro_popups.h"
#include "support/harness.h"
#include "support/run_program.h"

namespace {

// Runs the introduction popups in a small "Play" scene on a stepped clock and checks what they
// leave behind. A test opens a popup with ShowMechanicIntro() or Show(), lets time pass through
// the harness, then reads the menu's popup list, the board's mGameState and the popup's trails and
// particle effects. Board() and Menu() look up the current instances, so after each
// LoadScene("Play") the popup pointer has to be fetched again. The two tests at the end do without
// this fixture: one calls the option parser, the other starts the built game as a separate
// process.
constexpr IntroKind kAllKinds[] = {IntroKind::Storage, IntroKind::MatchStack, IntroKind::Spawner, IntroKind::Refresh,
                                   IntroKind::Ice,     IntroKind::Curtain,    IntroKind::Mapple};

// A play scene as far as the introductions see it: a board controller, a canvas and the menu.
class IntroPopupsTest : public ::testing::Test {
 protected:
  // The scene is registered as a builder, which runs again on each LoadScene("Play"). That is how
  // a test gets a fresh board and an empty popup list halfway through.
  IntroPopupsTest() {
    RegisterIntroPopups();
    h.Engine().Scenes().Register("Play", [](engine::Scene& s) {
      s.AddRoot<GameManager>();
      auto* canvas = s.AddRoot<engine::Canvas>("Canvas");
      auto* menu = s.AddRoot<GM_Menu>();
      menu->screenHolder = canvas->AddChild<engine::Node>("Screens");
      menu->popupHolder = canvas->AddChild<engine::Node>("Popups");
    });
    h.LoadScene("Play");
  }
  // The shutdown runs while the fixture is still whole; the harness, being a member, is destroyed
  // only after this body.
  ~IntroPopupsTest() override {
    h.Engine().Shutdown();
  }

  GameManager* Board() { return GameManager::Instance; }
  GM_Menu* Menu() { return GM_Menu::Instance(); }
  // Finds a popup by kind whether or not it is showing. A closed popup stays in the menu's list,
  // so tests can still ask it for IsShown(). An entry that is gone or is no introduction fails the
  // cast and is skipped.
  PopupIntro* Loaded(IntroKind kind) {
    for (auto& weak : Menu()->popups)
      if (auto* p = dynamic_cast<PopupIntro*>(weak.get()); p && p->Kind() == kind) return p;
    return nullptr;
  }
  // Shows an introduction through the menu, as the lead's level flow does for its level.
  PopupIntro* Show(IntroKind kind) {
    // No level in the list below opens the reloader's popup, so it is asked for by type. For the
    // others the loop picks the matching level: Ice passes over 7, 11 and 31 and opens at 209.
    if (kind == IntroKind::Refresh) Menu()->DoShow<PopupIntroRefresh>(PanelType::Popup, ShowType::NotHide);
    else
      for (int level : {7, 11, 31, 209, 212, 251})
        if (MechanicIntroOf(level) == kind) ShowMechanicIntro(level);
    // Null when the menu made no such popup, so callers assert on the result before using it.
    return Loaded(kind);
  }
  // One active trail is enough for true. A false result therefore proves that every trail is off,
  // while "all are on" needs a loop of its own.
  static bool AnyTrailShown(const PopupIntro& p) {
    for (engine::Node* t : p.objTrails)
      if (t->ActiveSelf()) return true;
    return false;
  }
  // Gives the indices in rising order, so a test can compare the whole list: {1} means the second
  // effect plays and no other does.
  static std::vector<int> PlayingPhaos(const PopupIntro& p) {
    std::vector<int> out;
    for (size_t i = 0; i < p.objPhaos.size(); ++i)
      if (p.objPhaos[i]->IsPlaying()) out.push_back(int(i));
    return out;
  }
  // Brings the popup to a known blank state. The view is stopped first, since a running clip could
  // send its own events and switch trails or effects back on.
  static void Quiet(PopupIntro& p) {
    p.animationView->Stop();  // only the events the test sends
    p.SetTrailsShown(false);
    for (auto* fx : p.objPhaos) {
      fx->Stop();
      fx->Clear();
    }
  }

  // Each test builds its own fixture and so its own engine; scenes loaded within one test share
  // it.
  testing_support::Harness h;
};

TEST_F(IntroPopupsTest, EachIntroducingLevelOpensItsPopupAndNoOtherLevelOpensOne) {
  // The names are compared with ClassName() letter by letter, so they must be spelled as the
  // classes report them.
  const std::map<int, std::string> table = {{7, "PopupIntroStorge"},  {11, "PopupIntroMatchStack"},
                                            {31, "PopupIntroSpawner"}, {209, "PopupIntroIce"},
                                            {212, "PopupIntroCurtain"}, {251, "PopupIntroMapple"}};
  for (auto& [level, name] : table) {
    h.LoadScene("Play");  // each level start is a fresh play scene
    ASSERT_TRUE(ShowMechanicIntro(level)) << level;
    PopupIntro* shown = ShownIntro();
    ASSERT_NE(shown, nullptr) << level;
    EXPECT_EQ(shown->ClassName(), name);
    EXPECT_EQ(Menu()->popups.size(), 1u) << "the reloader's popup waits for the spawner's to close";
  }
  // Starts from an empty popup list, so the check after the loop counts only what the refused
  // levels might have opened.
  h.LoadScene("Play");
  // Both neighbours of each introducing level, which would catch an index that is off by one, and
  // a few values far from them.
  for (int level : {-1, 0, 6, 8, 10, 12, 30, 32, 208, 210, 211, 213, 250, 252, 349}) {
    EXPECT_FALSE(MechanicIntroOf(level)) << level;
    EXPECT_FALSE(ShowMechanicIntro(level)) << level;
  }
  EXPECT_TRUE(Menu()->popups.empty());
  EXPECT_EQ(Board()->mGameState, GameState::Play);
}

TEST_F(IntroPopupsTest, WithoutAMenuNothingIsShownAndTheBoardPlaysOn) {
  // A board without a menu. If the call put the board on Wait here, there would be no popup whose
  // closing could release it.
  h.Engine().Scenes().Register("Bare", [](engine::Scene& s) { s.AddRoot<GameManager>(); });
  h.LoadScene("Bare");
  engine::LogCapture log;
  EXPECT_FALSE(ShowMechanicIntro(31));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PopupIntroSpawner"));
  EXPECT_EQ(Board()->mGameState, GameState::Play);
}

TEST_F(IntroPopupsTest, OnTheSpawnerLevelTheBoardWaitsUntilTheReloaderPopupHasClosedToo) {
  ASSERT_TRUE(ShowMechanicIntro(31));
  h.RunFor(1.0);
  EXPECT_EQ(Board()->mGameState, GameState::Wait);
  ASSERT_TRUE(h.TapButton("btnClose"));
  h.RunFor(0.6);  // the closing shrink
  // The spawner's popup is closed but still listed, so Loaded() finds it and the dereference
  // holds.
  EXPECT_FALSE(Loaded(IntroKind::Spawner)->IsShown());
  ASSERT_NE(Loaded(IntroKind::Refresh), nullptr);
  EXPECT_TRUE(Loaded(IntroKind::Refresh)->IsShown());
  EXPECT_EQ(ShownIntro(), Loaded(IntroKind::Refresh));
  EXPECT_EQ(Board()->mGameState, GameState::Wait);
  // Two more seconds show that the reloader's popup itself holds the board, not just the tail of
  // the first one's closing.
  h.RunFor(2.0);
  EXPECT_EQ(Board()->mGameState, GameState::Wait);

  // The same button name now reaches the reloader's popup, the one on show.
  ASSERT_TRUE(h.TapButton("btnClose"));
  EXPECT_EQ(Board()->mGameState, GameState::Wait) << "play resumes when the popup has gone, not on the tap";
  h.RunFor(0.6);
  EXPECT_EQ(ShownIntro(), nullptr);
  EXPECT_EQ(Board()->mGameState, GameState::Play);
  EXPECT_EQ(Menu()->popups.size(), 2u) << "nothing follows the reloader's popup";
}

TEST_F(IntroPopupsTest, ASpawnerPopupWithoutTheReloaderPopupGivesTheBoardBack) {
  // Taken out after the constructor has registered it, so the spawner's popup opens as usual and
  // only the hand-over finds nothing to open.
  PanelRegistry::Unregister("Popup/PopupIntroRefresh");
  ASSERT_TRUE(ShowMechanicIntro(31));
  h.RunFor(0.5);
  // Capturing starts once the first popup is up, which ties the error to the hand-over and not to
  // the opening.
  engine::LogCapture log;
  ASSERT_TRUE(h.TapButton("btnClose"));
  h.RunFor(0.6);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PopupIntroRefresh"));
  EXPECT_EQ(ShownIntro(), nullptr);
  EXPECT_EQ(Board()->mGameState, GameState::Play) << "the board must not wait for a popup that never comes";
}

TEST_F(IntroPopupsTest, EveryOtherIntroGivesTheBoardBackWhenItCloses) {
  // The spawner's and the reloader's kinds are left out because their closing is a chain, covered
  // by the tests above.
  for (IntroKind kind : {IntroKind::Storage, IntroKind::MatchStack, IntroKind::Ice, IntroKind::Curtain,
                         IntroKind::Mapple}) {
    h.LoadScene("Play");
    PopupIntro* p = Show(kind);
    ASSERT_NE(p, nullptr);
    h.RunFor(0.5);
    EXPECT_EQ(Board()->mGameState, GameState::Wait) << p->ClassName();
    // Called directly, twice within one frame, so the second call surely lands before the shrink
    // has ended.
    p->OnCloseClick();
    p->OnCloseClick();  // a second tap during the shrink changes nothing
    h.RunFor(0.5);
    EXPECT_FALSE(p->IsShown());
    EXPECT_EQ(Board()->mGameState, GameState::Play) << p->ClassName();
    EXPECT_EQ(Menu()->popups.size(), 1u) << p->ClassName() << " opens no other popup";
  }
}

TEST_F(IntroPopupsTest, APopupShownAgainInTheSameSceneHoldsTheBoardAndStartsOver) {
  PopupIntro* p = Show(IntroKind::Ice);
  h.RunFor(2.0);
  p->OnCloseClick();
  h.RunFor(0.5);
  ASSERT_EQ(Board()->mGameState, GameState::Play);

  // The scene was not reloaded, so p is still the listed popup and this showing uses it again.
  ASSERT_TRUE(ShowMechanicIntro(209));
  EXPECT_EQ(Board()->mGameState, GameState::Wait);
  EXPECT_FALSE(AnyTrailShown(*p));
  // The first showing ran the clip for over two seconds. No frame passes between the new showing
  // and this check, so a time near zero means the clip was rewound.
  EXPECT_LT(p->animationView->ClipTime(), 0.05f);
  h.RunFor(0.5);
  ASSERT_TRUE(h.TapButton("btnClose")) << "the close button works on every showing";
  h.RunFor(0.5);
  EXPECT_EQ(Board()->mGameState, GameState::Play);
}

TEST_F(IntroPopupsTest, ASpawnerPopupThatGoesWithItsSceneOpensNothing) {
  ASSERT_TRUE(ShowMechanicIntro(31));
  h.RunFor(0.5);
  engine::LogCapture log;
  // The scene goes while the popup is open and nobody has closed it. The hand-over belongs to
  // closing, so the new scene must start with no popup and a playing board.
  h.LoadScene("Play");
  h.Frames(2);
  EXPECT_TRUE(Menu()->popups.empty());
  EXPECT_EQ(Board()->mGameState, GameState::Play);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "GM_Menu")) << log.Text();
}

// What each event of the demonstration does, popup by popup.
TEST_F(IntroPopupsTest, EachEventDrivesTheTrailsAndParticlesAsTheTableSays) {
  struct Case {
    // The numbers index objPhaos. For Curtain, 1 and 0 mean that "event 1" must leave exactly {1}
    // playing and "event 2" exactly {0}, while "event" plays nothing.
    IntroKind kind;
    int onEvent1, onEvent2, onEvent;  // the particle effect each plays, -1 none
  };
  const Case cases[] = {
      {IntroKind::Storage, 0, 1, -1},    {IntroKind::Ice, 0, 1, -1},     {IntroKind::Spawner, 0, 1, -1},
      {IntroKind::MatchStack, 1, 0, -1}, {IntroKind::Curtain, 1, 0, -1}, {IntroKind::Mapple, 1, 0, -1},
      {IntroKind::Refresh, -1, -1, 0},
  };
  for (const Case& c : cases) {
    h.LoadScene("Play");
    PopupIntro* p = Show(c.kind);
    ASSERT_NE(p, nullptr);
    h.Frames(2);
    ASSERT_TRUE(p->animationView->onEvent) << p->ClassName() << " listens to its view";
    ASSERT_FALSE(p->objTrails.empty());
    // Makes sure the table's indices exist before the playing effects are compared with them.
    ASSERT_GE(p->objPhaos.size(), c.kind == IntroKind::Refresh ? 1u : 2u);
    // Calls the view's callback directly, as if the clip "animation" had raised the event, so no
    // clock is involved.
    auto send = [&](const char* event) { p->animationView->onEvent("animation", event); };

    Quiet(*p);
    EXPECT_FALSE(AnyTrailShown(*p));
    send("start");
    for (engine::Node* t : p->objTrails) EXPECT_TRUE(t->ActiveSelf()) << p->ClassName();
    EXPECT_TRUE(PlayingPhaos(*p).empty());
    send("end");
    EXPECT_FALSE(AnyTrailShown(*p)) << p->ClassName();

    const std::pair<const char*, int> bursts[] = {{"event 1", c.onEvent1}, {"event 2", c.onEvent2}, {"event", c.onEvent}};
    for (auto [event, phao] : bursts) {
      // Without this the effect of the previous event could still be playing and be counted for
      // the next one.
      Quiet(*p);
      send(event);
      EXPECT_EQ(PlayingPhaos(*p), phao < 0 ? std::vector<int>{} : std::vector<int>{phao}) << p->ClassName() << " " << event;
      EXPECT_FALSE(AnyTrailShown(*p));
    }
    Quiet(*p);
    // Sent one after another with no reset between them, so if any of these names did something it
    // would show in the checks below.
    for (const char* other : {"complete", "click", "st2", ""}) send(other);
    EXPECT_TRUE(PlayingPhaos(*p).empty()) << p->ClassName();
    EXPECT_FALSE(AnyTrailShown(*p)) << p->ClassName();
  }
}

TEST_F(IntroPopupsTest, EventsOfAnotherAnimationOfTheViewDoNothing) {
  for (IntroKind kind : kAllKinds) {
    h.LoadScene("Play");
    PopupIntro* p = Show(kind);
    h.Frames(2);
    Quiet(*p);
    // The same event names in another clip of the same view, played through.
    engine::AnimClip other;
    // All four events sit at 0.2 s in a one-second clip that does not loop, so the 1.2 s run below
    // passes each of them once.
    other.duration = 1;
    for (const char* e : {"start", "event 1", "event 2", "event"}) other.events.push_back({0.2f, e});
    p->animationView->clips["idle"] = other;
    ASSERT_TRUE(p->animationView->SetAnimation("idle", false));
    h.RunFor(1.2);
    EXPECT_FALSE(AnyTrailShown(*p)) << p->ClassName();
    EXPECT_TRUE(PlayingPhaos(*p).empty()) << p->ClassName();
  }
}

// The demonstration itself: one looping clip whose events, at their times, show the trails
// while a block flies and set every particle effect off once per loop.
TEST_F(IntroPopupsTest, EachDemonstrationLoopsAndItsEventsFireInOrder) {
  for (IntroKind kind : kAllKinds) {
    h.LoadScene("Play");
    PopupIntro* p = Show(kind);
    ASSERT_NE(p, nullptr);
    engine::SkeletonAnim* view = p->animationView;
    EXPECT_EQ(view->CurrentClip(), "animation");
    EXPECT_TRUE(view->IsPlaying());
    const engine::AnimClip& clip = view->clips.at("animation");
    std::set<std::string> names;
    // Counts starts without an end. Two starts in a row would give 2 and an end that comes first
    // -1, and both fail the check in the loop.
    int open = 0;
    for (const auto& e : clip.events) {
      names.insert(e.name);
      EXPECT_GT(e.time, 0.3f) << p->ClassName() << " " << e.name << ": after the board has faded in";
      EXPECT_LT(e.time, clip.duration - 0.3f) << p->ClassName() << " " << e.name;
      if (e.name == "start") open += 1;
      if (e.name == "end") open -= 1;
      EXPECT_TRUE(open == 0 || open == 1) << p->ClassName() << ": starts and ends alternate";
    }
    EXPECT_EQ(open, 0);
    const std::set<std::string> want = kind == IntroKind::Refresh ? std::set<std::string>{"start", "end", "event"}
                                                                  : std::set<std::string>{"start", "end", "event 1", "event 2"};
    EXPECT_EQ(names, want) << p->ClassName();

    // Two loops on the clock: every effect goes off, the trails come and go.
    std::set<int> played;
    bool trailsSeen = false;
    // Steps a single frame at a time, since an effect or trail that comes and goes between two
    // longer steps would be missed.
    for (double t = 0; t < clip.duration * 2; t += testing_support::Harness::kStep) {
      h.Frames(1);
      for (int i : PlayingPhaos(*p)) played.insert(i);
      trailsSeen = trailsSeen || AnyTrailShown(*p);
    }
    // The set holds each index once, so equal sizes mean that every effect played at least once.
    EXPECT_EQ(played.size(), p->objPhaos.size()) << p->ClassName();
    EXPECT_TRUE(trailsSeen) << p->ClassName();
    EXPECT_TRUE(view->IsPlaying()) << p->ClassName() << " loops";
  }
}

TEST_F(IntroPopupsTest, TheDumpNamesTheShownIntroAndItsClip) {
  EXPECT_TRUE(DriverRegistry::DumpSections()["intro"].is_null());
  ASSERT_TRUE(ShowMechanicIntro(212));
  h.RunFor(1.0);
  nlohmann::json intro = DriverRegistry::DumpSections()["intro"];
  EXPECT_EQ(intro["shown"], "PopupIntroCurtain");
  EXPECT_EQ(intro["clip"], "animation");
  // The clip starts with the popup, so after one second its time is close to 1.0.
  EXPECT_NEAR(double(intro["time"]), 1.0, 0.05);
}

TEST(IntroPopupsRun, TheCommandLineTakesALevelIndexToIntroduce) {
  auto parse = [](std::vector<std::string> args) {
    // The program name goes in first because the insertion may move the strings; the pointers in
    // argv are taken only afterwards and stay valid through the call.
    args.insert(args.begin(), "tindle");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data());
  };
  auto p = parse({"--headless", "--intro", "209"});
  // The parser gives -1 when the program should go on and 2 for a value it refuses, as the last
  // two checks expect.
  ASSERT_EQ(p.exitCode, -1) << p.output;
  EXPECT_EQ(p.options.intro, 209);
  EXPECT_FALSE(parse({"--headless"}).options.intro);
  EXPECT_EQ(parse({"--intro", "-1"}).exitCode, 2);
  EXPECT_EQ(parse({"--intro", "ice"}).exitCode, 2);
}

// The program itself: a scripted headless run of the spawner's level closes both popups
// through "button btnClose".
TEST(IntroPopupsRun, ScriptedCloseButtonsWalkThroughTheSpawnerAndReloaderIntros) {
  const std::filesystem::path game = std::filesystem::path(TINDLE_BINARY_DIR) / "tindle";
  if (!std::filesystem::exists(game)) GTEST_SKIP() << game << " is not built";
  testing_support::TempDir dir;
  const auto script = dir.Path() / "intro.txt";
  // The three dumps fall before the first close, after it and after the second. Each 0.6 s wait
  // outlasts a popup's closing shrink.
  ASSERT_TRUE(engine::WriteFileAtomic(
      script, "wait 1.5\ndump\nbutton btnClose\nwait 0.6\ndump\nbutton btnClose\nwait 0.6\ndump\n", nullptr));
  const testing_support::ProgramRun run = testing_support::RunProgram(
      dir.Path(), {game.string(), "--headless", "--intro", "31", "--data-dir", (dir.Path() / "data").string(), "--now",
                   "1732579200", "--script", script.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string& out = run.out;
  std::vector<nlohmann::json> dumps;
  // Takes the output line by line. Parsing is told not to throw, so a line that is no JSON gives a
  // value that is not an object and is dropped, as is JSON without a "scene".
  for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) {
    auto j = nlohmann::json::parse(out.substr(at, nl - at), nullptr, false);
    if (j.is_object() && j.contains("scene")) dumps.push_back(j);
  }
  ASSERT_EQ(dumps.size(), 3u) << out;
  EXPECT_EQ(dumps[0]["intro"]["shown"], "PopupIntroSpawner");
  EXPECT_EQ(dumps[0]["board"]["state"], "Wait");
  EXPECT_EQ(dumps[1]["intro"]["shown"], "PopupIntroRefresh");
  EXPECT_EQ(dumps[1]["board"]["state"], "Wait");
  EXPECT_TRUE(dumps[2]["intro"].is_null());
  EXPECT_EQ(dumps[2]["board"]["state"], "Play");
}

}  // namespace
