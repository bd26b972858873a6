// The script reader: any text is a list of commands or a refusal naming its line, and a
// refusal never quotes a control byte raw.
#include "app/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto script = ParseScript(fuzz::Text(data, size), &why);
  if (script) return 0;
  FUZZ_CHECK(why.rfind("line ", 0) == 0, why);
  for (char c : why) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 || c == '\t', "a raw control byte in: " + why);
  return 0;
}
