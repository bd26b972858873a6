#pragma once
// TextMultiLang: puts a text into a label with the font of the current language. It sits on
// its label (as the label's child) or holds a label below it.
//
// With `key` set it shows that key of the text table whenever it is switched on and whenever
// the language changes, so a static caption needs no code.
#include <string>

#include "engine/behaviour.h"
#include "engine/display.h"

class TextMultiLang : public engine::Behaviour {
 public:
  explicit TextMultiLang(std::string key = {}, std::string name = "TextMultiLang")
      : Behaviour(std::move(name)), key(std::move(key)) {}

  std::string key;                     // optional text-table key
  engine::TextLabel* label = nullptr;  // found when empty: the parent label, else the first one below

  // An empty text (a missing key) leaves the label as it was.
  void SetText(const std::string& textValue);
  void Refresh();  // shows `key` again

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FindLabel();
};
