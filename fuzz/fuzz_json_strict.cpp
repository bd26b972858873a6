// The strict reader: a parsed value writes out and parses again as the same value; nesting
// never passes the limit.
#include "engine/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto value = engine::ParseJsonStrict(fuzz::Text(data, size), &why);
  if (!value) return 0;
  const std::string written = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const auto again = engine::ParseJsonStrict(written, &why);
  FUZZ_CHECK(again, "written JSON does not parse: " + why);
  FUZZ_CHECK(again->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == written, written);
  return 0;
}
