/*
 * Checks that store links are rewritten to web addresses while ordinary web links pass through
 * unchanged.
 */
#include <gtest/gtest.h>

#include "platform/phone/browser_phone.h"

namespace qv {
namespace {

TEST(BrowsableUrl, StoreLinksBecomeGooglePlayPagesAndOthersStay) {
  // The last case holds the store scheme in mid-address, so replacing it wherever it appears, not
  // just at the start, would fail.
  const struct {
    const char* given;
    const char* opened;
  } cases[] = {
      {"market://details?id=com.quorvane.wildhunt",
       "https://play.google.com/store/apps/details?id=com.quorvane.wildhunt"},
      {"market://search?q=pub:Quorvane", "https://play.google.com/store/search?q=pub:Quorvane"},
      {"https://www.facebook.com/quorvane", "https://www.facebook.com/quorvane"},
      {"http://example.com/market://details", "http://example.com/market://details"},
  };
  for (const auto& c : cases) EXPECT_EQ(browsableUrl(c.given), c.opened) << c.given;
}

}  // namespace
}  // namespace qv
