#pragma once
// UiInputField: a one-line text field of the interface. A tap focuses it (and takes the focus
// from any other field); while focused, typed characters the field accepts are appended,
// backspace removes the last one, and return or a tap elsewhere ends the editing. The field
// shows its placeholder while empty and a caret while focused.
//
// Layout: the field (this node, sized) holds its background Image (the tap target) and a
// label; BuildInputField makes both.
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"
#include "engine/event_system.h"
#include "framework/game_event.h"

class UiInputField : public engine::Behaviour, public engine::PointerHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, HexColor, NumberList };

  explicit UiInputField(std::string name = "InputField") : Behaviour(std::move(name)) {}

  // Scene values.
  ContentType contentType = ContentType::Standard;
  int characterLimit = 16;
  std::string placeholder;
  engine::TextLabel* textComponent = nullptr;
  engine::Color textColor = engine::Color::Hex(0x3b2a4d);
  engine::Color placeholderColor = engine::Color::Hex(0x9a8aa8);
  GameEvent<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  bool IsFocused() const { return focused_; }
  void Focus();
  void Unfocus();

  // True when the field takes that key code as a character.
  bool Accepts(int key) const;

  void OnPointerClick() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Redraw();
  std::string text_;
  bool focused_ = false;
  bool focusedThisFrame_ = false;
};

// A field with a rounded light background of `size` and a label, at `position` under `parent`.
UiInputField* BuildInputField(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec3 position,
                              UiInputField::ContentType type, const std::string& placeholder, float fontSize = 52);
