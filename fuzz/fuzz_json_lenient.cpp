// The lenient node reader: every accessor answers on any text, and the node's own text
// (comments gone) reads back as the same node.
#include "engine/json.h"
#include "fuzz_support.h"

namespace {

void Touch(const engine::JsonNode& node, int depth) {
  (void)node.AsInt();
  (void)node.AsLong();
  (void)node.AsDouble();
  (void)node.AsBool();
  (void)node.AsString();
  (void)node.IsNull();
  (void)node["mGold"];
  (void)node[0];
  if (depth > 3) return;
  int n = 0;
  for (const engine::JsonNode& child : node.Children()) {
    if (++n > 8) break;
    Touch(child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const engine::JsonNode node = engine::JsonNode::Parse(fuzz::Text(data, size), &why);
  Touch(node, 0);
  if (!node.Exists()) return 0;
  const std::string written = node.ToString();
  const engine::JsonNode again = engine::JsonNode::Parse(written, &why);
  FUZZ_CHECK(again.Exists(), "written JSON does not parse: " + why);
  FUZZ_CHECK(again.ToString() == written, written);
  return 0;
}
