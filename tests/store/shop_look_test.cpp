// The shop reads at a glance: the items' amounts stand apart, a corner tag leaves the title
// alone, a crossed-out price is written in the price's own currency and lives bought come
// in minutes.
#include <gtest/gtest.h>

#include "framework/text_metrics.h"
#include "hub/ui_element_in_shop_pack.h"
#include "store/base_bundle_pack.h"
#include "store/store_fixture.h"
#include "store/store_grant.h"

namespace store_testing {
namespace {

// Checks the shop's price and amount texts, then measures the cards they sit on. The first test
// calls the formatting helpers on plain values and needs no game. The second boots the shop and
// walks its bundle packs, working out each text's edges from its position and measured width, so a
// longer text or a moved node that causes an overlap fails here.
TEST(ShopText, TheCrossedOutPriceIsWrittenAsTheStoreWritesThePrice) {
  const struct {
    double byNum;
    const char* shown;
    const char* crossed;
  } cases[] = {
      {4.99, "$4.99", "$9.98"},     {29.49, "$29.49", "$58.98"}, {4.99, "4,99 €", "9,98 €"},
      {199, "¥199", "¥398"},        {4.99, "US$ 4.99", "US$ 9.98"}, {4.99, "", "9.98"},
      {4.99, "free", "9.98"},
  };
  // The number is doubled and written in the pattern of the shown price: 4.99 with "4,99 €" keeps
  // the comma and the trailing sign and gives "9,98 €". A shown text without digits leaves the
  // bare "9.98".
  for (const auto& c : cases) EXPECT_EQ(FormatOriginalPriceLike(c.byNum, c.shown), c.crossed) << c.shown;
  EXPECT_EQ(ShopAmountText(4, 60), "60 min") << "unlimited lives";
  EXPECT_EQ(ShopAmountText(3, 5000), "x5000");
}

using ShopLook = StoreFixture;

TEST_F(ShopLook, AmountsTagsAndTitlesDoNotRunIntoEachOther) {
  Boot();
  harness->RunFor(0.5);
  ASSERT_NE(Shop(), nullptr);
  int rows = 0, tagged = 0;
  for (BaseBundlePack* pack : Shop()->bundlePackList) {
    SCOPED_TRACE(pack->Name());
    engine::Node* items = pack->Find("Items");
    ASSERT_NE(items, nullptr);
    // Each amount's span along the row, in the card's units.
    float lastRight = -1e9f;
    for (size_t i = 0; i < items->ChildCount(); ++i) {
      auto* view = dynamic_cast<UiElementInShopPack*>(items->GetChild(i));
      if (!view) continue;
      const float scale = view->LocalScale().x;
      // Half the text's width in the card's units, taking the text as centred on its view: a width
      // of 80 at scale 0.5 gives 20, so a view at x 100 covers 80 to 120.
      const float half =
          text_metrics::PreferredSize(view->txtAmount->text, view->txtAmount->fontSize, view->txtAmount->bold).x * scale / 2;
      const float x = items->LocalPosition().x + view->LocalPosition().x;
      // Relies on the children standing from left to right in child order. The first one passes
      // because lastRight starts far off to the left.
      EXPECT_LT(lastRight, x - half) << "\"" << view->txtAmount->text << "\" runs into the amount before it";
      lastRight = x + half;
      if (view->mId == 4) {
        EXPECT_NE(view->txtAmount->text.find("min"), std::string::npos);
      }
      ++rows;
    }
    if (auto* badge = pack->Find("Badge")) {
      auto* title = dynamic_cast<engine::TextLabel*>(pack->Find("Title"));
      ASSERT_NE(title, nullptr);
      const float titleLeft =
          title->LocalPosition().x - text_metrics::PreferredSize(title->text, title->fontSize, title->bold).x / 2;
      EXPECT_LT(badge->LocalPosition().x + badge->size.x / 2, titleLeft) << "the tag covers \"" << title->text << "\"";
      ++tagged;
    }
    if (pack->txtPriceOriginal && pack->txtPriceOriginal->ActiveSelf() && pack->txtPrice) {
      const std::string& price = pack->txtPrice->text;
      ASSERT_FALSE(price.empty());
      // Compares the first byte only, which is enough to catch a leading sign that is missing from
      // the old price.
      EXPECT_EQ(pack->txtPriceOriginal->text.substr(0, 1), price.substr(0, 1)) << "the currency sign";
    }
  }
  // Children of other types and packs without a badge are skipped, so without these counts the
  // test would pass having measured nothing.
  EXPECT_GT(rows, 10);
  EXPECT_GE(tagged, 2);
}

}  // namespace
}  // namespace store_testing
