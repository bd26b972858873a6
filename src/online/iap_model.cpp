/*
 * Reads the store's product list from JSON and converts prices to US dollars with a fixed table of
 * rates. ParseList builds one IAPModel per JSON object and sends its "orprice" text through
 * ParsePriceNumber. GetPriceUSD later combines the stored number with the currency code, whose
 * rate comes from RateOf. Bad input is reported by return value: an empty optional from the
 * parsers and the rate lookup, -2 for a currency that cannot be converted.
 */
#include "online/iap_model.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

// Units per US dollar. The rows the finance team checks each release are exact; the rest are
// close to the rates of the time and only weigh the reported revenue.
constexpr std::array<std::pair<std::string_view, double>, 145> kRates{{
    {"AFN", 71.0},     {"EUR", 0.9106},   {"ALL", 92.5},     {"DZD", 134.5},    {"USD", 1.0},
    {"AOA", 870.0},    {"XCD", 2.7},      {"ARS", 930.0},    {"AMD", 388.0},    {"AWG", 1.79},
    {"AUD", 1.5},      {"AZN", 1.7},      {"BSD", 1.0},      {"BHD", 0.376},    {"BDT", 117.5},
    {"BBD", 2.0},      {"BYN", 3.27},     {"BZD", 2.0},      {"XOF", 597.3},    {"BMD", 1.0},
    {"INR", 83.9739},  {"BTN", 83.97},    {"BOB", 6.91},     {"BAM", 1.78},     {"BWP", 13.5},
    {"NOK", 10.6},     {"BRL", 5.4975},   {"BND", 1.34},     {"BGN", 1.78},     {"BIF", 2870.0},
    {"CVE", 100.4},    {"KHR", 4100.0},   {"XAF", 597.3},    {"CAD", 1.37},     {"KYD", 0.83},
    {"CLP", 930.0},    {"CLF", 0.033},    {"CNY", 7.25},     {"COP", 4000.0},   {"KMF", 448.0},
    {"CDF", 2800.0},   {"NZD", 1.65},     {"CRC", 525.0},    {"CUP", 24.0},     {"ANG", 1.79},
    {"CZK", 23.0},     {"DKK", 6.79},     {"DJF", 177.7},    {"DOP", 59.5},     {"EGP", 48.5},
    {"SVC", 8.75},     {"SZL", 18.2},     {"ETB", 57.5},     {"FJD", 2.24},     {"XPF", 108.7},
    {"GMD", 68.0},     {"GEL", 2.7},      {"GHS", 15.3},     {"GTQ", 7.76},     {"GBP", 0.76371},
    {"GNF", 8600.0},   {"GYD", 209.0},    {"HTG", 132.0},    {"HNL", 24.7},     {"HKD", 7.81},
    {"HUF", 360.0},    {"ISK", 138.0},    {"IDR", 15653.4},  {"XDR", 0.75},     {"IRR", 42000.0},
    {"IQD", 1310.0},   {"ILS", 3.7},      {"JMD", 156.0},    {"JPY", 147.875},  {"JOD", 0.709},
    {"KZT", 475.0},    {"KES", 129.0},    {"KRW", 1346.7},   {"KWD", 0.306},    {"KGS", 86.0},
    {"LAK", 22000.0},  {"LBP", 89500.0},  {"LSL", 18.2},     {"ZAR", 18.2},     {"LRD", 195.0},
    {"LYD", 4.8},      {"CHF", 0.86},     {"MOP", 8.04},     {"MKD", 56.0},     {"MGA", 4500.0},
    {"MWK", 1735.0},   {"MYR", 4.4},      {"MVR", 15.4},     {"MRU", 39.7},     {"MUR", 46.5},
    {"MXN", 19.0},     {"MDL", 17.6},     {"MAD", 9.85},     {"MZN", 63.9},     {"MMK", 2100.0},
    {"NAD", 18.2},     {"NPR", 134.4},    {"NIO", 36.8},     {"NGN", 1600.0},   {"OMR", 0.385},
    {"PKR", 278.0},    {"PAB", 1.0},      {"PGK", 3.9},      {"PYG", 7550.0},   {"PEN", 3.75},
    {"PHP", 57.5},     {"PLN", 3.9},      {"QAR", 3.64},     {"RON", 4.53},     {"RUB", 88.0},
    {"RWF", 1320.0},   {"SHP", 0.76371},  {"SAR", 3.75},     {"RSD", 106.5},    {"SCR", 13.8},
    {"SGD", 1.34},     {"SBD", 8.45},     {"SOS", 571.0},    {"LKR", 302.0},    {"SDG", 601.0},
    {"SRD", 29.0},     {"SEK", 10.5},     {"TWD", 32.3},     {"TJS", 10.6},     {"TZS", 2700.0},
    {"THB", 35.0},     {"TOP", 2.33},     {"TTD", 6.78},     {"TND", 3.08},     {"TRY", 33.5},
    {"TMT", 3.5},      {"UGX", 3700.0},   {"UAH", 41.2},     {"AED", 3.6725},   {"UYU", 40.3},
    {"UZS", 12650.0},  {"VES", 36.6},     {"VND", 24845.0},  {"YER", 250.0},    {"ZMW", 25.8},
}};

