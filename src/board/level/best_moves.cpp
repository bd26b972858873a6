/*
 * Reads and writes the table of best move counts per board and adds them up for a level. Parse
 * takes the text Write makes and refuses the whole table at the first bad board. Shipped parses
 * the bundled file once and falls back to an empty table, and BestOf uses an entry only while its
 * digest equals Digest of the text being played.
 */
#include "board/level/best_moves.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace best_moves {

uint64_t Digest(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  // Unsigned, so bytes above 127 are not sign-extended before the XOR. A change here or in the
  // order of XOR and multiply would orphan every stored digest.
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

namespace {

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::optional<uint64_t> FromHex(const std::string& s) {
  uint64_t v = 0;
  if (s.size() != 16) return std::nullopt;
  // Sixteen hex digits fill 64 bits exactly, so the value cannot overflow; the end check below
  // refuses a stray character part way through.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string Write(const BestMovesTable& table) {
  nlohmann::ordered_json boards = nlohmann::ordered_json::object();
  // The map yields names in sorted order and ordered_json keeps insertion order, so equal tables
  // give identical text.
  for (const auto& [name, b] : table)
    boards[name] = {{"moves", b.moves}, {"shortest", b.shortest}, {"digest", Hex(b.digest)}};
  nlohmann::ordered_json root = {{"format", kFormat}, {"version", kVersion}, {"boards", boards}};
  return root.dump(1) + "\n";
}

std::optional<BestMovesTable> Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<BestMovesTable> {
    if (error) *error = why;
    return std::nullopt;
  };
  auto root = engine::ParseJsonStrict(text, error);
  if (!root) return std::nullopt;
  if (!root->is_object() || root->value("format", "") != kFormat) return fail("not a best-moves table");
  if (root->value("version", 0) != kVersion) return fail("a best-moves table of another version");
  const auto boards = root->find("boards");
  if (boards == root->end() || !boards->is_object()) return fail("no \"boards\" object");
  BestMovesTable table;
  for (const auto& [name, b] : boards->items()) {
    const auto moves = b.find("moves");
    const auto digest = b.find("digest");
    if (!b.is_object() || moves == b.end() || !moves->is_number_integer() || *moves < 1 || *moves > 100000 ||
        digest == b.end() || !digest->is_string() || !FromHex(digest->get<std::string>()))
      return fail("board " + name + " has no valid moves and digest");
    table[name] = {moves->get<int32_t>(), b.value("shortest", true), *FromHex(digest->get<std::string>())};
  }
  return table;
}

const BestMovesTable& Shipped() {
  static const BestMovesTable table = [] {
    const std::optional<std::string> text = engine::Resources::Load(kResource);
    // Stays as the logged reason when Load returns no text, because Parse does not run then.
    std::string why = "it is missing";
    std::optional<BestMovesTable> t = text ? Parse(*text, &why) : std::nullopt;
    if (!t) engine::Log::Error(std::string("best moves: ") + kResource + " does not read (" + why + "); no level has a best");
    return t.value_or(BestMovesTable{});
  }();
  return table;
}

std::optional<int32_t> BestOf(const BestMovesTable& table, const std::vector<std::pair<std::string, std::string>>& boards) {
  if (boards.empty()) return std::nullopt;
  int32_t sum = 0;
  // All or nothing: boards of 12 and 9 moves give 21, but if the second text differs the answer is
  // nothing, not 12.
  for (const auto& [name, text] : boards) {
    auto it = table.find(name);
    if (it == table.end() || it->second.digest != Digest(text)) return std::nullopt;
    sum += it->second.moves;
  }
  return sum;
}

}  // namespace best_moves
