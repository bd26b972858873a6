/*
 * Gives containers their shared way to ask for a save and to write and read integer arrays as
 * text. Writing joins the elements with "="; reading cuts at the same sign and judges each piece
 * alone, so one bad piece costs one element.
 */
#include "data/kest_base_data_container.h"

#include <charconv>
#include <optional>

#include "data/kest_user_data.h"
#include "engine/log.h"

namespace {

std::optional<int32_t> ParseDecimalInt(std::string_view piece) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The whole piece must be used up: "12x" stops early and is refused, as are " 12" and
  // 3000000000, which does not fit.
  if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

void Note(std::string* problem, const std::string& text) {
  if (!problem) return;
  if (!problem->empty()) *problem += "; ";
  *problem += text;
}

}  // namespace

void Kest_BaseDataContainer::SaveData() {
  if (Kest_UserData* store = Kest_UserData::Instance()) {
    store->SaveData();
  } else {
    engine::Log::Warning(std::string(ContainerName()) + ": no save store is running; the change is not saved");
  }
}

std::string Kest_BaseDataContainer::CvArrToJson(std::span<const int32_t> arr) {
  std::string text = "\"";
  for (size_t i = 0; i < arr.size(); ++i) {
    if (i > 0) text += '=';
    text += std::to_string(arr[i]);
  }
  return text + "\"";
}

void Kest_BaseDataContainer::CvJsonToArr(std::string_view text, std::span<int32_t> arr, std::string* problem) {
  if (text.empty()) return;
  size_t index = 0;
  size_t start = 0;
  for (;;) {
    size_t cut = text.find('=', start);
    // An empty piece still takes its place: "1==3" sets element 0 to 1, leaves element 1 and sets
    // element 2 to 3.
    std::string_view piece = text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (index < arr.size()) {
      if (auto value = ParseDecimalInt(piece)) {
        arr[index] = *value;
      } else {
        Note(problem, "piece " + std::to_string(index) + " \"" + std::string(piece) + "\" is not a whole number");
      }
    } else if (index == arr.size()) {
      // Reached for the first surplus piece only, so a long text adds one note and not one per
      // piece.
      Note(problem, "more than " + std::to_string(arr.size()) + " pieces");
    }
    ++index;
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
}
