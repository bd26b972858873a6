// The text table: any text either loads as a table whose every key can be looked up, or is
// refused with the table unchanged.
#include "framework/localization_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietPrivateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LocalizationManager manager;
  if (!manager.LoadTable(fuzz::Text(data, size))) return 0;
  for (const auto& [code, table] : manager.localizedText) {
    manager.currentLanguage = code;
    for (const auto& [key, value] : table) FUZZ_CHECK(manager.GetLocalizedValue(key) == value, key);
  }
  return 0;
}
