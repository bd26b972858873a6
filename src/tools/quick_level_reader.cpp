/*
 * Reads a level's text in one forward pass straight into LevelData, and falls back to the full
 * reader whenever that pass gives up. ReadLevelFileQuickly loads the file and hands its text to
 * ReadPlainLevelText, which runs PlainReader and then CheckLevelData. Inside the reader, Level,
 * Tube and Layer give Members a callback for their keys, and the small readers below advance one
 * shared position. A false from any callback ends the pass and the half-filled level is dropped,
 * so the position never has to be restored.
 */
#include "tools/quick_level_reader.h"

#include "board/level/level_file.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/files.h"

namespace {

// One pass over the text; every method returns false on anything outside the plain
// spelling, which sends the text to the full reader.
class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : t_(text) {}

  // The "tubes" key must be present and takes neither null nor an empty array, while levelNumber
  // may be left out. Requiring the position to be at the end refuses text after the closing brace.
  bool Level(LevelData* level) {
    unsigned seen = 0;
    const bool ok = Members(seen, [&](std::string_view key, unsigned& bit) {
      if (key == "levelNumber") {
        bit = 1;
        return IntOrNull(&level->levelNumber);
      }
      if (key == "tubes") {
        bit = 2;
        return Elements(size_t(kMaxLevelTubes), [&] {
          // Appended first, then filled in place: the pointer stays good because the next append
          // comes only after this tube is read.
          level->tubes.emplace_back();
          return Tube(&level->tubes.back());
        });
      }
      return false;
    });
    Space();
    return ok && (seen & 2) && !level->tubes.empty() && p_ == t_.size();
  }

 private:
  bool Tube(TubeData* tube) {
    unsigned seen = 0;
    return Members(seen, [&](std::string_view key, unsigned& bit) {
      if (key == "tubeType") {
        bit = 1;
        return IntOrNull(&tube->tubeType);
      }
      if (key == "maxBallCapacity") {
        bit = 2;
        return IntOrNull(&tube->maxBallCapacity);
      }
      if (key == "allowedBallId") {
        bit = 4;
        return IntOrNull(&tube->allowedBallId);
      }
      if (key == "mappleData") {
        bit = 8;
        return IntOrNull(&tube->mappleData);
      }
      if (key == "allowedData") {
        // Set before the null test, so a null also counts as the key's one appearance.
        bit = 16;
        if (Null()) return true;
        std::string text;
        if (!String(&text) || text.size() > kMaxAllowedDataChars) return false;
        tube->allowedData = std::move(text);
        return true;
      }
      if (key == "layers") {
        bit = 32;
        if (Null()) return true;
        return Elements(size_t(kMaxTubeLayers), [&] {
          tube->layers.emplace_back();
          return Layer(&tube->layers.back());
        });
      }
      return false;
    });
  }

  bool Layer(LayerData* layer) {
    unsigned seen = 0;
    return Members(seen, [&](std::string_view key, unsigned& bit) {
      if (key != "ballIds") return false;
      bit = 1;
      if (Null()) return true;
      return Elements(size_t(kMaxTubeCapacity), [&] {
        int32_t id = 0;
        if (!Int(&id)) return false;
        layer->ballIds.push_back(id);
        return true;
      });
    });
  }

  // An object whose members `member(key, bit)` reads, each key once (`bit` names it).
  template <class Member>
  bool Members(unsigned& seen, Member member) {
    Space();
    if (!Take('{')) return false;
    Space();
    if (Take('}')) return true;
    while (true) {
      std::string_view key;
      if (!Key(&key)) return false;
      Space();
      if (!Take(':')) return false;
      Space();
      unsigned bit = 0;
      // A repeated key is noticed only after its value has overwritten the first, which is
      // acceptable because false discards the whole level. With levelNumber and tubes read, seen
      // is 3, and a second levelNumber (bit 1) fails here.
      if (!member(key, bit) || (seen & bit)) return false;
      seen |= bit;
      Space();
      if (Take('}')) return true;
      if (!Take(',')) return false;
      Space();
    }
  }

