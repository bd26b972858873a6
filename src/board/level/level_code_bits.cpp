/*
 * Turns a byte payload into the text of a level code and the text back into bytes. BitWriter and
 * BitReader keep no record of widths, so a reader has to ask for the same fields, in the same
 * order and widths, as were written. SealPayload adds the CRC and spells the result through
 * Base64UrlEncode; Base64UrlDecode undoes only the spelling and leaves the version character and
 * the CRC to its caller.
 */
#include "board/level/level_code_bits.h"

#include <array>

namespace level_code {

namespace {

// A character's index is its value, so the order here must match the ranges in AlphabetValue or
// codes stop decoding to what was encoded.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

char AlphabetChar(int value) { return kAlphabet[value & 63]; }

int AlphabetValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

namespace {

// Spaces, control bytes and bytes from 0x7f up are shown in hex, so a space reads as byte 0x20
// instead of vanishing in the message.
std::string Printable(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x21 && u < 0x7f) return std::string("'") + c + "'";
  static const char kHex[] = "0123456789abcdef";
  return std::string("byte 0x") + kHex[u >> 4] + kHex[u & 15];
}

const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // The bit-reversed CRC-32 polynomial goes with shifting right, as Crc32 does.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

}  // namespace

void BitWriter::Put(uint32_t value, int bits) {
  for (int i = bits - 1; i >= 0; --i) {
    // A byte is opened only when the last one is full, so bytes_.back() is the byte being filled,
    // from its 0x80 bit down.
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1u) bytes_.back() = uint8_t(bytes_.back() | (0x80u >> (bits_ % 8)));
    ++bits_;
  }
}

// The lowest seven bits go first: 300 is written as flag 1 with group 44, then flag 0 with group
// 2. The loop tests at its end so that 0 still writes one group.
void BitWriter::PutVarUint(uint32_t value) {
  do {
    const uint32_t group = value & 0x7fu;
    value >>= 7;
    Put(value ? 1u : 0u, 1);
    Put(group, 7);
  } while (value);
}

bool BitReader::Get(int bits, uint32_t* value) {
  *value = 0;
  if (size_t(bits) > BitsLeft()) {
    // Moving to the end makes later reads of one bit or more fail too, even if they ask for fewer
    // bits than were left.
    pos_ = bytes_.size() * 8;
    return false;
  }
  for (int i = 0; i < bits; ++i, ++pos_)
    *value = (*value << 1) | ((bytes_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
  return true;
}

bool BitReader::GetVarUint(uint32_t* value) {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    uint32_t more = 0, group = 0;
    // Five groups, at shifts 0 to 28, cover 32 bits; a sixth is refused before it is read.
    if (shift > 28 || !Get(1, &more) || !Get(7, &group)) return false;
    v |= uint64_t(group) << shift;
    if (!more) {
      // A last group of zeros after the first is a longer spelling of a shorter value.
      if (shift > 0 && group == 0) return false;
      // Five groups carry 35 bits, so v is 64 bits wide to let the excess be seen here.
      if (v > 0xffffffffu) return false;
      *value = uint32_t(v);
      return true;
    }
  }
}

bool BitReader::RestIsZero() const {
  for (size_t p = pos_; p < bytes_.size() * 8; ++p)
    if ((bytes_[p / 8] >> (7 - p % 8)) & 1u) return false;
  return true;
}

std::string Base64UrlEncode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    acc = (acc << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63u];
    }
  }
  // The 2 or 4 bits left over are moved to the top of a last character: the single byte 0xff gives
  // '_' and then 3 << 4 = 48, 'w'.
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63u];
  return out;
}

std::optional<std::vector<uint8_t>> Base64UrlDecode(std::string_view text, std::string* error, size_t firstPosition) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int v = AlphabetValue(text[i]);
    if (v < 0) {
      *error = "character " + std::to_string(i + firstPosition) + " (" + Printable(text[i]) +
               ") is not one a code uses (A-Z, a-z, 0-9, - and _)";
      return std::nullopt;
    }
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(acc >> bits));
    }
  }
  // One character beyond a multiple of four brings only 6 bits, too few for a byte. The reported
  // length also counts the characters before `text`.
  if (text.size() % 4 == 1) {
    *error = "its length (" + std::to_string(text.size() + firstPosition - 1) + " characters) is one no code has: it is cut short or has a character too many";
    return std::nullopt;
  }
  // The encoder leaves these spare bits zero, so demanding zero gives each byte string one
  // spelling.
  if (acc & ((1u << bits) - 1u)) {
    *error = "its last character is not one a code ends with: it was changed, or the code is cut short";
    return std::nullopt;
  }
  return out;
}

// The inversion on entry undoes the one on return, so passing an earlier result as `crc` continues
// it over more data. SealPayload joins the version byte and the payload this way.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  const auto& table = CrcTable();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xffu] ^ (crc >> 8);
  return ~crc;
}

std::string SealPayload(uint8_t version, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> body = payload;
  uint32_t crc = Crc32(&version, 1);
  crc = Crc32(payload.data(), payload.size(), crc);
  for (int shift = 24; shift >= 0; shift -= 8) body.push_back(uint8_t(crc >> shift));
  return std::string(1, AlphabetChar(version)) + Base64UrlEncode(body);
}

}  // namespace level_code
