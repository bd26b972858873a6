/*
 * Reads each switch from the preference store on every call and caches nothing. A setter stores
 * the value, saves, and only then invokes onChange, so a listener that reads the switch back gets
 * the new value.
 */
#include "data/play_options.h"

#include "engine/prefs.h"

namespace {

bool IsOn(const char* key) { return engine::Prefs::Get().GetInt(key, 0) == 1; }

void Set(const char* key, bool on) {
  engine::Prefs& prefs = engine::Prefs::Get();
  prefs.SetInt(key, on ? 1 : 0);
  prefs.Save();
  PlayOptions::onChange.Invoke();
}

}  // namespace

bool PlayOptions::ColourSymbols() { return IsOn(KEY_COLOUR_SYMBOLS); }
bool PlayOptions::HighContrast() { return IsOn(KEY_HIGH_CONTRAST); }
bool PlayOptions::KeyLabels() { return IsOn(KEY_KEY_LABELS); }
void PlayOptions::SetColourSymbols(bool on) { Set(KEY_COLOUR_SYMBOLS, on); }
void PlayOptions::SetHighContrast(bool on) { Set(KEY_HIGH_CONTRAST, on); }
void PlayOptions::SetKeyLabels(bool on) { Set(KEY_KEY_LABELS, on); }
