// Taps: world colliders through the camera, interface hit tests and button presses.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/physics.h"

using namespace engine;

namespace {

// Pointer and key input is fed to a real engine by hand, and the tests look at what was hit or
// which callbacks ran. A tap is a press and a release, each given its own engine frame, and the
// button here just counts what it receives. World colliders are looked up by world position, while
// interface elements are found through canvas coordinates. The fixture's window size and camera
// fix the numbers used for both.
class Button : public Behaviour, public PointerHandler {
 public:
  Button() : Behaviour("button") {}
  void OnPointerDown() override { ++downs; }
  void OnPointerClick() override { ++clicks; }
  void OnPointerExit() override { ++exits; }
  int downs = 0, clicks = 0, exits = 0;
};

class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    e.Screen().width = 540;
    e.Screen().height = 960;
    cam = e.Scenes().PersistentScene()->AddRoot<Camera>();
    // Half the view height in world units, so 960 pixels span 16 units, or 60 pixels per unit.
    cam->orthographicSize = 8;
  }
  void Press(Vec2 screen) {
    // Starts a new input frame before the event is added; the engine frame that follows then acts
    // on it.
    e.Input().BeginFrame();
    e.Input().PointerDown(screen);
    e.Frame(1.0 / 60);
  }
  void Release(Vec2 screen) {
    e.Input().BeginFrame();
    e.Input().PointerUp(screen);
    e.Frame(1.0 / 60);
  }
  Engine e;
  Camera* cam;
};

TEST_F(InputTest, CameraMapsScreenToWorldAndBack) {
  Vec3 centre = cam->ScreenToWorldPoint({270, 480, 0});
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
  Vec3 top = cam->ScreenToWorldPoint({540, 960, 0});
  EXPECT_NEAR(top.y, 8, 1e-4);
  // Half the height times the aspect ratio: 8 × 540 / 960 = 4.5.
  EXPECT_NEAR(top.x, 8 * 540.f / 960.f, 1e-4);
  cam->SetLocalPosition({3, -2, -10});
  Vec3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint({100, 700, 0}));
  EXPECT_NEAR(back.x, 100, 1e-3);
  EXPECT_NEAR(back.y, 700, 1e-3);
}

TEST_F(InputTest, OverlapPointFindsTheTopmostCollider) {
  auto* a = e.Scenes().PersistentScene()->AddRoot<Node>("a");
  auto* boxA = a->AddChild<BoxCollider2D>();
  boxA->size = {2, 4};
  auto* b = e.Scenes().PersistentScene()->AddRoot<Node>("b");
  b->SetLocalPosition({0.5f, 0, 0});
  auto* boxB = b->AddChild<BoxCollider2D>();
  boxB->size = {2, 4};
  // Box a spans x from -1 to 1 and box b from -0.5 to 1.5, so 0.8 lies in both and -0.9 below only
  // in a.
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 1}), boxB) << "the later collider lies on top";
  boxA->order = 1;
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 1}), boxA);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0}), boxA);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);
  // The collider is a child of this node, so switching the parent off must take it out of the
  // search.
  a->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 1}), boxB);
  // Scaled and rotated nodes carry their box with them.
  b->SetLocalRotation(90);
  // Turned by 90 degrees, the 2 by 4 box spans x from -1.5 to 2.5 and y from -1 to 1, so 2.2 is
  // inside and a height of 1.8 is not.
  EXPECT_EQ(Physics2D::OverlapPoint({2.2f, 0}), boxB);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.8f}), nullptr);
}

TEST_F(InputTest, ButtonsGetDownAndClickOnlyWhenReleasedOverThem) {
  auto* canvas = e.Scenes().PersistentScene()->AddRoot<Canvas>();
  auto* button = canvas->AddChild<Button>();
  button->anchor = {0.5f, 0};  // bottom centre of the canvas
  button->SetLocalPosition({0, 200, 0});
  auto* img = button->AddChild<Image>("img");
  img->size = {300, 120};
  e.Frame(1.0 / 60);  // canvases take the window size on a frame
  // The canvas origin is its centre and its height is 1920, so the bottom edge is at -960 and the
  // button sits 200 above it.
  Vec2 at = EventSystem::CanvasToScreen({0, -960 + 200});
  // The hit is the child image; the button above it in the tree is what receives the events.
  EXPECT_EQ(EventSystem::RaycastUi(EventSystem::ScreenToCanvas(at)), img);
  Press(at);
  EXPECT_EQ(button->downs, 1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  Release(at);
  EXPECT_EQ(button->clicks, 1);
  Press(at);
  // At half scale the image is 150 pixels wide, so 400 pixels to the side is well outside: the
  // press ends as an exit, not a click.
  Release({at.x + 400, at.y});
  EXPECT_EQ(button->clicks, 1);
  EXPECT_EQ(button->exits, 1);
}

TEST_F(InputTest, LaterSiblingsCoverEarlierOnesAndGroupsGateTaps) {
  auto* canvas = e.Scenes().PersistentScene()->AddRoot<Canvas>();
  auto* under = canvas->AddChild<Button>();
  // Both images cover the centre, so only sibling order and the group's flags decide who gets the
  // tap.
  under->AddChild<Image>()->size = {500, 500};
  auto* group = canvas->AddChild<CanvasGroup>();
  auto* over = group->AddChild<Button>();
  over->AddChild<Image>()->size = {200, 200};
  e.Frame(1.0 / 60);
  Vec2 centre = EventSystem::CanvasToScreen({0, 0});
  Press(centre);
  Release(centre);
  EXPECT_EQ(over->clicks, 1);
  EXPECT_EQ(under->clicks, 0);
  group->interactable = false;  // the popup still blocks, but its buttons do nothing
  Press(centre);
  Release(centre);
  EXPECT_EQ(over->clicks, 1);
  EXPECT_EQ(under->clicks, 0);
  group->blocksRaycasts = false;  // now taps pass through to what lies beneath
  Press(centre);
  Release(centre);
  EXPECT_EQ(under->clicks, 1);
}

TEST_F(InputTest, KeysLastOneFrame) {
  e.Input().BeginFrame();
  e.Input().KeyDown('b');
  EXPECT_TRUE(e.Input().GetKeyDown('b'));
  // The next input frame drops the key even though no engine frame ran in between.
  e.Input().BeginFrame();
  EXPECT_FALSE(e.Input().GetKeyDown('b'));
}

TEST_F(InputTest, CanvasFitsTheReferenceLayoutIntoTheWindow) {
  e.Screen().width = 1080;
  e.Screen().height = 1080;  // a square window: the height limits the scale
  EXPECT_FLOAT_EQ(e.CanvasScale(), 1080.f / 1920.f);
  EXPECT_FLOAT_EQ(e.CanvasSize().y, 1920);
  // 1080 / 0.5625 = 1920, so the spare width becomes extra canvas rather than stretching the
  // layout.
  EXPECT_FLOAT_EQ(e.CanvasSize().x, 1920);
}

}  // namespace