  // An array of at most `limit` elements, each read by `element`.
  template <class Element>
  bool Elements(size_t limit, Element element) {
    if (!Take('[')) return false;
    Space();
    if (Take(']')) return true;
    for (size_t n = 1;; ++n) {
      // Tested before the element is read, so with a limit of 4 a fifth element is refused before
      // the callback appends anything.
      if (n > limit) return false;
      Space();
      if (!element()) return false;
      Space();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Key(std::string_view* key) {
    if (!Take('"')) return false;
    const size_t start = p_;
    while (p_ < t_.size() && ((t_[p_] >= 'a' && t_[p_] <= 'z') || (t_[p_] >= 'A' && t_[p_] <= 'Z'))) ++p_;
    *key = t_.substr(start, p_ - start);
    return Take('"');
  }

  // Printable ASCII without quotes or escapes.
  bool String(std::string* out) {
    if (!Take('"')) return false;
    const size_t start = p_;
    while (p_ < t_.size() && t_[p_] >= 0x20 && t_[p_] <= 0x7E && t_[p_] != '"' && t_[p_] != '\\') ++p_;
    *out = std::string(t_.substr(start, p_ - start));
    return Take('"');
  }

  // JSON's integer spelling (no fraction or exponent), within 32 bits.
  bool Int(int32_t* out) {
    const bool negative = Take('-');
    if (p_ >= t_.size() || t_[p_] < '0' || t_[p_] > '9') return false;
    // JSON allows no leading zeros: "0" passes, "01" does not.
    if (t_[p_] == '0' && p_ + 1 < t_.size() && t_[p_ + 1] >= '0' && t_[p_ + 1] <= '9') return false;
    int64_t v = 0;
    int digits = 0;
    while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9') {
      // Ten digits are enough for 32 bits and keep v far inside int64_t. The range is checked
      // after the sign is applied, so -2147483648 passes and 2147483648 does not.
      if (++digits > 10) return false;
      v = v * 10 + (t_[p_++] - '0');
    }
    if (p_ < t_.size() && (t_[p_] == '.' || t_[p_] == 'e' || t_[p_] == 'E')) return false;
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    *out = int32_t(v);
    return true;
  }

  // A null leaves the field at the value it already had.
  bool IntOrNull(int32_t* out) { return Null() || Int(out); }

  bool Null() {
    // The character after the word is not looked at: "nullx" passes here and fails in Members,
    // which wants a comma or a closing brace next.
    if (t_.substr(p_, 4) != "null") return false;
    p_ += 4;
    return true;
  }

  void Space() {
    while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t')) ++p_;
  }

  bool Take(char c) {
    if (p_ >= t_.size() || t_[p_] != c) return false;
    ++p_;
    return true;
  }

  std::string_view t_;
  size_t p_ = 0;
};

}  // namespace

std::optional<LevelData> ReadPlainLevelText(std::string_view text) {
  if (text.size() > kMaxLevelFileBytes) return std::nullopt;
  LevelData level;
  if (!PlainReader(text).Level(&level)) return std::nullopt;
  std::vector<std::string> problems;
  // The problems found are dropped, since the full reader words the error for the caller.
  if (!CheckLevelData(level, &problems)) return std::nullopt;
  return level;
}

// The messages are ReadLevelFile's (board/level_file.cpp), word for word.
std::optional<LevelData> ReadLevelFileQuickly(const std::filesystem::path& path, std::string* error) {
  std::string why;
  const std::optional<std::string> text = engine::ReadFile(path, &why, kMaxLevelFileBytes);
  if (!text) {
    *error = "cannot be read: " + why;
    return std::nullopt;
  }
  if (std::optional<LevelData> plain = ReadPlainLevelText(*text)) return plain;
  return LevelFromFileText(*text, error);
}
