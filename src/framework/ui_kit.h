#pragma once
// The look of the game's interface in one place: its palette, the procedural pictures of
// panels, buttons, badges and item icons, and builders for the nodes every screen and popup
// is made of. Sizes and positions are canvas units of the 1080 x 1920 reference layout.
#include <string>

#include "engine/display.h"
#include "engine/node.h"

class GM_Button;

namespace ui_kit {

namespace palette {
inline constexpr engine::Color kInk = engine::Color::Hex(0x3b2a4d);          // body text on light cards
inline constexpr engine::Color kInkSoft = engine::Color::Hex(0x7a6a8a);
inline constexpr engine::Color kCard = engine::Color::Hex(0xfff8ee);
inline constexpr engine::Color kCardEdge = engine::Color::Hex(0xf3d9b5);
inline constexpr engine::Color kCardInset = engine::Color::Hex(0xf6e6cf);
inline constexpr engine::Color kRibbonTop = engine::Color::Hex(0xff9d5c);
inline constexpr engine::Color kRibbonBottom = engine::Color::Hex(0xff5f7e);
inline constexpr engine::Color kGreenTop = engine::Color::Hex(0x7be36f);
inline constexpr engine::Color kGreenBottom = engine::Color::Hex(0x2fb457);
inline constexpr engine::Color kGreenLip = engine::Color::Hex(0x1f8a43);
inline constexpr engine::Color kBlueTop = engine::Color::Hex(0x6cc6ff);
inline constexpr engine::Color kBlueBottom = engine::Color::Hex(0x2f86e0);
inline constexpr engine::Color kBlueLip = engine::Color::Hex(0x2165b0);
inline constexpr engine::Color kGold = engine::Color::Hex(0xffd54a);
inline constexpr engine::Color kGoldDeep = engine::Color::Hex(0xf29e1f);
inline constexpr engine::Color kSkyTop = engine::Color::Hex(0x3a4fa0);
inline constexpr engine::Color kSkyBottom = engine::Color::Hex(0x1d2748);
inline constexpr engine::Color kOutline = engine::Color::Hex(0x5a2d45);
}  // namespace palette

// ---- Pictures -------------------------------------------------------------------------------
engine::ArtRef BackdropArt();                          // full-screen dim behind popups
engine::ArtRef SkyArt();                               // the screen background gradient
engine::ArtRef CardArt();                              // a popup's rounded frame with its soft shadow
engine::ArtRef InsetArt();                             // a recessed tile inside a card
engine::ArtRef RibbonArt();                            // the title ribbon across a card's top
engine::ArtRef ButtonArt(engine::Color top, engine::Color bottom, engine::Color lip);
engine::ArtRef GreenButtonArt();
engine::ArtRef BlueButtonArt();
engine::ArtRef CloseButtonArt();
engine::ArtRef PillArt(engine::Color fill, engine::Color edge);  // counters and badges
engine::ArtRef ToastArt();
engine::ArtRef SwitchArt(bool on);                     // an on/off switch: green with the knob right, grey left
engine::ArtRef StarArt(engine::Color fill);
// A star not earned: the same shape in quiet greys, so it reads as empty beside gold ones.
engine::ArtRef StarOffArt();
engine::ArtRef CoinArt();
engine::ArtRef HeartArt();
engine::ArtRef BackBoosterArt();
engine::ArtRef KeyBoosterArt();
engine::ArtRef PeekBoosterArt();   // the Hidden booster: an open eye
// The icon of an item type id: 0 Back, 1 Key, 2 Hidden boosters, 3 gold, 4 unlimited lives.
engine::ArtRef ItemIconArt(int itemType);

// ---- Nodes ----------------------------------------------------------------------------------
engine::Image* AddImage(engine::Node* parent, const std::string& name, engine::ArtRef art, engine::Vec2 size,
                        engine::Vec3 position = {}, bool raycastTarget = false);

struct LabelStyle {
  float fontSize = 48;
  engine::Color color = palette::kInk;
  bool bold = true;
  float outlineWidth = 0;
  engine::Color outlineColor = palette::kOutline;
  engine::TextAlign align = engine::TextAlign::Center;
};
engine::TextLabel* AddLabel(engine::Node* parent, const std::string& name, const std::string& text,
                            const LabelStyle& style, engine::Vec3 position = {});

// A button that presses down: the button node (which scales), its picture (the tap target)
// and its label. The label colours follow the button's state.
GM_Button* AddButton(engine::Node* parent, const std::string& name, engine::ArtRef art, engine::Vec2 size,
                     engine::Vec3 position, const std::string& text, float fontSize = 60);

}  // namespace ui_kit