// Narrows the view without copying, so the result points into the caller's buffer and must not
// outlive it. The cast matters because std::isspace is undefined for negative char values, which
// bytes of UTF-8 text can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// A linear, case-sensitive search: "EUR" gives 0.9106, "eur" gives nothing. If a code were listed
// twice, the first row would win.
std::optional<double> IAPModel::RateOf(std::string_view code) {
  for (const auto& [c, rate] : kRates)
    if (c == code) return rate;
  return std::nullopt;
}

std::vector<std::string_view> IAPModel::Codes() {
  std::vector<std::string_view> out;
  // The views point at the table's string literals, so they stay valid for the whole run.
  for (const auto& row : kRates) out.push_back(row.first);
  return out;
}

// The table holds units per dollar, so the price is divided by the rate: 4.99 in EUR is 4.99 /
// 0.9106, about 5.48 dollars.
double IAPModel::GetPriceUSD() const {
  if (ctCode.empty()) return -2;
  std::optional<double> rate = RateOf(ctCode);
  // Testing for a rate of zero or below keeps a bad table row from causing a division by zero.
  if (!rate || *rate <= 0) return -2;
  return priceByNum / *rate;
}

// Peels off parentheses, sign and dollar mark, then parses what is left: "(2.50)" sets negative,
// leaves "2.50" and returns -2.5.
std::optional<double> IAPModel::ParsePriceNumber(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = Trim(s.substr(1, s.size() - 2));
  }
  // Takes one leading sign off s, flipping negative for a minus, and tells whether it found one.
  auto takeSign = [&] {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
      negative ^= s.front() == '-';
      s = Trim(s.substr(1));
      return true;
    }
    return false;
  };
  bool signed_ = takeSign();
  if (!s.empty() && s.front() == '$') s = Trim(s.substr(1));
  // The sign may stand on either side of the dollar mark: the first call catches "-$4.99", this
  // one "$-4.99". Once signed_ is set, no trailing sign is taken either.
  if (!signed_) signed_ = takeSign();
  if (!s.empty() && s.back() == '$') s = Trim(s.substr(0, s.size() - 1));
  if (!signed_ && !s.empty() && (s.back() == '-' || s.back() == '+')) {
    negative ^= s.back() == '-';
    s = Trim(s.substr(0, s.size() - 1));
  }
  // Group separators only before the decimal point; the digits are what is left.
  std::string digits;
  bool point = false;
  for (char c : s) {
    // "1,299.00" becomes "1299.00". Comma positions are not checked, so "12,34" gives 1234; a
    // comma after the point is kept and makes the parse below fail.
    if (c == ',' && !point) continue;
    if (c == '.') point = true;
    digits.push_back(c);
  }
  if (digits.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use, so the end check rejects leftovers such
  // as the second point in "1.2.3". It also accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<std::vector<IAPModel>> IAPModel::ParseList(std::string_view json, int* skipped) {
  // The false argument turns exceptions off: malformed text yields a discarded value instead.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<IAPModel> out;
  int dropped = 0;
  for (const nlohmann::json& e : doc) {
    if (!e.is_object()) {
      ++dropped;
      continue;
    }
    // A missing key or a non-string value becomes an empty string, so an object without "sku"
    // still enters the list.
    auto text = [&](const char* key) {
      auto it = e.find(key);
      return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    IAPModel m;
    m.productId = text("sku");
    m.price = text("price");
    m.ctCode = text("ctcode");
    auto orprice = e.find("orprice");
    // Only a string is parsed; with a JSON number here priceByNum keeps its default of -2.
    if (orprice != e.end() && orprice->is_string())
      m.priceByNum = ParsePriceNumber(orprice->get<std::string>()).value_or(-2);
    out.push_back(std::move(m));
  }
  // Reached only for a valid array; the early return leaves the caller's counter untouched.
  if (skipped) *skipped = dropped;
  return out;
}
