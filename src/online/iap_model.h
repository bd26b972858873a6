#pragma once
// IAPModel: one product as the platform store reports it, and the exchange rates that turn its
// price into US dollars for the purchase event.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct IAPModel {
  std::string productId;
  std::string price;        // as the store formats it for display, currency sign included
  double priceByNum = -2;   // in the player's currency; -2 when the store gave none
  std::string ctCode;       // ISO 4217; empty when the store gave none

  // priceByNum in US dollars; -2 when the currency is missing or not in the table.
  double GetPriceUSD() const;

  // Units of the currency per US dollar, by exact code; nothing for a code not in the table.
  static std::optional<double> RateOf(std::string_view code);
  // Every code of the table, in table order.
  static std::vector<std::string_view> Codes();

  // The store's "orprice": a number as en-US writes it, in any of its styles ("4.99",
  // " 1,299.00 ", "$4.99", "(2.50)", "1e3"); nothing when it is not one.
  static std::optional<double> ParsePriceNumber(std::string_view text);
  // The store's product list (a JSON array of {"sku","price","orprice","ctcode"}); nothing
  // when the text is not a JSON array. Elements that are not objects are skipped.
  static std::optional<std::vector<IAPModel>> ParseList(std::string_view json, int* skipped = nullptr);
};
