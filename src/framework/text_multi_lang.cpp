/*
 * Finds a label once, then writes translated text and the matching font slot into it. The language
 * listener lives only between OnEnable and OnDisable.
 */
#include "framework/text_multi_lang.h"

#include "framework/localization_manager.h"

void TextMultiLang::FindLabel() {
  if (label) return;
  label = dynamic_cast<engine::TextLabel*>(Parent());
  if (!label) label = FindChildOfType<engine::TextLabel>();
}

void TextMultiLang::SetText(const std::string& textValue) {
  FindLabel();
  if (!label || textValue.empty()) return;
  if (LocalizationManager* lm = LocalizationManager::Instance()) label->fontSlot = lm->GetFontCurrent();
  label->text = textValue;
}

void TextMultiLang::Refresh() {
  if (key.empty()) return;
  if (LocalizationManager* lm = LocalizationManager::Instance()) SetText(lm->GetLocalizedValue(key));
}

void TextMultiLang::Awake() { FindLabel(); }

void TextMultiLang::OnEnable() {
  // Catches up with a language change that happened while this was disabled and not listening.
  Refresh();
  // Registered under `this`, the handle OnDisable uses to remove it.
  if (!key.empty()) LocalizationManager::onLanguageChange.AddListener([this] { Refresh(); }, this);
}

void TextMultiLang::OnDisable() { LocalizationManager::onLanguageChange.RemoveListeners(this); }
