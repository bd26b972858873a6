#pragma once
// The pieces a level code is made of: a stream of bits written and read most significant bit
// first, the URL-safe base-64 alphabet (A-Z a-z 0-9 - _, no padding) and the CRC-32 that seals
// a code. Kept apart from the level's packing so the fuzzers can seal payloads of their own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace level_code {

class BitWriter {
 public:
  void Put(uint32_t value, int bits);  // the low `bits` bits of `value`, 0 <= bits <= 32
  // Seven bits a group, a flag bit before each group saying whether another follows.
  void PutVarUint(uint32_t value);
  // The written bits, the last byte filled with zero bits.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bits_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // False once the bits run out (the value is then 0 and the reader stays exhausted).
  bool Get(int bits, uint32_t* value);
  // False when the bits run out, when the value passes 32 bits, or when it is not spelt in the
  // fewest groups (so that every value has one spelling).
  bool GetVarUint(uint32_t* value);
  size_t BitsLeft() const { return bytes_.size() * 8 - pos_; }
  // True when every bit not yet read is zero.
  bool RestIsZero() const;

 private:
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

// The value 0..63 of a character of the alphabet, -1 for any other, and the other way.
int AlphabetValue(char c);
char AlphabetChar(int value);

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes);
// The bytes of `text`, or nothing and the reason: a character outside the alphabet (named
// with its position, counted from `firstPosition`), a length no encoding gives, or unused
// bits that are not zero.
std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text, std::string* error, size_t firstPosition = 1);

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// The code of `payload` under `version`: the version character, then base 64 of the payload
// followed by the CRC-32 of the version byte and the payload.
std::string SealPayload(uint8_t version, const std::vector<uint8_t>& payload);

}  // namespace level_code
