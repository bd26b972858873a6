/*
 * Edits one line of text from key codes and draws it into a label. One weak reference, kept per
 * run, names the focused field, so focusing a field first ends the editing in the previous one.
 * Update works only while focused: it checks for a press outside, then applies the frame's keys in
 * order. SetText and typing share the Accepts filter and the character limit, and both end in
 * Redraw.
 */
#include "framework/ui_input_field.h"

#include <cctype>

#include "device/run_services.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "framework/ui_kit.h"

namespace {
struct FocusOfRun {
  engine::Weak<UiInputField> field;
};

engine::Weak<UiInputField>& FocusedField() { return RunServices::Current().Own<FocusOfRun>().field; }
}  // namespace

// Refused characters are dropped one by one: "12a3" in an IntegerNumber field becomes "123".
// onEndEdit does not run.
void UiInputField::SetText(const std::string& value) {
  text_.clear();
  for (char c : value)
    if (int(text_.size()) < characterLimit && Accepts(static_cast<unsigned char>(c))) text_.push_back(c);
  Redraw();
}

bool UiInputField::Accepts(int key) const {
  // Leaves codes 33 to 126, so a space is refused for every content type and the cast to char
  // loses nothing.
  if (key <= ' ' || key >= 127) return false;
  const char c = char(key);
  switch (contentType) {
    case ContentType::IntegerNumber: return std::isdigit(static_cast<unsigned char>(c)) != 0;
    case ContentType::HexColor: return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    case ContentType::NumberList: return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-';
    case ContentType::Standard: return true;
  }
  return false;
}

void UiInputField::Focus() {
  // The other field clears the shared reference and runs its onEndEdit before this one registers.
  if (UiInputField* other = FocusedField().get(); other && other != this) other->Unfocus();
  FocusedField() = this;
  focused_ = true;
  // Keeps a press in the same frame from ending the editing that has just begun; the next Update
  // clears it.
  focusedThisFrame_ = true;
  Redraw();
}

void UiInputField::Unfocus() {
  // Makes onEndEdit run once per editing, even when OnDisable follows a return key.
  if (!focused_) return;
  focused_ = false;
  if (FocusedField().get() == this) FocusedField().reset();
  Redraw();
  onEndEdit.Invoke(text_);
}

void UiInputField::OnPointerClick() { Focus(); }

void UiInputField::OnDisable() { Unfocus(); }

void UiInputField::Update() {
  if (!focused_) return;
  engine::InputState& in = engine::Engine::Get().Input();
  // A press anywhere else ends the editing, as on a phone's keyboard.
  if (in.GetMouseButtonDown() && !focusedThisFrame_) {
    engine::Node* hit = engine::EventSystem::RaycastUi(engine::EventSystem::ScreenToCanvas(in.MousePosition()));
    bool inside = false;
    // The hit may be a child such as the background, so its parents are searched for this field.
    for (engine::Node* n = hit; n; n = n->Parent())
      if (n == this) inside = true;
    if (!inside) {
      Unfocus();
      return;
    }
  }
  focusedThisFrame_ = false;
  bool changed = false;
  for (int pressed : in.KeysDown()) {
    const int key = pressed & ~engine::KeyShift;  // the field types lower case either way
    // Keys after return in the same frame are dropped.
    if (key == engine::KeyReturn) {
      Unfocus();
      return;
    }
    if (key == engine::KeyBackspace) {
      if (!text_.empty()) text_.pop_back();
      changed = true;
    } else if (Accepts(key) && int(text_.size()) < characterLimit) {
      text_.push_back(char(key));
      changed = true;
    }
  }
  if (changed) Redraw();
}

void UiInputField::Redraw() {
  if (!textComponent) return;
  if (text_.empty() && !focused_) {
    textComponent->text = placeholder;
    textComponent->color = placeholderColor;
    return;
  }
  // The caret exists only in the label, never in text_: "12" shows as "12|".
  textComponent->text = focused_ ? text_ + "|" : text_;
  textComponent->color = textColor;
}

UiInputField* BuildInputField(engine::Node* parent, const std::string& name, engine::Vec2 size, engine::Vec3 position,
                              UiInputField::ContentType type, const std::string& placeholder, float fontSize) {
  auto* field = parent->AddChild<UiInputField>(name);
  field->size = size;
  field->SetLocalPosition(position);
  field->contentType = type;
  field->placeholder = placeholder;
  ui_kit::AddImage(field, "Background", ui_kit::InsetArt(), size, {}, true);
  ui_kit::LabelStyle style{.fontSize = fontSize, .color = field->textColor, .bold = false};
  field->textComponent = ui_kit::AddLabel(field, "Text", "", style, {0, 0, 0});
  // Draws the label for the first time, so the placeholder and textComponent must be set before
  // it.
  field->SetText("");
  return field;
}
