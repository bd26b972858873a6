#pragma once
// GM_Textutils: the purchase and advert error messages, fixed in code in two languages so that
// they show even when the text table is not at hand. Slot 0 holds the Vietnamese text, slot 1
// the English one; GetText shows slot 1 whatever the current language.
#include <array>
#include <string_view>

struct GM_Textutils {
  using Entry = std::array<std::string_view, 12>;

  static constexpr Entry SHOP_ERR_INFO1 = {"Vui lòng kiểm tra kết nối mạng và thử lại",
                                           "No data retrieved. Please check network connection and try again"};
  static constexpr Entry SHOP_ERR_INFO2 = {"Thiết bị của bạn không hỗ trợ tính năng này",
                                           "Your device does not support this feature"};
  static constexpr Entry SHOP_ERR_INFO3 = {"Giao dịch thất bại", "Transaction failed"};
  static constexpr Entry SHOP_ERR_INFO4 = {"Vui lòng thoát cứng, sau đó chạy lại game để thử lại",
                                           "Please force close, then turn on the game and check again"};
  static constexpr Entry SHOP_ERR_INFO5 = {"Giao dịch đang chờ xử lý", "Transaction is pending"};
  static constexpr Entry SHOP_ERR_INFO6 = {"Giao dịch bị hủy", "Transaction cancelled"};

  static constexpr std::string_view GetText(const Entry& arr) { return arr[1]; }
};
