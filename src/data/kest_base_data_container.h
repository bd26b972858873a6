#pragma once
// The base of every container the save store writes. A container turns its fields into one
// object of the save text and reads them back from the parsed object; it never writes alone.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"

class Kest_BaseDataContainer {
 public:
  virtual ~Kest_BaseDataContainer() = default;

  // The container's key in the save text: its class name.
  virtual std::string_view ContainerName() const = 0;
  // One object: "{", the pairs joined by ",", "}".
  virtual std::string Cv2String() const { return ""; }
  // Sets the fields from the container's object; overrides call the base first.
  virtual void ParseFromText(const engine::JsonNode& node) { readProblems_.clear(); }
  // What the last ParseFromText found damaged (a field of the wrong kind, or outside what
  // the game can play); empty when everything there was read.
  const std::vector<std::string>& ReadProblems() const { return readProblems_; }

  // Asks the store to save every container.
  void SaveData();

  // "\"1=2=3\"": the elements in decimal joined by "=", between double quotes.
  static std::string CvArrToJson(std::span<const int32_t> arr);
  // Fills `arr` from "1=2=3" piece by piece from element 0 on; an empty text leaves it as it
  // is. A piece that is not a 32-bit whole number keeps its element, and pieces beyond the
  // array's length are dropped: a damaged array must not cost the rest of the save. What was
  // wrong, if anything, goes to `problem`.
  static void CvJsonToArr(std::string_view text, std::span<int32_t> arr, std::string* problem = nullptr);

 protected:
  std::vector<std::string> readProblems_;
};
